#pragma once
// The riverbloom executable: command line, start-up and the main loop.

#include <optional>
#include <string>
#include <vector>

union SDL_Event;

namespace app {

struct Options {
    std::string scene;      // --scene: start here instead of the boot scene
    bool headless = false;  // --headless
    bool window = false;    // a window was asked for (not headless)
    int frames = -1;        // --frames: stop after this many frames (-1: run until quit)
    std::optional<uint32_t> seed;
    std::string dataDir;         // --data-dir
    std::string assetsDir;       // --assets
    std::string inputFile;       // --input
    std::string screenshotDir;   // --screenshot
    int every = 1;               // --every
    bool autoplay = false;       // --autoplay
    bool fullscreen = false;     // --fullscreen
    bool windowed = false;       // --windowed: this run in a window, whatever the settings say
    bool noAudio = false;        // --no-audio
    bool resetSettings = false;  // --reset-settings
    std::string language;        // --language CODE
    bool help = false;
    bool version = false;              // --version
    std::vector<std::string> command;  // "save show FILE" and friends
};

/// Parses argv[1..]; returns none and sets `error` (one line) when an option is bad.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();
/// The language codes --language takes ("en", "zh-CN", ...), space-separated.
std::string languageCodes();

/// Registers every engine module and game subsystem (types, loaders, hooks).
void registerAll();
/// Returns every game layer's process-wide state to its start-up values, top layer first; the
/// engine's own state goes with Engine::reset. Registered types and installed hooks stay.
void resetForTests();

/// Tool commands ("save show", "save import"); returns the exit status.
int runCommand(const std::vector<std::string>& command);

/// The platform around the frame loop: SDL, window or offscreen renderer, mixer, scripted input.
bool startPlatform(const Options& options, bool headless);
void stopPlatform();
bool pollEvent(SDL_Event& event);
/// Sleeps out the rest of the frame (window runs).
void paceFrame();
/// Real seconds since the previous call (window runs).
float frameSeconds();

/// Runs the game (or a tool command); returns the process exit status.
int run(int argc, char** argv);
int run(const Options& options, const std::string& executable);

}  // namespace app
