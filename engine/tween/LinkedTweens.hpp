#pragma once
// Tweens of the engine's own components, each linked to its target by handle: a tween whose
// object or component is destroyed mid-way stops quietly instead of writing through a
// dangling pointer. They run on scaled time and file themselves under no key; chain
// setUpdate(true) for real time, and wrap one in `replacing` when a new tween of a value
// must end the running one.

#include <string>

#include "engine/core/Math.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class AudioSource;
class Camera;
class Object;
class SpriteRenderer;
namespace ui {
class Graphic;
}
}  // namespace engine

namespace engine::tween {

/// World position to `end` (world units) over `seconds`.
Tween move(Object& object, Vec3 end, float seconds);
/// World x to `x` (world units), y and z kept.
Tween moveX(Object& object, float x, float seconds);
/// World y to `y` (world units; screen pixels on a screen canvas), x and z kept; `snap` rounds
/// x and y to whole units on every step.
Tween moveY(Object& object, float y, float seconds, bool snap = false);
/// Local scale to `end` over `seconds`.
Tween scale(Object& object, Vec3 end, float seconds);
/// Opacity (0..1) of an image's or text's colour to `alpha` over `seconds`.
Tween fade(ui::Graphic& graphic, float alpha, float seconds);
/// Opacity (0..1) of a sprite renderer's colour to `alpha` over `seconds`.
Tween fade(SpriteRenderer& sprite, float alpha, float seconds);
/// The whole colour of an image or text to `end` over `seconds`.
Tween tint(ui::Graphic& graphic, Color end, float seconds);
/// The whole colour of a sprite renderer to `end` over `seconds`.
Tween tint(SpriteRenderer& sprite, Color end, float seconds);
/// Opacity (0..1) of the "_Color" of the sprite's own material to `alpha` over `seconds`.
Tween materialAlpha(SpriteRenderer& sprite, float alpha, float seconds);
/// A float of the sprite's own material from `from` to `end` over `seconds`; the tween owns
/// its value, so it starts at `from` whatever the material held before.
Tween materialFloat(SpriteRenderer& sprite, const std::string& property, float from, float end,
                    float seconds);
/// Volume (0..1) of a source to `volume` over `seconds`.
Tween volume(AudioSource& source, float volume, float seconds);
/// A camera's background colour to `end` over `seconds`.
Tween background(Camera& camera, Color end, float seconds);

/// Kills the tweens filed under `key` (without completing them), then files `tween` under it,
/// so two tweens never fight over one value. Returns `tween`.
Tween replacing(const void* key, Tween tween);
/// The key a position tween of `object` is filed under: its transform, so a new move
/// replaces a running move without touching a running scale of the same object.
const void* positionKey(Object& object);

}  // namespace engine::tween
