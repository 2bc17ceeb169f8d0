/*
 * Runs the credits scene in three stages: Start launches the camera tween, its completion sets
 * rolled_, and Update then counts the rest time until leave() loads the next scene. A button press
 * takes the same exit at any stage.
 */
#include "menus/AboutMenuController.hpp"

#include <algorithm>
#include <cmath>

#include "core/Const.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/TweenManager.hpp"
#include "input/MenuInput.hpp"
#include "menus/MenuTweens.hpp"

namespace {
// The duration is fixed, so a larger moveDistance makes the camera faster, not the scroll longer.
constexpr float kScrollSeconds = 60;
}  // namespace

void AboutMenuController::Start() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    camera->backgroundColor = Const::LevelColor[0];
    engine::Handle<engine::Object> cam(camera->gameObject());
    // The callbacks hold handles, not raw pointers, because the camera or this component may be
    // gone when they run.
    engine::Handle<AboutMenuController> self(this);
    scroll_ = engine::tween::to([cam] { return cam ? cam->transform().position().x : 0.0f; },
                                [cam](float x) {
                                    if (!cam) return;
                                    engine::Vec3 p = cam->transform().position();
                                    cam->transform().setPosition({x, p.y, p.z});
                                },
                                moveDistance, kScrollSeconds)
                  .setEase(engine::Ease::Linear)
                  .setLink([cam] { return static_cast<bool>(cam); })
                  .onComplete([self] {
                      if (AboutMenuController* about = self.get()) about->rolled_ = true;
                  });
}

void AboutMenuController::Update() {
    if (isClose) return;
    MenuInput& input = MenuInput::inst();
    // Both stick directions speed things up: 0 gives 1, -0.5 gives 1.5 and a full tilt gives 2,
    // which cuts the 60 second scroll to 30.
    Const::setTimeScale(std::min(std::fabs(input.xAxis), 1.0f) + 1);
    InputType key = input.GetInput(0);
    if (key == InputType::button0Down || key == InputType::button1Down) {
        leave();
        return;
    }
    // Once the names have gone by, the thanks stay a moment and the title menu comes back.
    if (rolled_) restSeconds_ += engine::Time::unscaledDeltaTime;
    if (restSeconds_ >= endCardSeconds) leave();
}

// Resets the time scale so the stick's speed-up does not carry over, and sets isClose so Update
// cannot leave twice.
void AboutMenuController::leave() {
    Const::fadeOutMusic();
    Const::setTimeScale(1);
    Const::loadNextScene("LevelSelectScene2", true);
    isClose = true;
}

void AboutMenuController::OnDestroy() { scroll_.kill(); }
