/*
 * Registers a menu's touch objects and scheme late, and takes them off again. activate starts a
 * coroutine that registers at the end of the frame; deactivate cancels it or undoes its work.
 */
#include "menus/MenuTouch.hpp"

#include "menus/MenuTweens.hpp"

void MenuTouch::activate(engine::Component& owner, TouchScheme scheme,
                         std::function<std::vector<engine::Object*>()> objects) {
    if (registered_) return;
    // Replaces a registration still waiting, so two activations in one frame push one scheme.
    owner.StopCoroutine(pending_);
    pending_ = owner.StartCoroutine(registerAtEndOfFrame(scheme, std::move(objects)));
}

void MenuTouch::deactivate(engine::Component& owner) {
    owner.StopCoroutine(pending_);
    pending_ = {};
    // If the piece closed before the frame ended, nothing was pushed and nothing may be popped.
    if (!registered_) return;
    registered_ = false;
    MenuInput& input = MenuInput::inst();
    input.unregisterTouchObjects();
    input.popTouchScheme(scheme_);
}

engine::Routine MenuTouch::registerAtEndOfFrame(TouchScheme scheme,
                                                std::function<std::vector<engine::Object*>()> objects) {
    co_await engine::endOfFrame();
    MenuInput& input = MenuInput::inst();
    input.pushTouchScheme(scheme);
    input.registerTouchObjects(objects(), menu_tweens::canvasScaleFactor());
    scheme_ = scheme;
    registered_ = true;
}
