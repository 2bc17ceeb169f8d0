#pragma once
// What the game core needs from the level camera's controller (which lives in
// a higher layer): its white fade mask and its post-processing volume.

namespace engine {
namespace ui {
class Image;
}
class PostProcessVolume;
class Component;
}  // namespace engine

class CameraLink {
public:
    virtual ~CameraLink() = default;
    virtual engine::ui::Image* whitemaskImage() = 0;
    virtual engine::PostProcessVolume* volumeComponent() = 0;

    /// The main camera's link, or null when the main camera has no controller.
    static CameraLink* main();
};
