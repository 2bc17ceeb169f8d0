#pragma once
// Tweens of the world objects' properties. Each one is linked to its target,
// so a tween whose object is destroyed mid-way stops quietly instead of
// writing through a dangling pointer.

#include <string>

#include "engine/core/Object.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class AudioSource;
class SpriteRenderer;
namespace ui {
class Image;
}
}  // namespace engine

namespace world_tweens {

/// World position to `end` over `seconds`.
engine::Tween move(engine::Object& object, engine::Vec3 end, float seconds);
/// Local scale to `end` over `seconds`.
engine::Tween scale(engine::Object& object, engine::Vec3 end, float seconds);
/// Opacity of an image's colour to `alpha` over `seconds`.
engine::Tween fade(engine::ui::Image& image, float alpha, float seconds);
/// Opacity of a sprite's colour to `alpha` over `seconds`.
engine::Tween fade(engine::SpriteRenderer& sprite, float alpha, float seconds);
/// Volume of a source to `volume` over `seconds`.
engine::Tween volume(engine::AudioSource& source, float volume, float seconds);
/// A float of the renderer's own material from `from` to `to` over `seconds`.
engine::Tween materialFloat(engine::SpriteRenderer& sprite, const std::string& property, float from, float to,
                            float seconds);

}  // namespace world_tweens
