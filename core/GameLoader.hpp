#pragma once
// The title screen: the "press any button" prompt shows once the save is
// loaded, and the first input of any kind opens the title menu.

#include <functional>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

class GameLoader : public engine::Component {
public:
    engine::Handle<engine::Object> tip;
    bool interacted = false;

    /// True when the player gave any input this frame (the unified input layer installs it).
    static inline std::function<bool()> anyInput;

    void Start() override;
    void Update() override;

private:
    engine::Vec3 tipPosition_;
    uint32_t inputFlag_ = 0;
};
