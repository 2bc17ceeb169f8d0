#pragma once
// The gecko gate: a won gecko puzzle plays the gate's layered animation (the
// FrameSequencePlayer on this object) and drops its collider.

#include "engine/core/Component.hpp"

class OpenGekoGateController : public engine::Component {
public:
    engine::Handle<engine::Object> gateCollider;

    void DirectOpen();
};
