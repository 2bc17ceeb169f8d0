/*
 * Adds the second fish to a running level and then helps its player stay in touch. While the
 * holder is inactive, FixedUpdate switches it on, raises the player count and places the fish
 * beside the main one. On later steps it keeps the glow inside the camera's view and answers the
 * call button. Start must come first, as it finds the main fish.
 */
#include "fish/FishOthersController.hpp"

#include <cmath>

#include "core/Const.hpp"
#include "core/GeometryExtensions.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "fish/FishController.hpp"
#include "input/MenuInput.hpp"

using engine::Vec2;
using engine::Vec3;

void FishOthersController::Start() {
    // The count is shared and raised on joining, so it restarts at 1 here; otherwise a reloaded
    // level would count the second fish again.
    Const::playerCount = 1;
    mainFish = engine::Object::Find("#fish_zhuyu/#fish_zhuyu");
}

void FishOthersController::FixedUpdate() {
    if (!Const::supportTwoPlayer || otherFishes.empty()) return;
    engine::Object* holder = otherFishes[0].get();
    engine::Object* main = mainFish.get();
    if (!holder || !main) return;
    engine::Transform* s = holder->transform().find("#fish_fuyu");
    if (!s) return;
    auto* second = s->gameObject().GetComponent<FishController>();
    engine::Transform* around = s->parent() ? s->parent() : &holder->transform();
    engine::Transform* callLight = around->find("FishWhiteLight/hujiao");

    // The inactive holder doubles as the "not joined yet" mark, so joining happens once. A fish
    // that has left through the exit is not brought back.
    if (!holder->activeSelf()) {
        if (second && second->isPass) return;
        holder->SetActive(true);
        if (auto* fishRenderer = s->gameObject().GetComponent<engine::SpriteRenderer>()) {
            engine::Color c = fishRenderer->color;
            if (callLight) {
                if (auto* r = callLight->gameObject().GetComponent<engine::SpriteRenderer>()) r->color = c;
                if (engine::Transform* inner = callLight->find("hujiao"))
                    if (auto* r = inner->gameObject().GetComponent<engine::SpriteRenderer>()) r->color = c;
            }
        }
        if (s->parent()) s->parent()->setLocalScale({0.4f, 0.4f, 1});
        // Must precede checkPartner, which returns at once while the count is 1.
        Const::playerCount += 1;
        if (auto* fc = main->GetComponent<FishController>()) fc->checkPartner();
        s->setPosition(main->transform().position() + Vec3{1, 0, 0});
        return;
    }

    // Keep the second fish's glow on screen so its player can find it.
    engine::Camera* cam = engine::Camera::main();
    engine::Transform* glow = around->find("FishWhiteLight");
    if (cam && glow) {
        float h = cam->orthographicSize;
        float w = h * cam->aspect();
        Vec2 c = cam->transform().position().xy();
        // orthographicSize is half the view's height: size 5 with aspect 1.6 gives a box 16 wide
        // and 10 high.
        engine::Rect view{c.x - w, c.y - h, 2 * w, 2 * h};
        Vec2 p = s->position().xy();
        Vec2 at =
            view.contains(p) ? p : GeometryExtensions::IntersectionWithRayFromOrigin(view, p, view.center());
        glow->setPosition(Vec3{at, glow->position().z});
        Vec2 d = main->transform().position().xy() - p;
        // Turns the glow by the direction to the main fish plus a quarter turn: with the main fish
        // directly to the right, the angle is 0 + 90.
        glow->setRotation(std::atan2(d.y, d.x) * engine::kRad2Deg + 90);
    }
    if (MenuInput::inst().GetInput(2) != InputType::button1Down || !callLight) return;
    auto* anim = callLight->gameObject().GetComponent<engine::Animator>();
    // Ignores the button until the current animation has played through once, so quick presses
    // cannot restart a call.
    if (!anim || anim->GetCurrentAnimatorStateInfo(0).normalizedTime < 1) return;
    anim->SetTrigger("Call");
    Const::PadSetVibration(0, 125, 0);
    Invoke(
        "callVibrationOff", [] { Const::PadSetVibration(0, 0, 0); }, 0.2f);
}
