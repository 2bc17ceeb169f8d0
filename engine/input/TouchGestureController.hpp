#pragma once
// Delivers the touch gestures of the frame (gestures::deliver) during Update,
// right after the input pump and before every other behaviour, so gesture
// handlers may overwrite what the pump produced and consumers read the result.
// A scene that takes touch input carries one.

#include "engine/core/Component.hpp"

namespace engine {

template <class T>
class TypeBuilder;

/// The update priority of gesture delivery; the game's input pump must use a lower one.
inline constexpr int kGestureDeliveryOrder = -900;

class TouchGestureController : public Component {
public:
    /// Scene changes switch gestures off on the way out; the next scene that takes touch input
    /// switches them on again when it starts.
    void Start() override;
    void Update() override;
    int executionOrder() const override { return kGestureDeliveryOrder; }

    /// The gesture library's global switch, for data and scripts.
    void EnableGestures();
    void DisableGestures();
};

void reflect(TypeBuilder<TouchGestureController>& t);

}  // namespace engine
