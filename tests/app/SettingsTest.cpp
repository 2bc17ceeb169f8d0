// The player's settings file: it round-trips, a damaged or hand-edited one never stops the game
// (each bad value falls back alone), the command line's settings options, and a rebinding
// reaching the menus through the one action map.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/App.hpp"
#include "app/AppSettings.hpp"
#include "core/GameSaveData.hpp"
#include "core/GameSettings.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/data/Files.hpp"
#include "engine/input/Controllers.hpp"
#include "engine/input/Device.hpp"
#include "engine/input/Gamepad.hpp"
#include "engine/input/Inject.hpp"
#include "engine/ui/Text.hpp"
#include "support/GameTest.hpp"

namespace {

// Checks the settings from file text to running engine: parse and load turn text into a
// GameSettings, apply pushes its values into the mixer, vibration, text scale and action map, and
// the command line can override or reset them. The tests share the process-wide
// GameSettings::current() and the engine state that apply changes. The fixture therefore puts
// defaults back into both after each test, before the base class tears down.
class Settings : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameSettings::current() = GameSettings{};
    }
    void TearDown() override {
        GameSettings::current() = GameSettings{};
        // Resetting current() changes only the stored values. Applying a default object is what
        // takes a test's volumes, text scale and key bindings back out of the engine.
        GameSettings{}.apply();
        GameTest::TearDown();
    }
    // The stream is a temporary, so the text is flushed and the file closed before a following
    // load() opens it.
    void writeFile(const std::string& text) { std::ofstream(GameSettings::filePath()) << text; }
};

TEST_F(Settings, RoundTripThroughTheFileKeepsEveryValue) {
    // A reference, so the assignments below edit the live settings that save() writes.
    GameSettings& s = GameSettings::current();
    s.fullscreen = true;
    s.windowWidth = 1600;
    s.windowHeight = 900;
    s.vsync = true;
    s.frameRateCap = 60;
    s.masterVolume = 55;
    s.musicVolume = 0;
    s.effectsVolume = 35;
    s.muteOnFocusLoss = false;
    // Covers both shapes of binding: one direction of an axis with a key and no button, and a
    // plain action with two keys and a button.
    s.bindings = {{"Horizontal-", {"J"}, {}}, {"Submit", {"K", "L"}, {"x"}}};
    s.stickDeadZone = 35;
    s.vibration = false;
    s.vibrationStrength = 40;
    s.colourSymbols = true;
    s.textSize = 150;
    s.reduceMotion = true;
    s.subtitlesUntilDismissed = true;
    // This has to be a copy: s still refers to current(), which is cleared before the load.
    const GameSettings saved = s;
    ASSERT_TRUE(GameSettings::save());
    EXPECT_EQ(GameSettings::filePath(), dataDir_ / "settings.json");

    // Wiping the live settings first means the values compared below can only have come from the
    // file.
    s = GameSettings{};
    GameSettings::load();
    EXPECT_EQ(GameSettings::current(), saved);
    // Written atomically: nothing but the file itself is left in the folder.
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dataDir_)) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(Settings, DamagedFilesFallBackValueByValue) {
    struct Case {
        const char* text;
        const char* problem;  // part of the line logged; empty: none expected
    };
    // The first three texts are refused as a whole, because they are empty, cut short or not an
    // object. The others parse as JSON and must name the offending entry by its dotted path or say
    // what is wrong with it. "Submit-" is rejected although "Horizontal-" is a valid name
    // elsewhere in these tests: a direction suffix does not fit every action.
    const Case cases[] = {
        {"", "not a JSON object"},
        {"{\"sound\": {\"master\": 40", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {"{\"sound\": {\"master\": 400, \"music\": 30}}", "sound.master"},
        {"{\"sound\": {\"master\": \"loud\", \"music\": 30}}", "sound.master"},
        {"{\"sound\": {\"master\": 4.5, \"music\": 30}}", "sound.master"},
        {"{\"sound\": {\"volume\": 3, \"music\": 30}}", "sound.volume: unknown"},
        {"{\"sound\": 7}", "sound: expected an object"},
        {"{\"accessibility\": {\"textSize\": 130}}", "accessibility.textSize"},
        {"{\"display\": {\"frameRateCap\": -1, \"windowWidth\": 0}}", "display.frameRateCap"},
        {"{\"controls\": {\"bindings\": {\"Submit\": {\"keys\": [\"NoSuchKey\"]}}}}",
         "controls.bindings.Submit"},
        {"{\"controls\": {\"bindings\": {\"Fly\": {\"keys\": [\"K\"]}}}}", "no such action"},
        {"{\"controls\": {\"bindings\": {\"Submit-\": {\"keys\": [\"K\"]}}}}", "no such action"},
        {"{\"controls\": {\"bindings\": {\"Submit\": {\"buttons\": [\"z\"]}}}}", "controls.bindings.Submit"},
        {"{\"surprise\": true}", "settings.surprise: unknown"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        GameSettings s = GameSettings::parse(c.text, problems);
        std::string all;
        // The messages are joined so that the expected text may be in any of them, whatever their
        // number or order.
        for (const auto& p : problems) all += p + "\n";
        EXPECT_NE(all.find(c.problem), std::string::npos) << c.text << " gave:\n" << all;
        // Whatever was wrong, the rest is as written or at its default, never garbage.
        EXPECT_GE(s.masterVolume, 0);
        EXPECT_LE(s.masterVolume, 100);
        EXPECT_TRUE(s.textSize == 100 || s.textSize == 125 || s.textSize == 150);
        // A known action with an unknown key or button leaves no entry at all, not one with empty
        // lists that could unbind the action.
        EXPECT_TRUE(s.bindings.empty()) << c.text;
    }
    // A bad value does not take its good neighbours down with it.
    std::vector<std::string> problems;
    GameSettings s = GameSettings::parse("{\"sound\": {\"master\": 400, \"music\": 30}}", problems);
    // 400 lies outside 0 to 100 and ends as 100, while the 30 beside it is kept as written.
    EXPECT_EQ(s.masterVolume, 100);
    EXPECT_EQ(s.musicVolume, 30);

    // On disk: the game starts with the defaults and says why in the log.
    writeFile("{\"sound\": {\"master\": \x01");
    GameSettings::load();
    EXPECT_EQ(GameSettings::current(), GameSettings{});
}

TEST_F(Settings, ApplyReachesMixerVibrationTextAndBindings) {
    GameSettings s;
    s.masterVolume = 50;
    s.musicVolume = 20;
    s.effectsVolume = 70;
    s.vibrationStrength = 25;
    s.textSize = 125;
    s.stickDeadZone = 40;
    s.bindings = {{"Submit", {"K"}, {"y"}}};
    s.apply();
    // Settings hold whole percentages and the engine takes factors: 50 becomes 0.5 here, and a
    // text size of 125 becomes 1.25 below.
    EXPECT_FLOAT_EQ(engine::audio::mixer().masterVolume(), 0.5f);
    EXPECT_FLOAT_EQ(engine::AudioSource::effectsVolume(), 0.7f);
    EXPECT_FLOAT_EQ(engine::input::vibrationScale(), 0.25f);
    EXPECT_FLOAT_EQ(engine::ui::Text::sizeScale(), 1.25f);
    auto submit = engine::gamepad::binding("Submit");
    // Exactly one key shows that the player's binding replaces the shipped keys and is not added
    // to them.
    ASSERT_EQ(submit.keys.size(), 1u);
    EXPECT_EQ(submit.keys[0], engine::KeyCode::K);
    EXPECT_EQ(submit.buttons, std::vector<int>{engine::gamepad::buttonFromName("y")});

    // Only what differs from the shipped map is kept.
    GameSettings captured;
    // The captured object starts without bindings, so what it holds afterwards was read from the
    // live action map that s.apply() changed.
    captured.captureBindings();
    EXPECT_EQ(captured.bindings, s.bindings);

    // The strength is still 25, so a scale of zero shows that the switch overrides it.
    s.vibration = false;
    // An empty list means the shipped map. Applying it must restore Submit's default, not leave
    // the earlier K and y in place.
    s.bindings.clear();
    s.apply();
    EXPECT_FLOAT_EQ(engine::input::vibrationScale(), 0.0f);
    EXPECT_EQ(engine::gamepad::binding("Submit"), engine::gamepad::defaultBinding("Submit"));
}

TEST_F(Settings, LosingTheWindowFocusMutesOnlyWhenThePlayerWantsIt) {
    GameSettings::current().masterVolume = 60;
    GameSettings::current().muteOnFocusLoss = true;
    // No apply() is needed here: windowFocus reads current() itself. Losing focus silences the
    // mixer but leaves the stored 60 alone, which is where the 0.6 comes from when focus returns.
    GameSettings::windowFocus(false);
    EXPECT_FLOAT_EQ(engine::audio::mixer().masterVolume(), 0.0f);
    GameSettings::windowFocus(true);
    EXPECT_FLOAT_EQ(engine::audio::mixer().masterVolume(), 0.6f);
    GameSettings::current().muteOnFocusLoss = false;
    // With the option off, the same focus loss must leave the volume at 0.6.
    GameSettings::windowFocus(false);
    EXPECT_FLOAT_EQ(engine::audio::mixer().masterVolume(), 0.6f);
}

TEST_F(Settings, MusicEasesToANewVolumeWhileEffectsChangeAtOnce) {
    // The third argument sets both groups at once, giving the fade a known start at full volume.
    // The next call omits it, so music has to ease towards 0 while effects jump to 0.3.
    engine::AudioSource::setGroupVolumes(1, 1, true);
    engine::AudioSource::setGroupVolumes(0, 0.3f);
    EXPECT_FLOAT_EQ(engine::AudioSource::effectsVolume(), 0.3f);
    EXPECT_FLOAT_EQ(engine::AudioSource::musicVolume(), 1.0f);
    float last = 1;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        float now = engine::AudioSource::musicVolume();
        EXPECT_LE(now, last);
        // Each frame may lower the volume by less than 0.1 and never raise it, so going from 1 to
        // 0 takes at least eleven frames. The loop allows sixty and then expects silence.
        EXPECT_GT(now, last - 0.1f) << "a jump at frame " << i;
        last = now;
    }
    EXPECT_FLOAT_EQ(last, 0.0f);
}

TEST_F(Settings, ARebindingReplacesTheShippedKeys) {
    GameSettings s;
    s.bindings = {{"Submit", {"K"}, {}}, {"Horizontal+", {"L"}, {}}};
    // The bindings must be in the action map before any key is injected, since the player's
    // queries below are answered through it.
    s.apply();
    const engine::gamepad::Player* player = engine::gamepad::player(0);
    ASSERT_TRUE(player);
    engine::input::inject::keyDown("K");
    // An injected key is seen once a frame has run. GetButtonDown reports the press itself, so it
    // is checked right after that one frame.
    frames(1);
    EXPECT_TRUE(player->GetButtonDown("Submit"));
    // K is released first; otherwise it would still hold Submit down and the check on Space would
    // prove nothing.
    engine::input::inject::keyUp("K");
    frames(1);
    engine::input::inject::keyDown("Space");
    frames(1);
    EXPECT_FALSE(player->GetButton("Submit")) << "the old key still confirms";
    engine::input::inject::keyUp("Space");
    frames(1);
    engine::input::inject::keyDown("L");
    frames(1);
    EXPECT_GT(player->GetAxis("Horizontal"), 0.5f);
    // The key is let go and a frame run so that no held input is left behind.
    engine::input::inject::keyUp("L");
    frames(1);
}

// Uses no fixture, as these checks neither load nor apply settings.
TEST(SettingsCommandLine, OptionsParseAndBadValuesAreOneLine) {
    std::string error;
    auto o =
        app::parseOptions({"--windowed", "--no-audio", "--reset-settings", "--language", "zh-CN"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->windowed);
    EXPECT_TRUE(o->noAudio);
    EXPECT_TRUE(o->resetSettings);
    EXPECT_EQ(app::languageFromCode(o->language), engine::SystemLanguage::ChineseSimplified);
    for (const char* code : {"en", "zh-CN", "zh-TW", "ja", "ko"})
        EXPECT_TRUE(app::languageFromCode(code)) << code;

    EXPECT_FALSE(app::parseOptions({"--language", "xx"}, error));
    EXPECT_NE(error.find("--language needs one of en"), std::string::npos) << error;
    // The message must fit on one line, so it may not contain a line break.
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_FALSE(app::parseOptions({"--language"}, error));
    EXPECT_NE(error.find("needs a value"), std::string::npos) << error;
    app::Options both;
    // The flags are set directly, without parseOptions, so it is run() that has to refuse the
    // contradictory pair with status 2.
    both.fullscreen = both.windowed = true;
    EXPECT_EQ(app::run(both, ""), 2);
    EXPECT_NE(app::usage().find("--reset-settings"), std::string::npos);
    EXPECT_NE(app::usage().find("--version"), std::string::npos);
}

TEST_F(Settings, ResetSettingsWritesTheDefaultsAndLanguageWinsOverTheSave) {
    // A file with a different volume exists beforehand, so finding 100 in it afterwards proves
    // that the reset rewrote the file and did not just ignore it.
    writeFile("{\"sound\": {\"master\": 10}}");
    app::Options o;
    o.resetSettings = true;
    o.language = "ja";
    app::loadSettings(o);
    EXPECT_EQ(GameSettings::current(), GameSettings{});
    auto text = engine::files::readText(GameSettings::filePath());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"master\": 100"), std::string::npos);

    GameSaveData save = GameSaveData::fresh(engine::SystemLanguage::English);
    // The save starts in English, and the language given on the command line must replace it.
    GameSettings::applyLanguageChoice(save);
    EXPECT_EQ(save.currentLangId, engine::SystemLanguage::Japanese);
    // The language choice is static and separate from current(), so it is cleared here along with
    // the system language to keep Japanese out of later tests.
    GameSettings::languageChoice.reset();
    engine::device::setSystemLanguage(engine::SystemLanguage::Unknown);
}

}  // namespace
