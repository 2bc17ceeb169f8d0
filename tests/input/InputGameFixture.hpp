#pragma once
// Shared set-up of the game input tests: the engine modules the input layer
// needs are installed once, every test starts from a fresh MenuInput, a
// 1920×1080 screen at 220 dpi, and a scene "Test" whose camera carries the
// input pump and the gesture delivery, as the game's scenes do.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/input/Device.hpp"
#include "engine/input/Inject.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/Register.hpp"
#include "engine/input/TouchGestureController.hpp"
#include "engine/render/Register.hpp"
#include "engine/tween/Register.hpp"
#include "engine/ui/Register.hpp"
#include "input/GamepadManager.hpp"
#include "input/InputUpdater.hpp"
#include "input/MenuInput.hpp"
#include "input/PadloomTest.hpp"
#include "input/Register.hpp"
#include "support/EngineTest.hpp"

namespace input_test {

inline constexpr float kFrame = 1.0f / 30.0f;

/// Reads what a consumer reads, in Update after the pump and the gestures: the frame's event and
/// the chosen touch object.
class Consumer : public engine::Component {
public:
    std::vector<InputType> events;
    std::vector<int> touchIndexes;
    void Update() override {
        events.push_back(MenuInput::inst().GetInput(0));
        touchIndexes.push_back(MenuInput::inst().touchObjectIndex);
    }
};

class InputGameTest : public testing_support::EngineTest {
protected:
    static void SetUpTestSuite() {
        static bool installed = false;
        if (installed) return;
        installed = true;
        engine::assets().setRoot(RB_SOURCE_ASSETS);
        engine::installDataLayer();
        engine::installTweens();
        engine::input::init(engine::assets().root());
        engine::input::install();
        engine::registerInputTypes();
        engine::registerRenderTypes();
        engine::registerUiTypes();
        registerInputGameTypes();
    }

    void SetUp() override {
        resetInputGameForTests();
        engine::input::reset();
        engine::device::setScreenSize(1920, 1080);
        engine::device::setDpi(220);
        EngineTest::SetUp();
        engine::Object* camera = engine::Object::create("Main Camera");
        camera->AddComponent<InputUpdater>();
        camera->AddComponent<engine::TouchGestureController>();
        consumer = &engine::Object::create("Consumer")->AddComponent<Consumer>();
    }

    void TearDown() override {
        EngineTest::TearDown();
        resetInputGameForTests();
        engine::input::reset();
    }

    static MenuInput& in() { return MenuInput::inst(); }
    /// The event consumers read in the last frame.
    InputType lastEvent() const {
        return consumer->events.empty() ? InputType::None : consumer->events.back();
    }
    int lastTouchIndex() const {
        return consumer->touchIndexes.empty() ? -99 : consumer->touchIndexes.back();
    }

    Consumer* consumer = nullptr;
};

inline std::string name(InputType t) { return inputTypeName(t); }

/// A gamepad adapter as a scene makes it: the fields are set before it wakes.
inline PadloomTest& adapter(const char* objectName, bool usePadloom) {
    engine::Object* o = engine::Object::create(objectName);
    o->SetActive(false);
    auto& p = o->AddComponent<PadloomTest>();
    p.usePadloom = usePadloom;
    o->SetActive(true);
    return p;
}

}  // namespace input_test
