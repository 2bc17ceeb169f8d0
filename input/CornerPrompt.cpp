#include "input/CornerPrompt.hpp"

#include <algorithm>

#include "core/Const.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"

void CornerPrompt::Start() {
    // Level scenes have no language pass of their own.
    if (Const::textLookup)
        for (engine::ui::Text* text : gameObject().GetComponentsInChildren<engine::ui::Text>(true))
            text->text = Const::textLookup(text->text);
    auto* group = GetComponent<engine::ui::CanvasGroup>();
    if (!group) group = &gameObject().AddComponent<engine::ui::CanvasGroup>();
    group->alpha = 0;
}

void CornerPrompt::Update() {
    auto* group = GetComponent<engine::ui::CanvasGroup>();
    if (!group) return;
    // A finger has no buttons: the prompt would name one the player does not have.
    const bool shown = Const::gameState == gsGame && !engine::input::touchUsed();
    const float target = shown ? opacity : 0.0f;
    const float step = fadeSeconds > 0 ? engine::Time::unscaledDeltaTime / fadeSeconds : 1.0f;
    group->alpha =
        group->alpha < target ? std::min(target, group->alpha + step) : std::max(target, group->alpha - step);
}
