/*
 * Keeps a registry of enabled buttons, runs their clicks and works out the state that decides
 * their tint. OnEnable adds a button to the registry; OnDisable and the destructor take it out, so
 * no dangling pointer stays behind. state() asks isInteractable() first, which climbs the
 * transform parents looking for canvas groups.
 */
#include "engine/ui/Button.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Ui.hpp"

namespace engine::ui {
namespace {

std::vector<Button*>& registry() {
    static std::vector<Button*> buttons;
    return buttons;
}

void unregister(Button* b) { std::erase(registry(), b); }

}  // namespace

const std::vector<Button*>& liveButtons() { return registry(); }

void Button::OnEnable() {
    if (std::find(registry().begin(), registry().end(), this) == registry().end()) registry().push_back(this);
}

void Button::OnDisable() {
    unregister(this);
    // Clears the state tint, so the graphic does not keep its last button colour.
    if (Graphic* g = graphic()) g->stateTint = Color::white();
}

Button::~Button() { unregister(this); }

int Button::addListener(std::function<void()> fn) {
    listeners_.push_back({nextListener_, std::move(fn)});
    return nextListener_++;
}

void Button::removeListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Button::removeAllListeners() { listeners_.clear(); }

void Button::Click() {
    for (const MethodCall& call : onClick) {
        // A failed call without a target is skipped silently; only one with a target is logged.
        if (!call.invoke() && call.target)
            log::warning("Button '" + gameObject().name() + "': no method '" + call.method +
                         "' on its target");
    }
    // A listener may add or remove listeners (a menu closing itself); iterate over a copy.
    auto listeners = listeners_;
    // A listener removed during this click still runs; one added waits for the next click.
    for (const Listener& l : listeners) {
        try {
            // An exception, including the one an empty function throws, is logged so the remaining
            // listeners still run.
            l.fn();
        } catch (const std::exception& e) {
            log::error("Button '" + gameObject().name() + "' click: " + e.what());
        }
    }
}

bool Button::isInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            stop = stop || g->ignoreParentGroups;
        }
        // Stops only after all groups on this object are checked, so a non-interactable sibling
        // group still blocks.
        if (stop) break;
    }
    return true;
}

ButtonState Button::state() const {
    if (!isInteractable()) return ButtonState::Disabled;
    if (detail::isPressed(*this)) return ButtonState::Pressed;
    if (detail::isHovered(*this)) return ButtonState::Highlighted;
    return ButtonState::Normal;
}

Graphic* Button::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

}  // namespace engine::ui
