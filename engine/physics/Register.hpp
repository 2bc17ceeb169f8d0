#pragma once
// The physics module's registration list: bodies, colliders, effectors, their
// enums, and the frame hook that steps the world after each FixedUpdate.

namespace engine {

void registerPhysicsTypes();

}  // namespace engine
