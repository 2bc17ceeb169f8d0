#pragma once
// An orthographic camera: it shows orthographicSize world units above and
// below its position, clears to its background colour, draws the world
// renderers on its culling layers, then its scene's post effects, into the
// frame or into its target texture.
//
// Coordinate spaces: world units (y up); screen pixels of the frame (or of the
// target texture), origin bottom-left, y up, like the engine's input; viewport
// 0..1, origin bottom-left. Screen and viewport points carry z = world z minus
// the camera's z.

#include <vector>

#include "engine/core/Object.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/WorldView.hpp"

namespace engine {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
public:
    /// Half the visible height in world units.
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    /// Layer bits (bit n = layer n) this camera draws; -1 draws all.
    int cullingMask = -1;
    /// Order among cameras: lower depth draws first (underneath).
    float depth = 0;
    /// Part of the target drawn into, viewport 0..1 (x, y = bottom-left).
    Rect rect{0, 0, 1, 1};
    /// Whether the scene's post-process volumes apply.
    bool postProcessing = true;

    /// Draws into this texture instead of the frame (null = the frame).
    void setTargetTexture(TexturePtr target) { targetTexture_ = std::move(target); }
    const TexturePtr& targetTexture() const { return targetTexture_; }

    /// The enabled camera tagged "MainCamera", else the first enabled one; null if none.
    static Camera* main();
    /// Every enabled camera, in draw order (target-texture cameras first, then by depth).
    static std::vector<Camera*> allCameras();

    /// Size in pixels of what the camera draws into (its viewport's pixel size).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    /// World → screen pixels (bottom-left origin).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// Screen pixels (bottom-left origin) → world; z is the distance from the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// World → viewport 0..1.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    /// Viewport 0..1 → world; z is the distance from the camera.
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    /// The world rectangle the camera shows.
    Rect worldRect() const;

    /// Draws the camera now into its target (the frame when none).
    void Render();

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

    /// The draw-space mapping of this camera onto its target.
    WorldView view() const;

private:
    Vec2 targetPixels() const;
    Rect viewportPixels() const;  // draw space (top-left origin)
    void drawWorld(const WorldView& view);
    TexturePtr targetTexture_;
    std::vector<TexturePtr> chain_;  // post-effect buffers: full size, then halves
    bool listed_ = false;
};

/// Draws every enabled camera, lower depth first.
void renderCameras();
/// Adds the frame hooks: world rendering at Render (priority 0; the UI draws after it at a
/// higher priority) and presenting at EndOfFrame.
void installRenderHooks();

}  // namespace engine
