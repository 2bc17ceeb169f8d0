#pragma once
// The input pump, on the main camera of every scene that takes input: it sets
// the scene's touch scheme when it starts and polls MenuInput once per frame,
// before the touch gestures are delivered. Disabling it (the scene change
// does) cuts input off from a scene that is being left.

#include "engine/core/Component.hpp"
#include "engine/input/TouchGestureController.hpp"

class InputUpdater : public engine::Component {
public:
    /// Runs before gesture delivery, which may overwrite what the poll produced.
    static constexpr int kExecutionOrder = engine::kGestureDeliveryOrder - 100;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    int executionOrder() const override { return kExecutionOrder; }
};
