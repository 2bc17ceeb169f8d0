/*
 * Plays the game through injected key presses and stick movements. One hook at the start of the
 * frame calls tick, which releases held keys, picks a routine for the current scene and then
 * checks for a stall. In a level, playLevel chooses one goal, steerTo finds a way to it over a
 * grid of blocked cells, and stick sends the direction. What gets done is reported through
 * progress, which restarts the stall clock; when that runs out, the run ends with status 1. The
 * state sits in a single Autopilot object, renewed by install and uninstall and partly cleared at
 * each scene.
 */
#include "app/Autopilot.hpp"

#include <algorithm>
#include <cmath>

#include "app/AutopilotCharge.hpp"
#include "app/AutopilotChase.hpp"
#include "app/AutopilotDanger.hpp"
#include "app/AutopilotEnding.hpp"
#include "app/AutopilotPetals.hpp"
#include "app/AutopilotRevive.hpp"
#include "core/Const.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Inject.hpp"
#include "engine/input/OnScreenJoystick.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "fish/FishController.hpp"
#include "fish/SmallFishController.hpp"
#include "world/FlowerController.hpp"
#include "world/LevelPassController.hpp"
#include "world/LevelTriggerController.hpp"
#include "world/StarAndPuzzle.hpp"

namespace app {
namespace {

using engine::Object;
using engine::Vec2;

constexpr float kCell = 0.5f;         // world units per grid cell
constexpr float kFishRadius = 0.35f;  // clearance the main fish needs
// A little more than one cell, so the fish turns to the next waypoint without having to sit
// exactly on this one.
constexpr float kWaypointReach = 0.6f;
// Game time between two path searches; a target that moves more than one unit brings the next one
// forward.
constexpr float kReplanSeconds = 1.0f;
constexpr int kController = 1;
// Gates open and stones move: the grid is sampled again this often (seconds of game time).
constexpr float kGridRefreshSeconds = 3.0f;

bool gInstalled = false;
int gSceneWatch = -1;

// Counts what stays in place: a collider without a body, or on a static one. Triggers, inactive
// colliders and those on other bodies leave their cells open, since a way planned around something
// that moves would soon be out of date.
bool isSolid(const engine::Collider2D& c) {
    if (c.isTrigger || !c.isActiveAndEnabled()) return false;
    const engine::Rigidbody2D* body = c.attachedRigidbody();
    return !body || body->bodyType == engine::RigidbodyType2D::Static;
}

Vec2 positionOf(const Object& o) { return o.transform().position().xy(); }

// The flower's own flowerAnim decides when it is set, before an Animator on the same object. With
// neither, the flower counts as still asleep.
bool blossomed(const FlowerController& f) {
    if (engine::Animator* a = f.flowerAnim.get()) return a->GetBool("isBlossom");
    if (auto* a = f.GetComponent<engine::Animator>()) return a->GetBool("isBlossom");
    return false;
}

// Compares the objects and not their names, so two partners of the same name are told apart.
bool following(const FishController& main, const SmallFishController& fish) {
    for (const auto& h : main.smallFishArray)
        if (h.get() == &fish) return true;
    return false;
}

}  // namespace

void Autopilot::install() {
    // The app sets its own missing-scene answer at every start; the autopilot's replaces it.
    engine::SceneManager::onMissingScene = [](const std::string& name) {
        engine::log::info("autoplay: end of available content at " + name);
        engine::Engine::requestQuit(0);
    };
    engine::SceneManager::onRefusedScene = [](const std::string& name, const std::string& reason) {
        engine::log::error("autoplay: scene " + name + " was refused: " + reason);
        engine::Engine::requestQuit(1);
    };
    // Each run plays from a clean slate: a second run in one process (the tests) must not inherit
    // the last one's progress or its real-time stamps, which start again from zero.
    get() = Autopilot();
    autopilot_ending::reset();
    // The handlers and the state above are renewed on each call, but the hook and the scene
    // listener are added once. A second hook would run tick twice a frame and halve how long keys
    // are held.
    if (gInstalled) return;
    gInstalled = true;
    // Before the input layer's own frame start, so what we press reads like a player's input.
    engine::Engine::addHook(
        engine::FramePhase::BeginFrame, "autopilot", [] { get().tick(); },
        engine::hook_priority::kScriptedInput);
    gSceneWatch = engine::SceneManager::addSceneLoaded([](engine::Scene& s) { get().sceneLoaded(s.name()); });
    engine::log::info("autoplay: on");
}

// Does nothing when not installed, so run can call it whether or not --autoplay was given. The
// missing-scene handler stays in place here and is cleared by run.
void Autopilot::uninstall() {
    if (!gInstalled) return;
    gInstalled = false;
    engine::Engine::removeHook("autopilot");
    engine::SceneManager::removeSceneLoaded(gSceneWatch);
    gSceneWatch = -1;
    get() = Autopilot();
    autopilot_ending::reset();
}

bool Autopilot::installed() { return gInstalled; }

Autopilot& Autopilot::get() {
    static Autopilot a;
    return a;
}

// The stall clock counts frames, not game time: a game left paused (time scale 0) still stalls.
static float framesClock() { return static_cast<float>(engine::Time::frameCount) / 30.0f; }

// Restarts the stall clock and forgets the best distance. With 1e9 in its place, the next steerTo
// call counts as having come closer, whatever the new goal.
void Autopilot::progress(const std::string& what) {
    lastProgress_ = framesClock();
    bestDistance_ = 1e9f;
    engine::log::info("autoplay: " + what);
}

// DirectorScene is passed over, so scene_ keeps its value and tick stays idle until another scene
// arrives. For the others, whatever describes the old level is dropped: a grid or path kept from
// it would steer the fish through walls that are now elsewhere. The counters restart at zero to
// match the new scene's objects.
void Autopilot::sceneLoaded(const std::string& name) {
    if (name == "DirectorScene") return;
    autopilot_ending::sceneLoaded(name);
    scene_ = name;
    grid_ = NavGrid();
    puzzles_.reset();
    lastFree_.reset();
    path_.clear();
    followers_ = blossoms_ = triggered_ = collected_ = 0;
    autopilot_danger::reset();
    autopilot_charge::reset();
    resultSeen_ = false;
    progress("entered scene " + name);
}

void Autopilot::buildGrid() {
    // The level's bounds box, else everything the colliders cover.
    std::optional<engine::Rect> area;
    if (Object* b = Object::Find("Bounds"))
        if (auto* c = b->GetComponent<engine::Collider2D>()) area = c->bounds();
    // Without a bounds box the area grows to hold each collider in turn: boxes from (0,0) to (4,2)
    // and from (3,-1) to (6,1) give (0,-1) to (6,2).
    if (!area) {
        for (auto* c : engine::findObjectsOfType<engine::Collider2D>()) {
            engine::Rect r = c->bounds();
            area = area ? engine::Rect::fromMinMax(
                              {std::min(area->x, r.x), std::min(area->y, r.y)},
                              {std::max(area->xMax(), r.xMax()), std::max(area->yMax(), r.yMax())})
                        : r;
        }
    }
    // With no collider to measure, the grid keeps what it had and its time is not stamped, so the
    // next steerTo that needs a grid tries again.
    if (!area) return;
    gridBuiltAt_ = engine::Time::time;
    // The banks and walls are asked for in one walk over the colliders (kept while they stay put).
    auto solid = engine::Physics2D::overlapCircleGrid(
        {area->x, area->y}, kCell, NavGrid::columnsFor(*area, kCell), NavGrid::rowsFor(*area, kCell),
        kFishRadius, [](const engine::Collider2D& c) { return isSolid(c); });
    grid_.build(*area, kCell, solid, [](Vec2 p) { return autopilot_danger::blocks(p); });
    // The current path was found on the old grid. Zero makes steerTo search again in this same
    // call.
    replanAt_ = 0;
}

// Sends a direction as the deflection of the left stick; callers let go of it with an empty
// vector.
void Autopilot::stick(Vec2 d) {
    engine::input::inject::controllerAxis(kController, engine::ControllerAxis::LeftX,
                                          std::clamp(d.x, -1.0f, 1.0f));
    // Controller sticks grow downwards.
    engine::input::inject::controllerAxis(kController, engine::ControllerAxis::LeftY,
                                          std::clamp(-d.y, -1.0f, 1.0f));
}

// Presses the key and leaves the release to tick, which counts actionHeld_ down from 2: a press in
// one tick is released two ticks later. The 0.8 seconds between presses are unscaled time, so
// prompts are answered even while game time stands still.
void Autopilot::tapAction() {
    if (actionHeld_ > 0 || engine::Time::unscaledTime < nextActionAt_) return;
    engine::input::inject::keyDown("Space");
    actionHeld_ = 2;
    nextActionAt_ = engine::Time::unscaledTime + 0.8f;
}

// Steers for one frame and has to be called again each frame until it returns true, which means
// the fish is within radius and the stick is centred. Callers use that result to press the action
// key on the spot. Without a fish it returns false and leaves the stick as it was.
bool Autopilot::steerTo(Vec2 target, float radius, const std::string& goal) {
    goal_ = goal;
    if (goal_ != lastLoggedGoal_) {
        engine::log::info("autoplay: goal: " + goal_);
        lastLoggedGoal_ = goal_;
    }
    Object* fish = Object::Find("#fish_zhuyu/#fish_zhuyu");
    if (!fish) return false;
    Vec2 from = positionOf(*fish);
    float d = Vec2::distance(from, target);
    // Coming more than one unit closer moves the stall clock, but to no later than half the limit
    // ago, so a fish that gets near and never finishes is still caught. With the five-minute
    // limit, at 280 seconds and the last progress at 0, the mark becomes 130 and leaves 150
    // seconds more. The max keeps it from moving back.
    if (d < bestDistance_ - 1.0f) {
        bestDistance_ = d;
        lastProgress_ = std::max(lastProgress_, framesClock() - kStuckSeconds * 0.5f);
    }
    if (d <= radius) {
        stick({});
        return true;
    }
    if (grid_.empty() || engine::Time::time - gridBuiltAt_ > kGridRefreshSeconds) buildGrid();
    if (!grid_.blockedAt(from)) lastFree_ = from;
    if (engine::Time::time >= replanAt_ || Vec2::distance(pathTarget_, target) > 1.0f) {
        replanAt_ = engine::Time::time + kReplanSeconds;
        pathTarget_ = target;
        Vec2 start = from;
        // The fish can be pressed against a bank, in a cell that lacks the clearance a path needs.
        // The search then starts from the last open place it was in, if that is less than 2 units
        // away; one further off may no longer connect to where it is.
        if (grid_.blockedAt(from) && lastFree_ && Vec2::distance(*lastFree_, from) < 2.0f) start = *lastFree_;
        auto path = grid_.findPath(start, target);
        if (path) {
            path_ = *path;
        } else if (auto towards = autopilot_danger::pathTowards(grid_, start, target)) {
            path_ = *towards;
            goal_ = goal + " (waiting where the way is shut)";
        } else {
            // The target becomes the only waypoint, so the fish pushes straight at it until the
            // next search.
            path_ = {target};
            goal_ = goal + " (no path found; heading straight)";
        }
    }
    // Drops waypoints already reached but keeps the last one, so there is still a point to steer
    // at.
    while (path_.size() > 1 && Vec2::distance(from, path_.front()) < kWaypointReach)
        path_.erase(path_.begin());
    Vec2 next = path_.empty() ? target : path_.front();
    Vec2 dir = (next - from).normalized();
    // Ease off close to the goal so the fish does not overshoot it.
    float strength = std::clamp(d / 1.5f, 0.45f, 1.0f);
    stick(autopilot_danger::adjust(from, dir) * strength);
    return false;
}

// Presses nothing until isSaveLoaded is set.
void Autopilot::playTitle() {
    stick({});
    if (Const::isSaveLoaded) tapAction();
    goal_ = "press a button on the title screen";
}

void Autopilot::playMenu() {
    // The row opens on the level pages, which open on the next level to play: confirming
    // twice starts it.
    stick({});
    tapAction();
    goal_ = "choose the next level in the title menu";
}

// Decides afresh each frame. The first goal that applies steers and returns, so the order of the
// blocks is the order of priority, and a more urgent goal interrupts a lesser one at once. Moving
// a block changes what the autopilot does first.
void Autopilot::playLevel() {
    Object* fishObject = Object::Find("#fish_zhuyu/#fish_zhuyu");
    FishController* main = fishObject ? fishObject->GetComponent<FishController>() : nullptr;
    bool control = Const::gameState == gsGame;
    if (Object* j = Object::Find("MainJoystick"))
        if (auto* joystick = j->GetComponent<engine::OnScreenJoystick>())
            control = control && joystick->enable;
    // The argument says whether the action key is free: not held by a tap and past its waiting
    // time.
    if (autopilot_charge::hold(actionHeld_ == 0 && engine::Time::unscaledTime >= nextActionAt_)) {
        stick({});
        goal_ = "hold the confirm button for the charge";
        return;
    }
    // Called before control is checked, so an open panel gets played even while the fish cannot be
    // steered. The result matters only in that case.
    bool panelOpen = puzzles_.playPanel();
    if (!main || !control) {
        if (panelOpen) {
            stick({});
            goal_ = "solve the open puzzle";
            return;
        }
        // Camera tours, talks, titles and closings: let go of the stick and answer prompts. The
        // result screen ignores the press until its bar has counted up, so keep pressing.
        stick({});
        Object* result = Object::Find("Canvas/ResultMenu");
        // A game left paused (by a player before handing over, say) is resumed: the autopilot never
        // pauses by itself. The result screen pauses too and is answered below instead.
        if (Const::gameState == gsPause && !result) {
            // One press every 2 seconds at most, in unscaled time because the game clock may be
            // standing still. tick releases the key.
            if (engine::Time::unscaledTime >= nextResumeAt_) {
                engine::input::inject::keyDown("P");
                pauseHeld_ = 2;
                nextResumeAt_ = engine::Time::unscaledTime + 2;
                engine::log::info("autoplay: resuming the paused game");
            }
            goal_ = "resume the paused game";
            return;
        }
        // Reported once per scene. Were it reported each frame, a result screen that never closes
        // would keep the stall clock from running out.
        if (result && !resultSeen_) {
            resultSeen_ = true;
            progress("the result screen is up");
        }
        if (Const::gameState == gsTransition || Const::gameState == gsGame || result) tapAction();
        goal_ = "wait for the scene (state " + std::to_string(static_cast<int>(Const::gameState)) + ")";
        return;
    }
    Vec2 here = positionOf(*fishObject);
    auto flowers = engine::findObjectsOfType<FlowerController>();
    // Finds the nearest sleeping flower that asks for this fish by name. Null means the fish has
    // no flower left to open, and the callers pass it over.
    auto flowerFor = [&](const std::string& fishName) -> FlowerController* {
        FlowerController* best = nullptr;
        for (FlowerController* f : flowers)
            if (f->smallFishName == fishName && !blossomed(*f)) {
                if (!best || Vec2::distance(here, positionOf(f->gameObject())) <
                                 Vec2::distance(here, positionOf(best->gameObject())))
                    best = f;
            }
        return best;
    };

    // The chase comes before the errands below, and a fallen partner next, so both interrupt
    // whatever the fish was fetching.
    if (std::optional<Vec2> chase = autopilot_chase::target(here)) {
        steerTo(*chase, 0.5f, "swim upstream while the black fish come");
        return;
    }
    if (std::optional<Vec2> fallen = autopilot_revive::fallenFollower(*main, here)) {
        steerTo(*fallen, Const::smallFishSensor * 0.5f, "swim back to a fallen partner fish");
        return;
    }
    // 1. A partner fish that follows: bring it to its flower and open the flower.
    for (const auto& h : main->smallFishArray) {
        SmallFishController* fish = h.get();
        if (!fish) continue;
        if (FlowerController* flower = flowerFor(fish->gameObject().name())) {
            // Stops at 0.6 of the flower's sensor distance, so a small drift does not put the fish
            // out of range when the key is pressed.
            if (steerTo(positionOf(flower->gameObject()), Const::flowerSensor * 0.6f,
                        "bring " + fish->gameObject().name() + " to " + flower->gameObject().name()))
                tapAction();
            return;
        }
    }
    // 2. A partner fish waiting for us whose flower is still asleep.
    SmallFishController* nearest = nullptr;
    for (SmallFishController* fish : engine::findObjectsOfType<SmallFishController>()) {
        // Followers were dealt with above. Partners that are dead or already bound for a flower
        // need no fetching.
        if (following(*main, *fish) || fish->destinationType == dtDead || fish->destinationType == dtFlower ||
            fish->destinationType == dtPreFlower)
            continue;
        if (!flowerFor(fish->gameObject().name())) continue;
        if (!nearest || Vec2::distance(here, positionOf(fish->gameObject())) <
                            Vec2::distance(here, positionOf(nearest->gameObject())))
            nearest = fish;
    }
    if (nearest) {
        steerTo(positionOf(nearest->gameObject()), Const::smallFishSensor * 0.5f,
                "fetch " + nearest->gameObject().name());
        return;
    }
    // Petals of a broken flower close by, before the spot that mends it.
    if (std::optional<Vec2> petal = autopilot_petals::next(here, 25)) {
        steerTo(*petal, 0.5f, "gather a petal of the broken flower");
        return;
    }
    // Puzzle spots the part waits for.
    if (std::optional<Vec2> spot = puzzles_.nextSpot(here)) {
        if (steerTo(*spot, Const::flowerSensor * 0.4f, "open the puzzle spot")) tapAction();
        return;
    }
    // 3. Stars and puzzle pieces on the way.
    for (StarAndPuzzle* s : engine::findObjectsOfType<StarAndPuzzle>()) {
        if (s->isEat) continue;
        Vec2 p = positionOf(s->gameObject());
        // Only what lies within 12 units is worth a detour now; the rest waits for step 5, which
        // takes whatever can be reached before leaving.
        if (Vec2::distance(here, p) > 12) continue;
        steerTo(p, 0.3f, "collect " + s->gameObject().name());
        return;
    }
    // 4. Triggers that the part waits for.
    for (LevelTriggerController* t : engine::findObjectsOfType<LevelTriggerController>()) {
        if (t->hasTriggered) continue;
        Vec2 p = positionOf(t->gameObject());
        // The collider's centre is the better aim, since its box can lie well away from the
        // object's own position.
        if (auto* c = t->GetComponent<engine::Collider2D>()) p = c->bounds().center();
        steerTo(p, 0.2f, "enter trigger " + t->gameObject().name());
        return;
    }
    // 5. The way out; first what is left to collect anywhere the fish can reach.
    for (LevelPassController* exit : engine::findObjectsOfType<LevelPassController>()) {
        // steerTo normally builds the grid, but it may not have been called in this scene yet, and
        // reachable needs one.
        if (grid_.empty()) buildGrid();
        for (StarAndPuzzle* s : engine::findObjectsOfType<StarAndPuzzle>()) {
            Vec2 p = positionOf(s->gameObject());
            // What cannot be reached is skipped, or a single walled-off star would keep the fish
            // from ever leaving.
            if (s->isEat || !grid_.reachable(here, p)) continue;
            steerTo(p, 0.3f, "collect " + s->gameObject().name() + " before leaving");
            return;
        }
        Vec2 p = positionOf(exit->gameObject());
        if (auto* c = exit->GetComponent<engine::Collider2D>()) p = c->bounds().center();
        steerTo(p, 0.1f, "leave through " + exit->gameObject().name());
        return;
    }
    stick({});
    tapAction();
    goal_ = "nothing to do; waiting";
}

// Compares fresh counts with the stored ones and reports a rise. Followers are stored as they are,
// so going from 2 to 1 and back to 2 counts as progress again: a partner was won back. The other
// three keep their highest value, so the same dip and return there reports nothing.
void Autopilot::watchProgress() {
    int followers = 0, blossoms = 0, triggered = 0, collected = 0;
    if (Object* o = Object::Find("#fish_zhuyu/#fish_zhuyu"))
        if (auto* main = o->GetComponent<FishController>())
            for (const auto& h : main->smallFishArray) followers += h ? 1 : 0;
    for (FlowerController* f : engine::findObjectsOfType<FlowerController>())
        blossoms += blossomed(*f) ? 1 : 0;
    for (LevelTriggerController* t : engine::findObjectsOfType<LevelTriggerController>(true))
        triggered += t->hasTriggered ? 1 : 0;
    for (StarAndPuzzle* s : engine::findObjectsOfType<StarAndPuzzle>(true)) collected += s->isEat ? 1 : 0;
    if (followers > followers_) progress("a partner fish joined");
    if (blossoms > blossoms_) progress("a flower blossomed");
    if (triggered > triggered_) progress("a trigger fired");
    if (collected > collected_) progress("collected something");
    followers_ = followers;
    blossoms_ = std::max(blossoms_, blossoms);
    triggered_ = std::max(triggered_, triggered);
    collected_ = std::max(collected_, collected);
}

// Ends the run once: failed_ stops the error from being logged again in the frames before the main
// loop sees the quit request. The limit is held against frames divided by 30, so a slow machine
// gets the same number of frames as a fast one.
void Autopilot::checkStuck() {
    if (failed_) return;
    if (framesClock() - lastProgress_ < kStuckSeconds) return;
    failed_ = true;
    std::string where = scene_;
    if (Object* fish = Object::Find("#fish_zhuyu/#fish_zhuyu")) {
        Vec2 p = positionOf(*fish);
        where += " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    }
    engine::log::error("autoplay: stuck for 5 minutes (9000 frames) in " + where + " while trying to " +
                       (goal_.empty() ? std::string("find something to do") : goal_));
    engine::Engine::requestQuit(1);
}

// Releases come first, before the scene is even looked at, so a key pressed in one scene does not
// stay down in the next, and a new press in this tick gets its full hold.
void Autopilot::tick() {
    if (actionHeld_ > 0 && --actionHeld_ == 0) engine::input::inject::keyUp("Space");
    if (pauseHeld_ > 0 && --pauseHeld_ == 0) engine::input::inject::keyUp("P");
    if (scene_.empty()) return;
    if (autopilot_ending::play())
        stick({});
    else if (scene_ == "LogoScene")
        playTitle();
    else if (scene_ == "LevelSelectScene2")
        playMenu();
    else if (scene_ == "Logo0")
        stick({});
    else {
        autopilot_danger::observe();
        playLevel();
        watchProgress();
    }
    // Checked for the title, menu and logo scenes too, so a run that hangs outside a level also
    // ends.
    checkStuck();
}

}  // namespace app
