#pragma once
// A clickable UI element: a pointer (mouse or finger) that goes down and up
// over it calls its onClick list (registered methods set in the scene, then
// code listeners). Its target graphic is tinted by state.

#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/data/Reflect.hpp"

namespace engine::ui {

class Graphic;

enum class ButtonState { Normal, Highlighted, Pressed, Disabled };

class Button : public Component {
public:
    bool interactable = true;
    /// The graphic tinted by state; none = the first graphic on the same object.
    Handle<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    /// Calls made on a click, in order: [{"target": "path:Type", "method": "name", "arg": ...}].
    std::vector<MethodCall> onClick;

    /// A code listener called after the data calls; returns an id for removeListener.
    int addListener(std::function<void()> fn);
    void removeListener(int id);
    void removeAllListeners();

    /// Runs the click now (data calls, then listeners), as a pointer click does.
    void Click();
    /// Its own flag and enabled state, and every canvas group above it interactable.
    bool isInteractable() const;
    ButtonState state() const;
    /// The graphic it tints.
    Graphic* graphic() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Button() override;

private:
    struct Listener {
        int id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
};

/// Buttons that are active and enabled (for the tint pass).
const std::vector<Button*>& liveButtons();

}  // namespace engine::ui
