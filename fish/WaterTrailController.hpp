#pragma once
// A water trail at the object's position that plays every 3 s (the first after 2 s):
// a layered animation (FrameSequencePlayer on the template's root) with trail
// renderers under it that switch off when the animation completes.

#include <memory>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class FrameSequencePlayer;
class TrailRenderer;
struct Prefab;
}  // namespace engine

class WaterTrailController : public engine::Component {
public:
    std::shared_ptr<engine::Prefab> trailPrefab;
    float trailDelay = 2;  ///< seconds to the next play

    engine::Handle<engine::Object> trail;

    /// Switches the trail renderers off (at the end of the animation).
    void HideAll();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::FrameSequencePlayer> aeAnim;
    std::vector<engine::Handle<engine::TrailRenderer>> renders;
    bool subscribed = false;
};
