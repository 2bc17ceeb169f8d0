/*
 * Turns a command line into one run of the game and its exit status. parseOptions fills an
 * Options, and run takes it through stages that lean on one another: paths and assets,
 * registration, log and cache, random seed, settings, platform, first scene, then the frame loop.
 * A tool command leaves that path right after registration. The loop feeds platform events to the
 * engine before it advances a frame. On the way out scenes are torn down before the platform, and
 * the process-wide switches set here are put back for a later run in the same process.
 */
#include "app/App.hpp"

#include <SDL.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/AppSettings.hpp"
#include "app/Autopilot.hpp"
#include "app/BootPrefetch.hpp"
#include "app/CacheSetup.hpp"
#include "core/Const.hpp"
#include "core/SceneFallback.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/FrameProfile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/DiskCache.hpp"
#include "engine/data/Files.hpp"
#include "engine/data/SceneLoader.hpp"

namespace app {
namespace {

// Headless frames last exactly this long, so a run with the same seed and input repeats.
constexpr float kHeadlessFrameSeconds = 1.0f / 30.0f;
// Used when --scene is not given. If this scene is missing then, run takes the assets folder for a
// wrong one.
constexpr const char* kBootScene = "DirectorScene";
constexpr const char* kTitleScene = "LevelSelectScene2";

// std::from_chars accepts no leading space or plus sign, and the ptr == end test refuses trailing
// text, so "12x" fails; a number too big for long long fails through ec. The range is tested after
// out is written, so callers may use out only when this returns true.
bool parseInt(const std::string& text, long long min, long long max, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= min && out <= max;
}

// Returns the status for a start that could not go ahead, the same 2 that a bad command line
// gives, so callers can write "return fail(...)".
int fail(const std::string& message) {
    std::cerr << "riverbloom: " << message << "\n";
    return 2;
}

}  // namespace

std::string usage() {
    return R"(Usage: riverbloom [options]
       riverbloom save show [FILE]
       riverbloom save import JSON [FILE]

Options:
  --scene NAME        start from this scene instead of the boot scene
  --headless          run without a window (software rendering, no sound)
  --frames N          stop after N frames
  --input FILE        play a scripted input timeline (JSON)
  --screenshot DIR    write rendered frames as numbered PNG files into DIR
  --every N           with --screenshot: every Nth frame (default 1)
  --seed N            seed of the random generator (default: from the clock)
  --data-dir DIR      keep save, settings and logs in DIR
  --assets DIR        read the game's assets from DIR
  --autoplay          let the autopilot play
  --fullscreen        start in fullscreen
  --windowed          start in a window (this run only)
  --no-audio          run without sound
  --language CODE     play in this language: en, zh-CN, zh-TW, ja or ko
  --reset-settings    put every option back to its default (key bindings too)
  --version           show the version
  --help              show this text
)";
}

// Reads the arguments once from left to right and stops at the first bad one. An option given
// twice keeps its later value. Whether options fit together is not settled here: run refuses
// --fullscreen with --windowed.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves the loop index past it. A next argument that starts
        // with "--" counts as a forgotten value, so "--scene --headless" is an error and not a
        // scene name. The reference a stays on the option itself after i moves, so later messages
        // still name the option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                error = "option " + a + " needs a value";
                return false;
            }
            if (args[i + 1].empty()) {
                error = "option " + a + " needs a value, not an empty text";
                return false;
            }
            out = args[++i];
            return true;
        };
        // A negative number such as "-5" gets past value(), which looks for two dashes, and is
        // then refused by the range.
        auto number = [&](long long min, long long max, long long& out) {
            std::string text;
            if (!value(text)) return false;
            if (!parseInt(text, min, max, out)) {
                error = "option " + a + " needs a whole number from " + std::to_string(min) + " to " +
                        std::to_string(max) + ", not '" + text + "'";
                return false;
            }
            return true;
        };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            // The upper limit fits a 32-bit int, so the cast loses nothing. 0 is allowed: the
            // scene is loaded but the loop runs no frame.
            if (!number(0, 1'000'000'000, n)) return std::nullopt;
            o.frames = static_cast<int>(n);
        } else if (a == "--seed") {
            // The limit is the largest uint32_t, so the cast keeps the value.
            if (!number(0, 4294967295LL, n)) return std::nullopt;
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotDir)) return std::nullopt;
        } else if (a == "--every") {
            if (!number(1, 1'000'000, n)) return std::nullopt;
            o.every = static_cast<int>(n);
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--windowed") {
            o.windowed = true;
        } else if (a == "--no-audio") {
            o.noAudio = true;
        } else if (a == "--reset-settings") {
            o.resetSettings = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--language") {
            if (!value(o.language)) return std::nullopt;
            // Checked here so that a mistyped code stops the start; loadSettings would quietly
            // ignore it.
            if (!languageFromCode(o.language)) {
                error = "option --language needs one of " + languageCodes() + ", not '" + o.language + "'";
                return std::nullopt;
            }
        } else if (i == 0 && a == "save") {
            // "save" is a command only as the first argument. It takes the rest of the line as it
            // stands, so options after it are not parsed: "save show --data-dir X" is four words
            // and is refused below.
            o.command.assign(args.begin(), args.end());
            if (o.command.size() < 2 || (o.command[1] != "show" && o.command[1] != "import")) {
                error = "save needs 'show [FILE]' or 'import JSON [FILE]'";
                return std::nullopt;
            }
            // The counts include the word "save" itself: show has 2 or 3 words, import 3 or 4.
            // "save import a.json" is 3 and passes, "save import" is 2 and does not.
            size_t max = o.command[1] == "show" ? 3 : 4, min = o.command[1] == "show" ? 2 : 3;
            if (o.command.size() < min || o.command.size() > max) {
                error = "usage: riverbloom save show [FILE] | save import JSON [FILE]";
                return std::nullopt;
            }
            return o;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

int run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = parseOptions(args, error);
    if (!options) {
        std::cerr << "riverbloom: " << error << " (try --help)\n";
        return 2;
    }
    return run(*options, argc > 0 ? argv[0] : "");
}

int run(const Options& o, const std::string& executable) {
    if (o.help) {
        std::cout << usage();
        return 0;
    }
    if (o.version) {
        std::cout << "riverbloom " RB_VERSION "\n";
        return 0;
    }
    // Refused here because applySettings would otherwise let --fullscreen win without a word.
    if (o.fullscreen && o.windowed) return fail("--fullscreen and --windowed cannot both be given");
    // A folder that does not exist yet passes. The error_code overloads report a failed lookup
    // instead of throwing.
    if (std::error_code ec; !o.dataDir.empty() && std::filesystem::exists(o.dataDir, ec) &&
                            !std::filesystem::is_directory(o.dataDir, ec))
        return fail("--data-dir '" + o.dataDir + "' is a file, not a folder");
    // Comes before the first use of logPath below, which has to point into this run's data folder.
    engine::Paths::init(o.dataDir);
    if (!engine::assets().locate(o.assetsDir, executable))
        return fail(o.assetsDir.empty() ? "cannot find the game's assets folder (use --assets DIR)"
                                        : "assets folder '" + o.assetsDir + "' does not exist");
    // Done before the branch to runCommand, so tool commands have the registered types too.
    registerAll();

    if (!o.command.empty()) return runCommand(o.command);

    // If the folder cannot be had, the run goes on without a log file.
    if (engine::Paths::ensure(engine::Paths::logPath()))
        engine::log::setFile((engine::Paths::logPath() / "riverbloom.log").string());
    startDiskCache();
    // The log and the cache belong to this run's data folder: a later run in the same process
    // (every test) must not write into a folder its owner has removed, making it again.
    struct RunFiles {
        // Runs at each return from here on, the failing ones included, and after the last log line
        // of a normal run.
        ~RunFiles() {
            engine::DiskCache::disable();
            engine::log::setFile("");
        }
    } runFiles;
    engine::log::info("Riverbloom: assets from " + engine::assets().root().string());
    engine::FrameProfile::enableFromEnvironment();
    // The optional keeps "--seed 0" apart from no seed. Without one, the clock count is cut to its
    // low 32 bits; the start line logs the result, so the run can be repeated with --seed.
    uint32_t seed =
        o.seed ? *o.seed : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::seed(seed);

    std::string start = o.scene.empty() ? kBootScene : o.scene;
    if (!engine::SceneManager::exists(start) && o.scene.empty())
        return fail("the assets folder '" + engine::assets().root().string() + "' holds no scenes/" + start +
                    ".json: it is not the game's assets folder");
    if (!engine::SceneManager::exists(start)) return fail("unknown scene '" + start + "'");

    // Read before the platform starts; applySettings pushes the values once there is a window to
    // take them.
    loadSettings(o);
    bool headless = o.headless;
    engine::Engine::setHeadless(headless);
    // Fixed frames repeat only if a load is built on the same frame whatever its worker's
    // speed; a window at the real pace lets the worker finish while the frames go on.
    engine::SceneManager::setLoadsWaitForPreparation(headless);
    // A window's first frame shows the splash: its pictures are made while the window opens.
    auto prefetch = std::make_unique<BootPrefetch>();
    // Runs that are headless or start at a named scene leave the object unstarted.
    if (!headless && o.scene.empty())
        prefetch->start({"resources/splash.json", "scenes/" + start + ".json", "scenes/Logo0.json"});
    if (!startPlatform(o, headless)) return 2;
    applySettings(o);

    engine::log::info("Riverbloom " RB_VERSION " starting at scene '" + start + "' (seed " +
                      std::to_string(seed) + ")");
    // A scene that a later release brings (the next level, say) or one whose data is refused
    // must not leave a player on a black screen: back to the title, or a clear end when the
    // title itself cannot be shown. The autopilot replaces this with its own ending.
    SceneFallback::install(kTitleScene, {kBootScene, "Logo0", "LogoScene"});
    if (o.autoplay) Autopilot::install();
    Const::OnBeforeSceneLoadRuntimeMethod();
    // On failure this takes the closing steps of a normal run in the same order, scenes before
    // platform, but does not store the window's look.
    if (!engine::SceneManager::LoadScene(start, engine::LoadSceneMode::Additive)) {
        Autopilot::uninstall();
        SceneFallback::uninstall();
        prefetch.reset();
        engine::Engine::reset();
        engine::SceneManager::setLoadsWaitForPreparation(true);
        stopPlatform();
        return fail("scene '" + start + "' could not be loaded (see the log)");
    }

    int frame = 0;
    while (!engine::Engine::quitRequested() && (o.frames < 0 || frame < o.frames)) {
        SDL_Event event;
        while (pollEvent(event)) engine::Engine::dispatchEvent(event);
        // Headless time is counted and not measured: 90 frames are 3 seconds of game input,
        // however fast the machine is.
        engine::Engine::frame(headless ? kHeadlessFrameSeconds : frameSeconds());
        if (!headless) paceFrame();
        ++frame;
        // Kept until more than one scene is present and the prefetch agrees to let go; the null
        // pointer then ends the check for later frames.
        if (prefetch && engine::SceneManager::sceneCount() > 1 && prefetch->releaseIfDone()) prefetch.reset();
    }
    prefetch.reset();
    // Read before Engine::reset below, which clears the engine's state.
    int code = engine::Engine::exitCode();
    Autopilot::uninstall();
    SceneFallback::uninstall();
    // Needs the live window, so it has to come before stopPlatform.
    rememberWindow(o);
    // Autopilot::uninstall does not take back the handler its install put here, and it must not
    // answer in a later run.
    engine::SceneManager::onMissingScene = nullptr;
    // Scenes go before the platform: their components release textures and voices.
    engine::Engine::reset();
    // Left at true after either mode, so a window run does not pass its setting on to the next
    // one.
    engine::SceneManager::setLoadsWaitForPreparation(true);
    stopPlatform();
    engine::log::info("Riverbloom stopped after " + std::to_string(frame) + " frames");
    return code;
}

}  // namespace app
