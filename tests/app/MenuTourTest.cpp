// A round of the title menu with each way a player can hold the game: the keyboard, a
// gamepad and the mouse. The same tour (gallery with its zoom, skins, languages, the video
// panel, the credits and back, then a language change) is written as each device's input
// timeline; the test watches which part of the menu has the focus frame by frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "ScriptedRun.hpp"
#include "app/App.hpp"
#include "core/Const.hpp"
#include "core/SaveFormat.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/data/Files.hpp"
#include "engine/data/Reflect.hpp"
#include "menus/MenuMainController.hpp"
#include "menus/MenuPageBase.hpp"
#include "menus/MenuPuzzleController.hpp"

using namespace app_test;

namespace {

enum class Step { Open, Select, Next, Confirm, Back, Video, CloseVideo, Wait, TitleAgain };
struct Action {
    Step step;
    int item = 0;  // Open, Select: the row item
};

/// The tour, as a player would take it.
// clang-format off
const std::vector<Action> kTour = {
    {Step::Open, 2},   {Step::Next},  {Step::Confirm}, {Step::Back},       {Step::Back},             // gallery
    {Step::Open, 3},   {Step::Next},  {Step::Back},                                                  // skins
    {Step::Open, 4},   {Step::Next},  {Step::Back},                                                  // languages
    {Step::Select, 5}, {Step::Video}, {Step::Wait},    {Step::CloseVideo}, {Step::Wait}, {Step::Back},  // trailer
    {Step::Open, 0},   {Step::Wait},  {Step::Confirm}, {Step::TitleAgain},                           // credits
    {Step::Open, 4},   {Step::Next},  {Step::Next},    {Step::Confirm},                              // English
};
// clang-format on

constexpr int kGap = 45;  // frames between steps: every slide and fade has ended by then

using Writer = std::function<void(TimelineWriter&, const Action&, int& rowIndex)>;

json keyEntry(const char* key, bool down) { return json{{down ? "keyDown" : "keyUp", json::array({key})}}; }

json padEntry(int button, bool down) {
    return json{{"buttons", json::array({json{{"controller", 1}, {"button", button}, {"down", down}}})}};
}

/// Keyboard and gamepad walk the row with left and right, then confirm.
Writer stepper(std::function<json(const char* what, bool down)> entry) {
    return [entry](TimelineWriter& w, const Action& a, int& row) {
        auto press = [&](const char* what) {
            w.press([&](bool down) { return entry(what, down); });
            w.frame += 12;
        };
        switch (a.step) {
            case Step::Open:
                for (; row < a.item; ++row) press("right");
                for (; row > a.item; --row) press("left");
                press("confirm");
                break;
            case Step::Select:
                for (; row < a.item; ++row) press("right");
                for (; row > a.item; --row) press("left");
                break;
            case Step::Next:
                press("right");
                break;
            case Step::Confirm:
                press("confirm");
                break;
            case Step::Back:
            case Step::CloseVideo:
                press("back");
                break;
            case Step::Video:
                press("down");
                break;
            case Step::Wait:
                w.frame += 90;
                break;
            case Step::TitleAgain:  // a fresh title scene: the row opens on the level pages again
                w.frame += 90;
                row = 1;
                break;
        }
        w.frame += kGap;
    };
}

const std::map<std::string, const char*> kKeys = {{"right", "RightArrow"},
                                                  {"left", "LeftArrow"},
                                                  {"down", "DownArrow"},
                                                  {"confirm", "Space"},
                                                  {"back", "Escape"}};
// The engine's controller button numbers (KeyCode.hpp): a, b, d-pad down, left, right; start is 7.
const std::map<std::string, int> kPad = {
    {"confirm", 0}, {"back", 1}, {"down", 12}, {"left", 13}, {"right", 14}};

/// The mouse clicks the row's items and the video controls, drags the pages and clicks the
/// middle of the screen to confirm and the back prompt in the bottom-left corner to go back
/// (screen pixels from the bottom left of the 1280x720 headless screen; the side lights turn pages).
void mouseStep(TimelineWriter& w, const Action& a, int& /*row*/) {
    auto click = [&](float x, float y) {
        w.click(x, y);
        w.frame += 12;
    };
    switch (a.step) {
        case Step::Open:
        case Step::Select:
            click(140.0f + 166.7f * static_cast<float>(a.item), 266.7f);
            break;
        case Step::Next:
            w.mouse(0, 900, 360, "down");
            for (int i = 1; i <= 4; ++i) w.mouse(i, static_cast<float>(900 - 130 * i), 360);
            w.mouse(5, 380, 360, "up");
            w.frame += 12;
            break;
        case Step::Confirm:
            click(640, 360);
            break;
        case Step::Back:
            click(100, 53);
            break;
        case Step::Video:
            click(640, 373);  // the play button of the video page
            break;
        case Step::CloseVideo:
            click(520, 97);  // the panel's close button
            break;
        case Step::Wait:
        case Step::TitleAgain:
            w.frame += 90;
            break;
    }
    w.frame += kGap;
}

/// Which part of the title menu has the focus now.
std::string menuState() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    const std::string name = scene ? scene->name() : std::string();
    if (name.rfind("about_meun", 0) == 0) return "credits";
    if (name != "LevelSelectScene2") return name;
    if (engine::Object* panel = engine::Object::Find("Canvas/VideoMenu/Panel"); panel && panel->activeSelf())
        return "video";
    for (MenuPageBase* pages : engine::findObjectsOfType<MenuPageBase>()) {
        if (!pages->isInFocus) continue;
        auto* gallery = dynamic_cast<MenuPuzzleController*>(pages);
        std::string state = pages->gameObject().name();
        state.append(" ").append(std::to_string(pages->currentIndex));
        if (gallery && gallery->isBig) state.append(" zoomed");
        return state;
    }
    if (engine::Object* row = engine::Object::Find("Canvas/MainMenu"))
        if (auto* c = row->GetComponent<MenuMainController>(); c && c->isMainMenu) return "row";
    return "";
}

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) {
        if (!out.empty()) out += " | ";
        out += s;
    }
    return out;
}

/// Whether `want` appears in `got` in order (other states may lie between).
bool inOrder(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    size_t i = 0;
    for (const auto& s : got)
        if (i < want.size() && s == want[i]) ++i;
    return i == want.size();
}

class MenuTour : public ::testing::TestWithParam<std::string> {};

TEST_P(MenuTour, EveryPageOpensAndClosesAndTheLanguageChanges) {
    const std::string& device = GetParam();
    Writer write;
    if (device == "keyboard")
        write = stepper([](const char* what, bool down) { return keyEntry(kKeys.at(what), down); });
    else if (device == "gamepad")
        write = stepper([](const char* what, bool down) { return padEntry(kPad.at(what), down); });
    else
        write = mouseStep;
    TimelineWriter w;
    if (device == "gamepad") w.connectPad();
    int row = 1;  // the row opens on the level pages
    for (const Action& a : kTour) write(w, a, row);
    Recording run = play("LevelSelectScene2", "tour-" + device, w, menuState, 150);

    const std::vector<std::string> expected = {
        "row",
        "PuzzlePages 0",
        "PuzzlePages 1",
        "PuzzlePages 1 zoomed",
        "PuzzlePages 1",
        "row",
        "SkinPages 0",
        "SkinPages 1",
        "row",
        "LanguagePages 0",
        "LanguagePages 1",
        "row",
        "video",
        "row",
        "credits",
        "row",
        "LanguagePages 2",
    };
    EXPECT_TRUE(inOrder(run.states, expected)) << device << ": " << joined(run.states);
    ASSERT_TRUE(run.save) << device;
    EXPECT_EQ(static_cast<int>(run.save->currentLangId), 10) << device << ": English is saved";
    keepOnFailure(run, "LevelSelectScene2");
}

INSTANTIATE_TEST_SUITE_P(Devices, MenuTour, ::testing::Values("keyboard", "gamepad", "mouse"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace

namespace {

// Inside a level: pause, the restart dialog answered no, resume; pause and restart; pause and
// quit to the title, with each device.
enum class LevelStep { Dismiss, Pause, Restart, Resume, Quit, Yes, No };

// clang-format off
const std::vector<LevelStep> kPauseTour = {
    LevelStep::Dismiss,                                       // the level's title card
    LevelStep::Pause, LevelStep::Restart, LevelStep::No,      // restart? no
    LevelStep::Resume,                                        // back to the river
    LevelStep::Pause, LevelStep::Restart, LevelStep::Yes,     // restart: the level again
    LevelStep::Dismiss,
    LevelStep::Pause, LevelStep::Quit,    LevelStep::Yes,     // quit to the title
};
// clang-format on

/// Which screen of the level has the player now.
std::string levelState() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    const std::string name = scene ? scene->name() : std::string();
    if (name == "LevelSelectScene2") return "title";
    if (name != "level1_part1") return "";
    for (const char* dialog : {"Restart", "Exit"})
        if (engine::Object* d = engine::Object::Find(std::string("Canvas/PauseMenu/") + dialog);
            d && d->activeSelf())
            return std::string(dialog) + " dialog";
    if (Const::gameState == gsPause) return "paused";
    if (Const::gameState == gsGame) return "playing";
    return "";
}

/// Keyboard and gamepad walk the pause row (it opens on resume) and the dialogs' two answers
/// with left and right.
std::vector<std::string> pressesFor(LevelStep step, int& rowIndex) {
    auto moveTo = [&rowIndex](int index) {
        std::vector<std::string> out;
        for (; rowIndex < index; ++rowIndex) out.push_back("right");
        for (; rowIndex > index; --rowIndex) out.push_back("left");
        out.push_back("confirm");
        return out;
    };
    switch (step) {
        case LevelStep::Dismiss:
            return {"confirm"};
        case LevelStep::Pause:
            rowIndex = 1;
            return {"pause"};
        case LevelStep::Restart:
            return moveTo(0);
        case LevelStep::Resume:
            return moveTo(1);
        case LevelStep::Quit:
            return moveTo(2);
        case LevelStep::Yes:
            return {"left", "confirm"};
        case LevelStep::No:
            return {"right", "confirm"};
    }
    return {};
}

class PauseTour : public ::testing::TestWithParam<std::string> {};

TEST_P(PauseTour, PauseResumeRestartAndQuitThroughTheDialogs) {
    const std::string& device = GetParam();
    const std::map<std::string, const char*> keys = {
        {"right", "RightArrow"}, {"left", "LeftArrow"}, {"confirm", "Space"}, {"pause", "P"}};
    const std::map<std::string, int> pad = {{"confirm", 0}, {"left", 13}, {"right", 14}, {"pause", 7}};
    // Screen pixels from the bottom left: the pause button, the row's items, the dialog's answers.
    const std::map<LevelStep, engine::Vec2> clicks = {
        {LevelStep::Dismiss, {640, 360}}, {LevelStep::Pause, {1220, 660}}, {LevelStep::Restart, {280, 360}},
        {LevelStep::Resume, {520, 360}},  {LevelStep::Quit, {760, 360}},   {LevelStep::Yes, {493, 297}},
        {LevelStep::No, {786, 297}},
    };

    TimelineWriter w;
    w.frame = 120;
    if (device == "gamepad") w.connectPad();
    int rowIndex = 1;
    for (LevelStep step : kPauseTour) {
        if (device == "mouse") {
            engine::Vec2 at = clicks.at(step);
            w.click(at.x, at.y);
        } else {
            for (const std::string& what : pressesFor(step, rowIndex)) {
                w.press([&](bool down) {
                    return device == "keyboard" ? keyEntry(keys.at(what), down)
                                                : padEntry(pad.at(what), down);
                });
                w.frame += 12;
            }
        }
        w.frame += step == LevelStep::Yes ? 150 : 60;  // a scene change takes a while
    }

    Recording run = play("level1_part1", "pause-" + device, w, levelState, 60);

    const std::vector<std::string> expected = {
        "playing", "paused",         "Restart dialog", "paused", "playing",  // no, then resume
        "paused",  "Restart dialog", "playing",                              // yes: the level again
        "paused",  "Exit dialog",    "title",                                // quit
    };
    EXPECT_TRUE(inOrder(run.states, expected)) << device << ": " << joined(run.states);
    EXPECT_EQ(std::count(run.scenesLoaded.begin(), run.scenesLoaded.end(), "level1_part1"), 2)
        << device << ": the restart loads the level once more";
    keepOnFailure(run, "level1_part1");
}

INSTANTIATE_TEST_SUITE_P(Devices, PauseTour, ::testing::Values("keyboard", "gamepad", "mouse"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
