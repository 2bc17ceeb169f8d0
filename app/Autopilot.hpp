#pragma once
// The autopilot: plays the game by itself through the same input layer a
// player uses (a virtual controller's stick and the keyboard's action key).
// It steers the main fish along paths on a grid built from the scene's solid
// colliders, fetches partner fish, leads them to their flowers, presses the
// action button at prompts, waits out camera tours and talks, and leaves
// through the exit. It ends the run at the end of the available content, or
// with a failure when it makes no progress for five minutes of game time.

#include <optional>
#include <string>
#include <vector>

#include "app/AutopilotPuzzles.hpp"
#include "app/NavGrid.hpp"
#include "engine/core/Math.hpp"

namespace app {

class Autopilot {
public:
    /// Starts the autopilot for this run.
    static void install();
    /// Stops it at the end of the run, so a later run in the same process (the tests) plays alone.
    static void uninstall();
    static bool installed();
    static Autopilot& get();

    /// Seconds of game time without progress after which the run fails.
    static constexpr float kStuckSeconds = 300;

    /// Marks progress (a goal reached), with what for the log.
    void progress(const std::string& what);
    const std::string& currentGoal() const { return goal_; }

private:
    void tick();
    void sceneLoaded(const std::string& name);
    void buildGrid();
    void playTitle();
    void playMenu();
    void playLevel();
    /// Steers towards a world point along a path; true when within `radius`.
    bool steerTo(engine::Vec2 target, float radius, const std::string& goal);
    void stick(engine::Vec2 direction);
    void tapAction();
    void checkStuck();
    /// Counts what the player has achieved in the scene; a rise is progress.
    void watchProgress();

    NavGrid grid_;
    AutopilotPuzzles puzzles_;
    std::string scene_;
    std::string goal_;
    std::string lastLoggedGoal_;
    std::vector<engine::Vec2> path_;
    engine::Vec2 pathTarget_{1e9f, 1e9f};
    float replanAt_ = 0;
    // Where the fish last stood on open water: pressed into a bank, it plans from there, not from
    // the land side of the bank line.
    std::optional<engine::Vec2> lastFree_;
    float lastProgress_ = 0;
    float bestDistance_ = 1e9f;
    int actionHeld_ = 0;
    float nextActionAt_ = 0;
    float nextResumeAt_ = 0;
    int pauseHeld_ = 0;  ///< real seconds: resuming a paused game waits this long between tries
    bool failed_ = false;
    float gridBuiltAt_ = -1e9f;
    int followers_ = 0, blossoms_ = 0, triggered_ = 0, collected_ = 0;
    bool resultSeen_ = false;
};

}  // namespace app
