#pragma once
// Scripted runs of the whole game for the app tests: an input timeline written step by step,
// played headless from a scene in a fresh session (a real run is its own process, so nothing of
// the previous run's record, input schemes or gamepad adapter may stay in memory), with what
// the test watches recorded frame by frame.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/App.hpp"
#include "core/Const.hpp"
#include "core/GameSaveData.hpp"
#include "core/SaveFormat.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/data/Files.hpp"
#include "engine/data/Reflect.hpp"
#include "input/MenuInput.hpp"
#include "input/PadloomTest.hpp"
#include "menus/LanguageManager.hpp"

namespace app_test {

namespace fs = std::filesystem;
using engine::json;

inline void freshSession() {
    app::resetForTests();
    GameSaveData::current = GameSaveData();
}

/// Writes an input timeline: `frame` is where the next input goes.
class TimelineWriter {
public:
    json frames = json::array();
    int frame = 60;

    /// A press now and its release three frames later; `entry` gives each one's input.
    void press(const std::function<json(bool down)>& entry) {
        json down = entry(true), up = entry(false);
        down["frame"] = frame;
        up["frame"] = frame + 3;
        frames.push_back(down);
        frames.push_back(up);
    }
    /// The mouse at (x, y) `after` frames from now; `left` "down" or "up" presses or releases there.
    void mouse(int after, float x, float y, const char* left = nullptr) {
        json m = {{"x", x}, {"y", y}};
        if (left) m["left"] = left;
        frames.push_back(json{{"frame", frame + after}, {"mouse", m}});
    }
    void click(float x, float y) {
        mouse(0, x, y, "down");
        mouse(3, x, y, "up");
    }
    /// A controller shows up with its first event; let that come before the first press.
    void connectPad() {
        frames.push_back(json{
            {"frame", 0}, {"controllerAxes", {json{{"controller", 1}, {"axis", "leftx"}, {"value", 0}}}}});
    }
};

/// What a scripted run of the game showed.
struct Recording {
    std::vector<std::string> states;  // each change of `state`, in order
    std::vector<std::string> scenesLoaded;
    std::optional<GameSaveData> save;
    fs::path timeline;  // in the run's data folder, which is kept when the test fails
};

/// Plays the writer's timeline headless from `scene` in a fresh session and data folder named
/// after `name`, recording what `state` says at the end of every frame.
inline Recording play(const std::string& scene, const std::string& name, const TimelineWriter& w,
                      const std::function<std::string()>& state, int extraFrames) {
    fs::path data = fs::temp_directory_path() / ("rb-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    Recording run;
    run.timeline = data / "timeline.json";
    EXPECT_TRUE(engine::files::writeAtomic(run.timeline, json{{"frames", w.frames}}.dump()));

    freshSession();
    app::Options o;
    o.scene = scene;
    o.headless = true;
    o.seed = 9;
    o.frames = w.frame + extraFrames;
    o.dataDir = data.string();
    o.inputFile = run.timeline.string();
    int loaded = engine::SceneManager::addSceneLoaded(
        [&run](engine::Scene& s) { run.scenesLoaded.push_back(s.name()); });
    engine::Engine::addHook(engine::FramePhase::EndOfFrame, "scripted-run", [&run, &state] {
        std::string s = state();
        if (!s.empty() && (run.states.empty() || run.states.back() != s)) run.states.push_back(s);
    });
    EXPECT_EQ(app::run(o, ""), 0);
    engine::Engine::removeHook("scripted-run");
    engine::SceneManager::removeSceneLoaded(loaded);
    if (auto bytes = engine::files::readAll(data / "save.dat")) run.save = decodeSave(*bytes).record;
    return run;
}

/// On a failure the run's timeline stays for a replay; otherwise its folder goes.
inline void keepOnFailure(const Recording& run, const std::string& scene) {
    if (::testing::Test::HasFailure())
        std::cerr << "replay with: riverbloom --headless --scene " << scene << " --input "
                  << run.timeline.string() << " --screenshot DIR\n";
    else
        fs::remove_all(run.timeline.parent_path());
}

}  // namespace app_test
