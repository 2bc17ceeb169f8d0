#pragma once
// The player's options: display, sound, controls and accessibility. They live in their own
// small JSON file (settings.json in the config folder), never in the save, and are read
// strictly: a value that is unknown, of the wrong kind or out of range is logged and replaced
// by its default, so a hand-edited or damaged file can never stop the game from starting.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SystemLanguage.hpp"

class GameSaveData;
namespace engine::ui {
class Text;
}

/// One rebound direction of an action: "Submit", or "Horizontal+" / "Horizontal-" for the two
/// sides of an axis action. Keys are engine key names, buttons SDL controller button names.
struct BindingSetting {
    std::string id;
    std::vector<std::string> keys;
    std::vector<std::string> buttons;
    bool operator==(const BindingSetting&) const = default;
};

struct GameSettings {
    // Display
    bool fullscreen = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool vsync = false;
    /// Frames per second; 0 = no cap. The game is paced for 30.
    int frameRateCap = 30;

    // Sound, 0..100
    int masterVolume = 100;
    int musicVolume = 80;
    int effectsVolume = 100;
    bool muteOnFocusLoss = true;

    // Controls
    /// Only the directions the player changed; the rest keep the action map's keys.
    std::vector<BindingSetting> bindings;
    /// Percent of the stick's travel ignored around the centre, 0..90.
    int stickDeadZone = 20;
    bool vibration = true;
    int vibrationStrength = 100;

    // Accessibility
    bool colourSymbols = false;
    /// 100, 125 or 150 percent.
    int textSize = 100;
    bool reduceMotion = false;
    bool subtitlesUntilDismissed = false;

    bool operator==(const GameSettings&) const = default;

    /// The settings in force.
    static GameSettings& current();
    /// <config folder>/settings.json.
    static std::filesystem::path filePath();

    /// Reads settings text; every problem (one line each) is added to `problems` and the value
    /// concerned keeps its default. Text that is not JSON at all gives the defaults.
    static GameSettings parse(std::string_view text, std::vector<std::string>& problems);
    std::string toJson() const;

    /// Reads the file into current() (defaults when it is missing), logging each problem.
    static void load();
    /// Writes current() atomically; false (logged) when the folder cannot be written.
    static bool save();
    /// Defaults into current() and onto disk.
    static void resetToDefaults();

    /// Pushes the values into the running game: volumes, vibration, dead zone, bindings, text
    /// size, frame pacing and, with a window, fullscreen and the window size.
    void apply() const;
    /// The language asked for on the command line (--language); it wins over the save's choice
    /// for this run. Not stored in the settings file.
    static inline std::optional<engine::SystemLanguage> languageChoice;
    static void applyLanguageChoice(GameSaveData& save);

    /// With "subtitles until dismissed" on, a line the game takes away stays until the player
    /// presses a key, a button or the screen: true when `subtitle` was kept for that.
    static bool holdSubtitle(engine::ui::Text& subtitle);
    /// A new line replaces a held one.
    static void releaseSubtitle();

    /// The window gained or lost the focus (mutes when the player wants that).
    static void windowFocus(bool focused);

    /// Takes the live key bindings (after a rebind in the options) into `bindings`.
    void captureBindings();
};
