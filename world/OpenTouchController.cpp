/*
 * Keeps a button prompt above its owner on screen and turns a press into opening that owner.
 * Update handles the pause fade, then the position, then input, so the prompt keeps tracking even
 * while the game is not in gsGame. The animator's "ButtonState" integer is the shared state:
 * showByDistance moves it, and Update accepts a press only at 1 or 2.
 */
#include "world/OpenTouchController.hpp"

#include "core/Const.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/LinkedTweens.hpp"
#include "engine/ui/Image.hpp"
#include "input/MenuInput.hpp"
#include "world/BrokenFlowerController.hpp"
#include "world/FlowerController.hpp"

using engine::Vec3;

namespace {

constexpr float kPauseFadeSeconds = 0.3f;  // real time: the game stands still while paused
const Vec3 kAboveOwner{0, 0.5f, 0};

}  // namespace

void OpenTouchController::Awake() {
    openTouchAnim = GetComponent<engine::Animator>();
    stickMappedPlayerId = 1;
}

void OpenTouchController::Update() {
    engine::ui::Image* image = image1.get();
    // buttonPause remembers which fade was started last, so each change of state starts one fade
    // instead of one per frame.
    if (Const::gameState == gsPause && !buttonPause) {
        buttonPause = true;
        if (image) engine::tween::fade(*image, 0, kPauseFadeSeconds).setUpdate(true);
    } else if (Const::gameState != gsPause && buttonPause) {
        buttonPause = false;
        if (image) engine::tween::fade(*image, 1, kPauseFadeSeconds).setUpdate(true);
    }

    // Later lines win if several owners are set. When none is left, targetPos keeps its last
    // value.
    if (FlowerController* f = flowerController.get()) targetPos = f->transform().position();
    if (engine::Component* p = puzzleController.get()) targetPos = p->transform().position();
    if (BrokenFlowerController* b = brokenController.get()) targetPos = b->transform().position();

    if (engine::Camera* camera = engine::Camera::main(); camera && image) {
        // The offset is added in world space before projection, so the gap on screen follows the
        // camera's zoom.
        Vec3 screen = camera->WorldToScreenPoint(targetPos + kAboveOwner);
        image->transform().setPosition(screen.xy());
    }

    engine::Animator* anim = openTouchAnim.get();
    if (Const::gameState != gsGame || !anim) return;
    int32_t state = anim->GetInteger("ButtonState");
    if ((state == 1 || state == 2) && MenuInput::inst().GetInput(0) == InputType::button1Down &&
        Const::canBlossomFlower) {
        MouseClick();
        if (image) image->color.a = 0;
    }
}

void OpenTouchController::showByDistance(engine::Animator& prompt, float distance) {
    const int32_t state = prompt.GetInteger("ButtonState");
    // Setting the state with the trigger makes each fire once per crossing. At exactly
    // flowerSensor neither branch runs. Hiding leaves state 3, and showing needs 0, which this
    // method does not restore.
    if (distance < Const::flowerSensor && state == 0) {
        prompt.SetInteger("ButtonState", 1);
        prompt.SetTrigger("ShowButton");
    } else if (distance > Const::flowerSensor && (state == 1 || state == 2)) {
        prompt.SetInteger("ButtonState", 3);
        prompt.SetTrigger("HideButton");
        if (Const::slowCount <= 0) Const::speedUp(0.5f, 1);
    }
}

void OpenTouchController::MouseClick() {
    if (Const::gameState != gsGame) return;
    bool opened = false;
    switch (type) {
        case brokenPuzzle:
            if (BrokenFlowerController* b = brokenController.get()) opened = b->openPuzzle();
            break;
        case treePuzzle:
            // puzzleController is a plain component; one that is no OpenPuzzleTarget leaves opened
            // false.
            if (auto* target = dynamic_cast<OpenPuzzleTarget*>(puzzleController.get()))
                opened = target->openPuzzle();
            break;
        case flowerPuzzle:
            if (FlowerController* f = flowerController.get()) opened = f->flowerBlossom();
            break;
        case talkPuzzle:
            break;
    }
    // A refused opening keeps the prompt object for another try; talkPuzzle never gets here with
    // opened set.
    if (opened) engine::Object::Destroy(&gameObject());
}

void OpenTouchController::setButtonState(int32_t newState) {
    if (engine::Animator* anim = openTouchAnim.get()) anim->SetInteger("ButtonState", newState);
}
