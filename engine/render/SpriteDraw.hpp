#pragma once
// Draws one sprite in world space with its material's effects. SDL_Renderer
// has no shaders, so per-pixel effects (dissolve, glow halo, whitening) are
// computed once on the CPU per sprite and quantised step, then cached on the
// sprite as textures; shape effects (petal opening, swimming wave) bend a mesh.

#include "engine/core/Math.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/WorldView.hpp"

namespace engine {

struct SpriteDraw {
    const Sprite* sprite = nullptr;
    Affine2D localToWorld;  ///< the object's transform (world units)
    Color color = Color::white();
    bool flipX = false, flipY = false;
    const Material* material = nullptr;  ///< null = plain sprite
    float time = 0;                      ///< seconds, for animated effects
};

/// Parameter steps of cached per-pixel effects.
inline constexpr int kEffectSteps = 32;

/// Draws into the current render target through the view.
void drawSprite(const SpriteDraw& draw, const WorldView& view);

/// The world-space corners of the sprite's quad (bottom-left, bottom-right, top-right, top-left).
std::array<Vec2, 4> spriteWorldCorners(const Sprite& sprite, const Affine2D& localToWorld);

namespace effects {
/// Pixels whose noise is above amount (0..1) vanish; a thin band just below it burns bright.
Image dissolve(const Image& source, float amount);
/// White with the source's alpha.
Image whiten(const Image& source);
/// A soft white halo of the silhouette, padded by pad pixels each side, at 1/downsample resolution.
Image halo(const Image& source, int pad, int downsample);
/// Uniformly distributed noise in [0, 1) for a width × height picture (shared per size).
const std::vector<float>& noiseField(int width, int height);
}  // namespace effects

}  // namespace engine
