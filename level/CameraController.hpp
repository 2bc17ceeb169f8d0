#pragma once
// The level camera (on "Main Camera"): follows one target with a smoothing that
// absorbs the fish's jerks, stays inside Bounds, zooms out when the target swims
// fast, shakes on demand and tilts with the accelerometer. It owns the white mask
// of scene changes and fades it out once its own scene is active.

#include "core/CameraLink.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Camera;
class BoxCollider2D;
class PostProcessVolume;
namespace ui {
class Image;
}
}  // namespace engine

class CameraController : public engine::Component, public CameraLink {
public:
    /// The follow target; none leaves the camera where it is.
    engine::Handle<engine::Object> Player;
    engine::Handle<engine::Object> cornerShadow;
    engine::Handle<engine::ui::Image> whitemask;
    float followSpeed = 5;
    engine::Handle<engine::BoxCollider2D> Bounds;
    engine::Handle<engine::Camera> camera;
    engine::Vec3 _min;
    engine::Vec3 _max;
    engine::Vec3 pastFollowerPosition;
    engine::Vec3 pastTargetPosition;
    engine::Vec3 targetPosition;
    float zoomInDelay = 0;    ///< seconds
    float zoomOutDelay = 0;   ///< seconds
    float shakeDuration = 0;  ///< seconds
    float lastAccX = 0;
    float lastAccY = 0;
    float lowPassFactor = 0.1f;
    engine::Handle<engine::PostProcessVolume> volume;

    /// Shakes for 0.3 seconds of physics steps.
    void ShakeCamera();

    void Start() override;
    void FixedUpdate() override;
    /// Starts before the level runner, so an opening that retargets the camera is not undone.
    int executionOrder() const override { return -10; }

    engine::ui::Image* whitemaskImage() override;
    engine::PostProcessVolume* volumeComponent() override;

    /// The follow for one physics step of dt seconds (FixedUpdate's body; tests call it directly).
    void follow(float dt);

private:
    engine::Routine fadeIn();
};

/// The camera dragger's marker component ("CameraDragger"); it has no effect at run time.
class CamDragerController : public engine::Component {};
