/*
 * Keeps the player's options: reads and writes them as JSON and pushes them into the mixer, input,
 * text and window. load fills the shared current() object through parse, which starts from
 * defaults and overwrites only values that pass their checks, collecting a message for each
 * refusal. apply is a separate step that puts the values in force, and captureBindings goes the
 * other way, from live bindings to settings. The subtitle functions share one held text and a
 * frame hook that clears it at the next press.
 */
#include "core/GameSettings.hpp"

#include <SDL.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/GameSaveData.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Files.hpp"
#include "engine/input/Controllers.hpp"
#include "engine/input/Gamepad.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Text.hpp"

using nlohmann::json;

namespace {

constexpr const char* kFileName = "settings.json";
// Written by toJson and also the highest version parse accepts; a larger number is reported, but
// the other settings are still read.
constexpr int kFormatVersion = 1;

// Reads one section of the file strictly: every member must be known and of the right kind.
class Reader {
public:
    // Only references to the object and the problem list are kept, so both must outlive the
    // Reader.
    Reader(const json& object, std::string section, std::vector<std::string>& problems)
        : object_(object), section_(std::move(section)), problems_(problems) {}

    // A missing or wrong value leaves `out` untouched, so the default the caller put there stands.
    void flag(const char* key, bool& out) {
        const json* v = take(key);
        if (!v) return;
        if (v->is_boolean())
            out = v->get<bool>();
        else
            bad(key, "expected true or false");
    }
    void number(const char* key, int& out, int min, int max) {
        const json* v = take(key);
        if (!v) return;
        // The range is checked as long long before narrowing to int: 5000000000 is refused instead
        // of wrapping. A fraction, even 50.0, is not an integer here.
        if (v->is_number_integer() && v->get<long long>() >= min && v->get<long long>() <= max)
            out = v->get<int>();
        else
            bad(key, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    void choice(const char* key, int& out, std::initializer_list<int> allowed) {
        const json* v = take(key);
        if (!v) return;
        if (v->is_number_integer() &&
            std::find(allowed.begin(), allowed.end(), v->get<long long>()) != allowed.end())
            out = v->get<int>();
        else {
            std::string list;
            for (int a : allowed) list += (list.empty() ? "" : ", ") + std::to_string(a);
            bad(key, "expected one of " + list);
        }
    }
    const json* take(const char* key) {
        // The key is noted even when absent or badly typed, so finish reports only names that no
        // call asked for.
        seen_.emplace_back(key);
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    void bad(const std::string& key, const std::string& why) {
        problems_.push_back(section_ + "." + key + ": " + why + "; the default is used");
    }
    /// Reports members nobody asked for.
    void finish() {
        // Must run after every take for this section, or settings still to be read would be
        // reported as unknown.
        for (auto it = object_.begin(); it != object_.end(); ++it)
            if (std::find(seen_.begin(), seen_.end(), it.key()) == seen_.end())
                problems_.push_back(section_ + "." + it.key() + ": unknown setting, ignored");
    }

private:
    const json& object_;
    std::string section_;
    std::vector<std::string>& problems_;
    std::vector<std::string> seen_;
};

const json& section(const json& root, const char* name, std::vector<std::string>& problems) {
    // Static because a reference to it is returned; a local object would be gone before the Reader
    // used it.
    static const json empty = json::object();
    auto it = root.find(name);
    if (it == root.end()) return empty;
    if (!it->is_object()) {
        problems.push_back(std::string(name) + ": expected an object; its defaults are used");
        return empty;
    }
    return *it;
}

// "Horizontal+" -> ("Horizontal", false); "Submit" -> ("Submit", false).
std::pair<std::string, bool> splitBindingId(const std::string& id) {
    // Only a trailing '-' selects the negative side: "Vertical-" gives ("Vertical", true).
    if (!id.empty() && (id.back() == '+' || id.back() == '-'))
        return {id.substr(0, id.size() - 1), id.back() == '-'};
    return {id, false};
}

std::vector<BindingSetting> readBindings(const json& v, std::vector<std::string>& problems) {
    // Entries are judged one at a time: a bad one is reported and dropped whole, and the others
    // still count.
    std::vector<BindingSetting> out;
    if (!v.is_object()) {
        problems.push_back("controls.bindings: expected an object; the default keys are used");
        return out;
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string where = "controls.bindings." + it.key();
        const json& b = *it;
        BindingSetting s{it.key(), {}, {}};
        bool ok = b.is_object();
        // One unknown member spoils the entry, and a value that is not an object skips the loop.
        for (auto m = ok ? b.begin() : b.end(); ok && m != b.end(); ++m)
            ok = m.key() == "keys" || m.key() == "buttons";
        // Checks and copies one list. A missing list stays empty, which is allowed; more than four
        // names or a single bad name clears `ok`. Names already copied do no harm, as the entry is
        // then discarded.
        auto list = [&](const char* key, std::vector<std::string>& into, auto valid) {
            if (!ok || !b.contains(key)) return;
            const json& a = b[key];
            if (!a.is_array() || a.size() > 4) {
                ok = false;
                return;
            }
            for (const json& e : a) {
                if (!e.is_string() || !valid(e.get<std::string>())) {
                    ok = false;
                    return;
                }
                into.push_back(e.get<std::string>());
            }
        };
        list("keys", s.keys, [](const std::string& k) {
            auto code = engine::keyCodeFromName(k);
            // A name that maps to KeyCode::None is refused like an unknown one.
            return code && *code != engine::KeyCode::None;
        });
        list("buttons", s.buttons,
             [](const std::string& n) { return engine::gamepad::buttonFromName(n) >= 0; });
        if (!ok) {
            problems.push_back(where +
                               ": expected {\"keys\": [key names], \"buttons\": [button names]}; ignored");
            continue;
        }
        // Actions can only be checked against the map when one is loaded (not in a bare parse).
        if (!engine::gamepad::actionNames().empty()) {
            auto [action, negative] = splitBindingId(s.id);
            auto names = engine::gamepad::actionNames();
            // Only an axis has a negative side, so "Submit-" is refused even where "Submit" is a
            // known action.
            bool known = std::find(names.begin(), names.end(), action) != names.end() &&
                         (!negative || engine::gamepad::isAxisAction(action));
            if (!known) {
                problems.push_back(where + ": no such action; ignored");
                continue;
            }
        }
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace

GameSettings& GameSettings::current() {
    static GameSettings s;
    return s;
}

std::filesystem::path GameSettings::filePath() { return engine::Paths::configPath() / kFileName; }

GameSettings GameSettings::parse(std::string_view text, std::vector<std::string>& problems) {
    GameSettings s;
    // The last argument turns exceptions off: broken text comes back as a discarded value, tested
    // next.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problems.push_back("the file is not a JSON object; every setting has its default");
        return s;
    }
    Reader top(root, "settings", problems);
    // Read only to be checked; the value does not change how the rest is parsed.
    int version = kFormatVersion;
    top.number("version", version, 1, kFormatVersion);

    const json& d = section(root, "display", problems);
    Reader display(d, "display", problems);
    display.flag("fullscreen", s.fullscreen);
    display.number("windowWidth", s.windowWidth, 320, 16384);
    display.number("windowHeight", s.windowHeight, 200, 16384);
    display.flag("vsync", s.vsync);
    display.choice("frameRateCap", s.frameRateCap, {0, 30, 60, 120, 144});
    display.finish();

    const json& so = section(root, "sound", problems);
    Reader sound(so, "sound", problems);
    sound.number("master", s.masterVolume, 0, 100);
    sound.number("music", s.musicVolume, 0, 100);
    sound.number("effects", s.effectsVolume, 0, 100);
    sound.flag("muteOnFocusLoss", s.muteOnFocusLoss);
    sound.finish();

    const json& c = section(root, "controls", problems);
    Reader controls(c, "controls", problems);
    // take marks "bindings" as known for finish, while readBindings does its own checks and
    // reports.
    if (const json* b = controls.take("bindings")) s.bindings = readBindings(*b, problems);
    controls.number("stickDeadZone", s.stickDeadZone, 0, 90);
    controls.flag("vibration", s.vibration);
    controls.number("vibrationStrength", s.vibrationStrength, 0, 100);
    controls.finish();

    const json& a = section(root, "accessibility", problems);
    Reader access(a, "accessibility", problems);
    access.flag("colourSymbols", s.colourSymbols);
    access.choice("textSize", s.textSize, {100, 125, 150});
    access.flag("reduceMotion", s.reduceMotion);
    access.flag("subtitlesUntilDismissed", s.subtitlesUntilDismissed);
    access.finish();

    // The sections were read by their own Readers. Marking them here keeps top.finish from calling
    // them unknown settings.
    top.take("display");
    top.take("sound");
    top.take("controls");
    top.take("accessibility");
    top.finish();
    return s;
}

std::string GameSettings::toJson() const {
    // Starts as an object so that having no bindings writes {} and not null, which readBindings
    // would refuse.
    json bindingsJson = json::object();
    // The JSON library turns a list of pairs that each begin with a string into an object, here
    // with the members "keys" and "buttons".
    for (const BindingSetting& b : bindings) bindingsJson[b.id] = {{"keys", b.keys}, {"buttons", b.buttons}};
    json root = {
        {"version", kFormatVersion},
        {"display",
         {{"fullscreen", fullscreen},
          {"windowWidth", windowWidth},
          {"windowHeight", windowHeight},
          {"vsync", vsync},
          {"frameRateCap", frameRateCap}}},
        {"sound",
         {{"master", masterVolume},
          {"music", musicVolume},
          {"effects", effectsVolume},
          {"muteOnFocusLoss", muteOnFocusLoss}}},
        {"controls",
         {{"bindings", bindingsJson},
          {"stickDeadZone", stickDeadZone},
          {"vibration", vibration},
          {"vibrationStrength", vibrationStrength}}},
        {"accessibility",
         {{"colourSymbols", colourSymbols},
          {"textSize", textSize},
          {"reduceMotion", reduceMotion},
          {"subtitlesUntilDismissed", subtitlesUntilDismissed}}},
    };
    return root.dump(2) + "\n";
}

void GameSettings::load() {
    std::filesystem::path path = filePath();
    std::error_code ec;
    // A missing file is normal and gives defaults silently; one that exists but cannot be read
    // also logs a warning.
    if (!std::filesystem::exists(path, ec)) {
        current() = GameSettings{};
        return;
    }
    std::string error;
    auto text = engine::files::readText(path, &error);
    if (!text) {
        engine::log::warning("Settings: cannot read " + path.string() + " (" + error +
                             "); defaults are used");
        current() = GameSettings{};
        return;
    }
    std::vector<std::string> problems;
    // Replaces the whole object, so nothing from an earlier load remains. The engine is not
    // touched until apply runs.
    current() = parse(*text, problems);
    for (const std::string& p : problems)
        engine::log::warning("Settings: " + path.filename().string() + ": " + p);
}

bool GameSettings::save() {
    std::filesystem::path path = filePath();
    if (!engine::Paths::ensure(path.parent_path())) return false;
    std::string error;
    if (!engine::files::writeAtomic(path, current().toJson(), &error)) {
        engine::log::error("Settings: cannot write " + path.string() + ": " + error);
        return false;
    }
    return true;
}

void GameSettings::resetToDefaults() {
    // Changes the stored values and the file only; apply must follow for the defaults to take
    // effect.
    current() = GameSettings{};
    save();
}

void GameSettings::apply() const {
    // Settings are whole percentages and the engine takes fractions: 80 becomes 0.8.
    engine::audio::mixer().setMasterVolume(float(masterVolume) / 100.0f);
    engine::AudioSource::setGroupVolumes(float(musicVolume) / 100.0f, float(effectsVolume) / 100.0f);
    // Vibration switched off is sent as a scale of 0, so vibrationStrength keeps its value for
    // when it is switched on again.
    engine::input::setVibrationScale(vibration ? float(vibrationStrength) / 100.0f : 0.0f);

    // `bindings` lists only what differs from the defaults. Without this reset, an action whose
    // entry was removed would keep its old keys.
    engine::gamepad::restoreDefaultBindings();
    engine::gamepad::setStickDeadZone(float(stickDeadZone) / 100.0f);
    for (const BindingSetting& b : bindings) {
        auto [action, negative] = splitBindingId(b.id);
        // The entry replaces the keys and buttons together; it is not merged with the defaults. A
        // name that no longer resolves is left out.
        engine::gamepad::Binding live;
        for (const std::string& k : b.keys)
            if (auto code = engine::keyCodeFromName(k)) live.keys.push_back(*code);
        for (const std::string& n : b.buttons)
            if (int i = engine::gamepad::buttonFromName(n); i >= 0) live.buttons.push_back(i);
        engine::gamepad::setBinding(action, negative, std::move(live));
    }

    engine::ui::Text::setSizeScale(float(textSize) / 100.0f);

    // The window follows only what changed here: a size dragged by hand or F11 stays as it is
    // when some other option changes.
    struct Shown {
        SDL_Window* window = nullptr;
        bool fullscreen = false;
        int width = 0, height = 0;
    };
    // Remembers what the previous call asked for, not what the window looks like, so only a
    // changed setting touches the window.
    static Shown shown;
    engine::Renderer& r = engine::Renderer::get();
    SDL_Window* w = r.sdlWindow();
    // Without a window the options above are already in force, and `shown` stays as it was, so a
    // later call still sets up the window.
    if (!w) return;
    // True at the first call with a window and whenever the window has been replaced; mode and
    // size are then both checked anew.
    bool fresh = shown.window != w;
    if ((fresh || shown.fullscreen != fullscreen) && fullscreen != r.isFullscreen())
        r.setFullscreen(fullscreen);
    // The mode is switched first because isFullscreen is asked again here: one call can leave
    // fullscreen and then resize.
    if ((fresh || shown.width != windowWidth || shown.height != windowHeight) && !fullscreen &&
        !r.isFullscreen())
        SDL_SetWindowSize(w, windowWidth, windowHeight);
    shown = {w, fullscreen, windowWidth, windowHeight};
}

void GameSettings::applyLanguageChoice(GameSaveData& save) {
    // With no choice made, the record keeps its own language. MenuLoad calls this on loaded and
    // fresh records alike, so a choice wins over both.
    if (languageChoice) save.currentLangId = *languageChoice;
}

namespace {
constexpr const char* kHoldHook = "settings.subtitleHold";
// There is a single slot, so holding a second subtitle drops the first. The handle lets the hook
// find out that the text object has gone.
engine::Handle<engine::ui::Text>& heldSubtitle() {
    static engine::Handle<engine::ui::Text> h;
    return h;
}
}  // namespace

bool GameSettings::holdSubtitle(engine::ui::Text& subtitle) {
    // False means nothing was set up: the option is off or there is no text to hold.
    if (!current().subtitlesUntilDismissed || subtitle.text.empty()) return false;
    heldSubtitle() = engine::Handle<engine::ui::Text>(&subtitle);
    engine::Engine::addHook(engine::FramePhase::AfterUpdate, kHoldHook, [] {
        bool pressed = engine::Input::anyKeyDown();
        // Only touches that began this frame count, so a finger already resting on the screen does
        // not dismiss the text.
        for (const engine::Touch& t : engine::Input::touches()) pressed = pressed || t.newThisFrame;
        if (!pressed) return;
        // The text is cleared before releaseSubtitle, which empties the handle needed to reach it.
        if (engine::ui::Text* text = heldSubtitle().get()) text->text.clear();
        releaseSubtitle();
    });
    return true;
}

// Ends the hold without clearing the text, and takes the hook out so that later presses have no
// effect.
void GameSettings::releaseSubtitle() {
    heldSubtitle() = {};
    engine::Engine::removeHook(kHoldHook);
}

void GameSettings::windowFocus(bool focused) {
    const GameSettings& s = current();
    float volume = float(s.masterVolume) / 100.0f;
    // Only the mixer is silenced; masterVolume is unchanged, so the volume can be worked out again
    // when focus returns.
    engine::audio::mixer().setMasterVolume(focused || !s.muteOnFocusLoss ? volume : 0.0f);
}

// Rebuilds the list from the live bindings, the reverse of the loop in apply. The old list is
// dropped first, so an action set back to its default loses its entry.
void GameSettings::captureBindings() {
    bindings.clear();
    for (const std::string& action : engine::gamepad::actionNames()) {
        for (bool negative : {false, true}) {
            // An axis is visited twice, giving "Horizontal+" and "Horizontal-"; any other action
            // once, under its plain name.
            if (negative && !engine::gamepad::isAxisAction(action)) continue;
            engine::gamepad::Binding live = engine::gamepad::binding(action, negative);
            // Defaults are left out because apply restores them before it uses this list.
            if (live == engine::gamepad::defaultBinding(action, negative)) continue;
            BindingSetting s;
            s.id = engine::gamepad::isAxisAction(action) ? action + (negative ? "-" : "+") : action;
            for (engine::KeyCode k : live.keys) s.keys.push_back(engine::keyName(k));
            for (int b : live.buttons) s.buttons.push_back(engine::gamepad::buttonName(b));
            bindings.push_back(std::move(s));
        }
    }
}
