/*
 * Fades the title in while the main menu is showing and out otherwise.
 */
#include "menus/MenuTitleLogo.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "menus/MenuMainController.hpp"

void MenuTitleLogo::Start() {
    if (!row) row = engine::Object::Find("MainMenu");
}

void MenuTitleLogo::Update() {
    auto* group = GetComponent<engine::ui::CanvasGroup>();
    engine::Object* r = row.get();
    auto* main = r ? r->GetComponent<MenuMainController>() : nullptr;
    if (!group || !main) return;
    float target = main->isMainMenu ? 1.0f : 0.0f;
    float step = fadeSpeed * engine::Time::unscaledDeltaTime;
    // The clamp stops the step at the target. At a speed of 2.5 a full fade takes 0.4 seconds,
    // whatever the frame rate.
    group->alpha =
        group->alpha < target ? std::min(target, group->alpha + step) : std::max(target, group->alpha - step);
}
