// The options as a player reaches them: from the title with the keyboard, a gamepad or the
// mouse; a rebinding that then works in the menus and in a level; the colour symbols on every
// partner fish and flower of a level.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "ScriptedRun.hpp"
#include "core/GameSettings.hpp"
#include "engine/input/Gamepad.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "fish/FishController.hpp"
#include "fish/SmallFishController.hpp"
#include "menus/MenuMainController.hpp"
#include "menus/MenuOptionsPages.hpp"
#include "world/ColourSymbol.hpp"
#include "world/FlowerController.hpp"

namespace {

using app_test::json;
using app_test::TimelineWriter;

// Builds a timeline entry for one key without a frame number. The level test further down pushes
// its own entries by hand because it needs the down and the up at chosen frames.
json keyEntry(const char* key, bool down) { return json{{down ? "keyDown" : "keyUp", json::array({key})}}; }
json padEntry(int button, bool down) {
    return json{{"buttons", json::array({json{{"controller", 1}, {"button", button}, {"down", down}}})}};
}

// The search passes true and then filters on activeInHierarchy, so a panel that exists but is
// switched off does not count. Gives the first active one, or null, which optionsState takes as
// "the pages are not open".
MenuOptionsPages* options() {
    for (MenuOptionsPages* p : engine::findObjectsOfType<MenuOptionsPages>(true))
        if (p->gameObject().activeInHierarchy()) return p;
    return nullptr;
}

/// "row", "options page N", "options page N row R", "listening".
std::string optionsState() {
    // Pages that are present but lack focus count as closed, so the menu row is looked at instead.
    // When the row is missing or not in charge either, the state is the empty string, which the
    // recorder in playWithSettings drops.
    MenuOptionsPages* p = options();
    if (!p || !p->isInFocus) {
        engine::Object* row = engine::Object::Find("MainMenu");
        auto* main = row ? row->GetComponent<MenuMainController>() : nullptr;
        return main && main->isMainMenu ? "row" : "";
    }
    // The row is added only in Rows mode. Listening replaces the whole text, page number included,
    // so an expected list has to name the page before and after it, as the rebinding tests do.
    std::string s = "options page " + std::to_string(p->currentIndex);
    if (p->mode() == MenuOptionsPages::Mode::Rows) s += " row " + std::to_string(p->rowIndex());
    if (p->mode() == MenuOptionsPages::Mode::Listening) s = "listening";
    return s;
}

// Matches `expected` as a subsequence of `seen`: each hit moves `at` on by one and anything else
// is passed over. With seen {row, page 0, page 1} and expected {row, page 1}, `at` goes 1, 1, 2
// and the result is true. Pages crossed on the way therefore need no mention, but a state listed
// twice must be seen twice.
bool inOrder(const std::vector<std::string>& seen, const std::vector<std::string>& expected) {
    size_t at = 0;
    for (const std::string& s : seen)
        if (at < expected.size() && s == expected[at]) ++at;
    return at == expected.size();
}

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : " | ") + s;
    return out;
}

/// app_test::play with GameSettings::current() written into the run's data folder first, so the
/// run starts with those settings as a player's own file gives them.
app_test::Recording playWithSettings(const std::string& scene, const std::string& name,
                                     const TimelineWriter& w, const std::function<std::string()>& state,
                                     int extraFrames) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folders. The
    // folder is emptied first so that a save or settings file from an earlier run cannot change
    // the start.
    fs::path data = fs::temp_directory_path() / ("rb-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    app_test::Recording run;
    run.timeline = data / "timeline.json";
    EXPECT_TRUE(engine::files::writeAtomic(run.timeline, json{{"frames", w.frames}}.dump()));
    // Written before freshSession and app::run, so the file holds the settings the caller
    // prepared, whatever those two do to the current ones.
    EXPECT_TRUE(engine::files::writeAtomic(data / "settings.json", GameSettings::current().toJson()));
    app_test::freshSession();
    app::Options o;
    o.scene = scene;
    o.headless = true;
    o.seed = 9;
    // The run outlasts the last scripted input by `extraFrames`, which leaves time for its effect
    // to show up in the states.
    o.frames = w.frame + extraFrames;
    o.dataDir = data.string();
    o.inputFile = run.timeline.string();
    // The hook holds references to the local `run` and to the caller's `state`, so it has to be
    // removed before this function returns. EXPECT rather than ASSERT on the run's exit code lets
    // a failed run still reach that removal.
    engine::Engine::addHook(engine::FramePhase::EndOfFrame, "scripted-run", [&run, &state] {
        std::string s = state();
        // Keeps changes only: a state held for 40 frames is recorded once. Empty states are
        // skipped without ending the one before, so "row", nothing, "row" also gives a single
        // "row".
        if (!s.empty() && (run.states.empty() || run.states.back() != s)) run.states.push_back(s);
    });
    EXPECT_EQ(app::run(o, ""), 0);
    engine::Engine::removeHook("scripted-run");
    return run;
}

// The parameter is the device name. It picks the input entries and also becomes part of the run's
// folder name and of the test's name.
class OptionsTour : public ::testing::TestWithParam<std::string> {};

TEST_P(OptionsTour, MusicVolumeChangesFromTheTitleAndIsSaved) {
    const std::string& device = GetParam();
    const std::map<std::string, const char*> keys = {{"right", "RightArrow"},
                                                     {"left", "LeftArrow"},
                                                     {"down", "DownArrow"},
                                                     {"confirm", "Space"},
                                                     {"back", "Escape"}};
    // The engine's controller buttons: a, b, d-pad down, left, right.
    const std::map<std::string, int> pad = {
        {"confirm", 0}, {"back", 1}, {"down", 12}, {"left", 13}, {"right", 14}};
    TimelineWriter w;
    if (device == "gamepad") w.connectPad();
    // Each step is an action and the frames to wait after it. The longer waits are where pages
    // come in, turn or go out; moves between rows need less. A wait that is too short would send
    // the next press into the transition.
    const std::vector<std::pair<std::string, int>> steps = {
        {"right", 10},   {"right", 10}, {"right", 10}, {"right", 10}, {"right", 10},  // to the options item
        {"confirm", 40},                                                              // the pages come in
        {"right", 30},                                                                // sound
        {"confirm", 12}, {"down", 12},                                                // its music row
        {"left", 12},    {"left", 12},  {"left", 12},                                 // 80 -> 50
        {"back", 12},    {"back", 40},  // out of the rows, the pages
    };
    for (const auto& [what, wait] : steps) {
        // The writer calls this with true for the press and false for the release, so both devices
        // share one list of steps and differ only in the entry built here.
        w.press([&](bool down) {
            return device == "keyboard" ? keyEntry(keys.at(what), down) : padEntry(pad.at(what), down);
        });
        w.frame += wait;
    }
    app_test::Recording run = app_test::play("LevelSelectScene2", "options-" + device, w, optionsState, 30);
    EXPECT_TRUE(inOrder(run.states, {"row", "options page 0", "options page 1", "options page 1 row 0",
                                     "options page 1 row 1", "options page 1", "row"}))
        << device << ": " << joined(run.states);
    // The value is checked in memory and then in the file, as either could be right without the
    // other. The file check compares text, so it also depends on the space after the colon in the
    // written JSON.
    EXPECT_EQ(GameSettings::current().musicVolume, 50);
    auto text = engine::files::readText(run.timeline.parent_path() / "settings.json");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"music\": 50"), std::string::npos) << *text;
    app_test::keepOnFailure(run, "LevelSelectScene2");
    // The current settings are shared by the whole process. Defaults are put back and applied so
    // that a volume of 50 does not carry over into the next test.
    GameSettings::current() = GameSettings{};
    GameSettings{}.apply();
}

// The device name is used as the test's suffix, so a new one may hold only letters, digits and
// underscores. The test body treats every name other than "keyboard" as a gamepad but connects one
// only for "gamepad".
INSTANTIATE_TEST_SUITE_P(Devices, OptionsTour, ::testing::Values("keyboard", "gamepad"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

TEST(OptionsTourMouse, AClickOnARowChangesItsValue) {
    // The options item sits last in the row; on the 1280×720 headless screen the rows of a page
    // lie 50 of 1080 reference pixels apart from y = 560, their values right of the centre.
    TimelineWriter w;
    w.click(140.0f + 166.7f * 6, 266.7f);
    w.frame += 60;
    // Reference pixels shrink by 2/3, since 1280 / 1920 = 720 / 1080. The row at y = 560 is 520
    // below the top edge, so the click lands at 720 - 346.7 = 373.3, and 410 right of the centre
    // becomes x = 640 + 273.3 = 913.3.
    w.click(640 + 410 * 2.0f / 3, 720 - (1080 - 560) * 2.0f / 3);  // fullscreen: right half toggles it
    w.frame += 20;
    // The next row down, at y = 560 - 50 = 510, which gives a click at about (873.3, 340).
    w.click(640 + 350 * 2.0f / 3, 720 - (1080 - 510) * 2.0f / 3);  // window size, one step up
    w.frame += 20;
    app_test::Recording run = app_test::play("LevelSelectScene2", "options-mouse", w, optionsState, 30);
    EXPECT_TRUE(
        inOrder(run.states, {"row", "options page 0", "options page 0 row 0", "options page 0 row 1"}))
        << joined(run.states);
    // Both values differ from where the run started, so a click that missed its row would fail
    // here even if the states looked right.
    EXPECT_TRUE(GameSettings::current().fullscreen);
    EXPECT_EQ(GameSettings::current().windowWidth, 1600);
    app_test::keepOnFailure(run, "LevelSelectScene2");
    GameSettings::current() = GameSettings{};
    GameSettings{}.apply();
}

TEST(OptionsTourPause, ReducedMotionIsSwitchedOnFromThePauseMenu) {
    TimelineWriter w;
    // The level gets 120 frames to load and start before the first key.
    w.frame = 120;
    auto key = [&](const char* k, int wait) {
        w.press([k](bool down) { return keyEntry(k, down); });
        w.frame += wait;
    };
    key("Space", 80);  // the level's title card
    key("P", 30);
    key("RightArrow", 12);
    key("RightArrow", 12);  // from resume to the options
    key("Space", 60);
    // Five turns from page 0 reach page 5, the page named in the expected states.
    for (int i = 0; i < 5; ++i) key("RightArrow", 30);  // accessibility
    key("Space", 12);
    key("DownArrow", 12);
    key("DownArrow", 12);  // reduce motion
    key("Space", 12);
    // The first Escape leaves the rows, the second leaves the pages and returns to the pause menu.
    key("Escape", 12);
    key("Escape", 40);
    // Reuses optionsState for the pages but swaps the title's row for the pause menu's own. The
    // game state is checked as well as the menu's flag, so the row counts only while the game is
    // really paused.
    auto state = [] {
        std::string s = optionsState();
        if (!s.empty() && s != "row") return s;
        engine::Object* menu = engine::Object::Find("Canvas/PauseMenu/menu");
        auto* row = menu ? menu->GetComponent<MenuMainController>() : nullptr;
        return row && row->isMainMenu && Const::gameState == gsPause ? std::string("pause row")
                                                                     : std::string();
    };
    app_test::Recording run = app_test::play("level1_part1", "options-pause", w, state, 30);
    // "pause row" stands at both ends: the second one proves that the pages closed back into the
    // pause menu and not into the running level.
    EXPECT_TRUE(inOrder(
        run.states, {"pause row", "options page 0", "options page 5", "options page 5 row 2", "pause row"}))
        << joined(run.states);
    EXPECT_TRUE(GameSettings::current().reduceMotion);
    app_test::keepOnFailure(run, "level1_part1");
    GameSettings::current() = GameSettings{};
    GameSettings{}.apply();
}

TEST(OptionsRebinding, ANewKeyConfirmsInTheMenusAndSteersInALevel) {
    TimelineWriter w;
    auto key = [&](const char* k, int wait) {
        w.press([k](bool down) { return keyEntry(k, down); });
        w.frame += wait;
    };
    for (int i = 0; i < 5; ++i) key("RightArrow", 10);
    key("Space", 40);
    // Three turns lead from page 0 to page 3, and four steps down then lead from row 0 to row 4,
    // the "options page 3 row 4" expected below.
    for (int i = 0; i < 3; ++i) key("RightArrow", 30);  // keys
    key("Space", 12);                                   // rows
    for (int i = 0; i < 4; ++i) key("DownArrow", 12);   // confirm
    key("Space", 20);                                   // listening
    key("K", 20);                                       // K replaces Space
    key("Escape", 12);
    key("Escape", 40);  // back on the row
    key("Space", 40);   // no longer confirms
    key("K", 40);       // opens the options again
    app_test::Recording run = app_test::play("LevelSelectScene2", "rebind", w, optionsState, 30);
    EXPECT_TRUE(inOrder(run.states, {"options page 3 row 4", "listening", "options page 3 row 4",
                                     "options page 3", "row", "options page 3"}))
        << joined(run.states);
    // Space opened nothing between the return to the row and K.
    auto back = std::find(run.states.rbegin(), run.states.rend(), "row");
    // `back` is a reverse iterator at the last "row", so `back - 1` is the state recorded after
    // it. The first check makes sure a "row" was found, the second that something follows it;
    // without them the step back could leave the list.
    ASSERT_NE(back, run.states.rend());
    ASSERT_NE(back, run.states.rbegin());
    EXPECT_EQ(*(back - 1), "options page 3") << joined(run.states);
    auto text = engine::files::readText(run.timeline.parent_path() / "settings.json");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"Submit\""), std::string::npos) << *text;
    app_test::keepOnFailure(run, "LevelSelectScene2");

    // In a level, with "L" for right: the fish swims right while it is held.
    GameSettings::current() = GameSettings{};
    // Submit has to be bound to the same key that dismisses the title card below, or the level
    // would stay behind the card and the fish would not move.
    GameSettings::current().bindings = {{"Horizontal+", {"L"}, {}}, {"Submit", {"K"}, {}}};
    TimelineWriter level;
    level.frame = 120;
    level.press([](bool down) { return keyEntry("K", down); });  // the title card
    level.frame += 60;
    // Down and up are pushed as separate entries 60 frames apart, because steering needs a held
    // key and not a tap.
    level.frames.push_back(json{{"frame", level.frame}, {"keyDown", json::array({"L"})}});
    level.frame += 60;
    level.frames.push_back(json{{"frame", level.frame}, {"keyUp", json::array({"L"})}});
    float startX = 0, endX = 0;
    int frame = 0;
    auto watch = [&] {
        // Counted before the early return, so the number follows the frames of the run even while
        // no fish exists yet.
        ++frame;
        auto fish = engine::findObjectsOfType<FishController>();
        if (fish.empty()) return std::string();
        float x = fish[0]->transform().position().x;
        // Samples the fish shortly after L goes down and again near the end of the hold. The empty
        // result keeps the recorded states empty; only the two positions matter here.
        if (frame == 185) startX = x;
        if (frame == 240) endX = x;
        return std::string();
    };
    // The run reads settings.json from its own data folder: the bindings travel through the file.
    app_test::Recording lrun = playWithSettings("level1_part1", "rebind-level", level, watch, 10);
    // If no fish was found at the sampled frames both positions stay 0 and the difference fails
    // this check, so a level that did not load cannot pass.
    EXPECT_GT(endX - startX, 0.5f) << "from " << startX << " to " << endX;
    app_test::keepOnFailure(lrun, "level1_part1");
    GameSettings::current() = GameSettings{};
    GameSettings{}.apply();
}

TEST(OptionsRebinding, AGamepadButtonIsReboundWithTheGamepad) {
    TimelineWriter w;
    w.connectPad();
    auto button = [&](int b, int wait) {
        w.press([b](bool down) { return padEntry(b, down); });
        w.frame += wait;
    };
    // a = 0, b = 1, y = 3, d-pad down = 12, right = 14.
    for (int i = 0; i < 5; ++i) button(14, 10);
    button(0, 40);
    for (int i = 0; i < 3; ++i) button(14, 30);  // keys
    button(0, 12);
    for (int i = 0; i < 4; ++i) button(12, 12);  // confirm
    // Two steps right within the row move from the keyboard side to the gamepad slot; confirming
    // before that would listen on a different slot.
    button(14, 12);
    button(14, 12);  // the gamepad slot
    button(0, 20);   // listening
    button(3, 20);   // Y replaces A
    button(1, 12);
    button(1, 40);  // back on the row
    button(0, 40);  // A no longer confirms
    button(3, 40);  // Y opens the options again
    app_test::Recording run = app_test::play("LevelSelectScene2", "rebind-pad", w, optionsState, 30);
    EXPECT_TRUE(inOrder(run.states, {"options page 3 row 4", "listening", "options page 3 row 4",
                                     "options page 3", "row", "options page 3"}))
        << joined(run.states);
    auto back = std::find(run.states.rbegin(), run.states.rend(), "row");
    ASSERT_NE(back, run.states.rend());
    ASSERT_NE(back, run.states.rbegin());
    EXPECT_EQ(*(back - 1), "options page 3") << joined(run.states);
    // Compares the whole list, so Y must have taken the place of A. A binding that kept A and
    // added Y would fail.
    EXPECT_EQ(engine::gamepad::binding("Submit").buttons,
              std::vector<int>{engine::gamepad::buttonFromName("y")});
    app_test::keepOnFailure(run, "LevelSelectScene2");
    GameSettings::current() = GameSettings{};
    GameSettings{}.apply();
}

TEST(ColourSymbols, EveryPartnerFishAndFlowerCarriesTheShapeOfItsColour) {
    GameSettings::current() = GameSettings{};
    GameSettings::current().colourSymbols = true;
    TimelineWriter w;
    std::string report;
    int checked = 0;
    auto watch = [&] {
        auto fish = engine::findObjectsOfType<SmallFishController>();
        auto flowers = engine::findObjectsOfType<FlowerController>();
        // The counter moves only on frames where both fish and flowers exist, because the
        // conditions before it cut the test short. It passes once, on the 31st such frame, which
        // gives the symbols time to be set up and still fits in the 60 extra frames.
        if (fish.empty() || flowers.empty() || checked++ != 30) return std::string();
        std::map<std::string, std::string> shapeOfColour;
        std::set<std::string> shapes;
        auto check = [&](engine::Object& o, const std::string& colour) {
            ColourSymbol* s = ColourSymbol::on(o);
            auto* r = s ? s->GetComponent<engine::SpriteRenderer>() : nullptr;
            // A symbol counts as shown only with an enabled renderer that has a sprite. Faults are
            // gathered as text rather than checked on the spot, so one run names every object
            // concerned.
            if (!s || !r || !r->enabled() || !r->sprite) {
                report += o.name() + " has no symbol shown; ";
                return;
            }
            if (s->colour != colour) report += o.name() + " shows " + s->colour + "; ";
            shapeOfColour[colour] = ColourSymbol::shapeFor(colour);
        };
        for (SmallFishController* f : fish)
            check(f->gameObject(), ColourSymbol::colourOf(f->gameObject().name()));
        // A flower's colour comes from the name of the fish it belongs to, not from its own name,
        // so the pair must carry the same colour.
        for (FlowerController* f : flowers) check(f->gameObject(), ColourSymbol::colourOf(f->smallFishName));
        for (const auto& [colour, shape] : shapeOfColour) shapes.insert(shape);
        // Shapes go into a set, where equal ones merge: three colours using two shapes would give
        // 2 against 3. With a single colour the comparison could not fail, hence the demand for at
        // least two.
        if (shapes.size() != shapeOfColour.size()) report += "two colours share a shape; ";
        if (shapeOfColour.size() < 2) report += "fewer than two colours in the level; ";
        return std::string("checked");
    };
    app_test::Recording run = playWithSettings("level1_part2", "symbols", w, watch, 60);
    // Shows that the check took place. Without it, a level that never had fish and flowers
    // together would leave the report empty and pass.
    EXPECT_EQ(run.states, std::vector<std::string>{"checked"});
    EXPECT_EQ(report, "");
    app_test::keepOnFailure(run, "level1_part2");
    // Each of the seven partner colours has a shape of its own.
    std::set<std::string> seven;
    // Asked of shapeFor directly, since the level played above need not contain all seven colours.
    for (const char* c : {"red", "orange", "yellow", "green", "blue", "violet", "pink"})
        seven.insert(ColourSymbol::shapeFor(c));
    EXPECT_EQ(seven.size(), 7u);
    GameSettings::current() = GameSettings{};
}

}  // namespace
