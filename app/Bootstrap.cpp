/*
 * Connects the engine and the game at start-up. registerAll installs the data layer, tweens and
 * input, then registers the component types of the engine, followed by those of the app and the
 * game. Between them it hands the lights their physics queries. resetForTests puts back state
 * between runs in one process and leaves the registrations alone.
 */
#include "app/App.hpp"
#include "app/SelfTest.hpp"
#include "app/ShowcaseTimeline.hpp"
#include "core/Register.hpp"
#include "engine/anim/Register.hpp"
#include "engine/audio/Register.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/Register.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Register.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light2D.hpp"
#include "engine/render/Register.hpp"
#include "engine/tween/Register.hpp"
#include "engine/ui/Register.hpp"
#include "engine/video/Register.hpp"
#include "fish/Register.hpp"
#include "input/Register.hpp"
#include "level/Register.hpp"
#include "menus/Register.hpp"
#include "puzzles/Register.hpp"
#include "services/Register.hpp"
#include "world/Register.hpp"

namespace app {

void registerAll() {
    // Set before the work starts and never cleared, so a later call returns at once, also after
    // resetForTests.
    static bool done = false;
    if (done) return;
    done = true;
    engine::installDataLayer();
    engine::installTweens();
    // Takes the asset root as it stands at the first call; changing the root later does not run
    // this again.
    engine::input::init(engine::assets().root());
    engine::input::install();
    engine::registerInputTypes();
    engine::registerAudioTypes();
    engine::registerPhysicsTypes();
    engine::registerRenderTypes();
    // The black fish's sight reads the lights' cones, which ask the physics world what is inside.
    engine::Light2D::setOverlapQuery(&engine::Physics2D::overlapObjects);
    engine::Light2D::setBoundsQuery(&engine::Physics2D::objectBounds);
    engine::installRenderHooks();
    engine::registerUiTypes();
    engine::registerAnimTypes();
    engine::registerVideoTypes();
    registerSelfTestTypes();
    registerShowcaseTypes();
    registerCoreTypes();
    registerServiceTypes();
    registerInputGameTypes();
    registerWorldTypes();
    registerFishTypes();
    registerLevelTypes();
    registerPuzzleTypes();
    registerMenuTypes();
}

void resetForTests() {
    resetMenusForTests();
    resetInputGameForTests();
    resetCoreForTests();
}

}  // namespace app
