/*
 * Builds tweens that animate one property of an engine component. Each factory captures a handle
 * and passes a getter, a setter, an end value and a duration to `to`, then links the tween to the
 * handle's validity. Getters and setters test the handle themselves too, so a call after the
 * target is gone reads a neutral value or writes nothing. `replacing` and positionKey add filing
 * by key on top, so that a new tween can end an older one.
 */
#include "engine/tween/LinkedTweens.hpp"

#include <cmath>
#include <memory>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine::tween {

namespace {

// The handle is captured by value, so the check does not depend on the factory's local variable,
// which is gone by the time the tween runs.
template <class T>
auto alive(const Handle<T>& h) {
    return [h] { return static_cast<bool>(h); };
}

template <class T>
Tween colour(T& target, Color end, float seconds) {
    Handle<T> h(target);
    return to([h] { return h ? h->color : Color(); },
              [h](Color c) {
                  if (h) h->color = c;
              },
              end, seconds)
        .setLink(alive(h));
}

// Writes only the alpha, so red, green and blue set by other code during the fade are kept.
template <class T>
Tween colourAlpha(T& target, float alpha, float seconds) {
    Handle<T> h(target);
    return to([h] { return h ? h->color.a : 0.0f; },
              [h](float a) {
                  if (h) h->color.a = a;
              },
              alpha, seconds)
        .setLink(alive(h));
}

}  // namespace

Tween move(Object& object, Vec3 end, float seconds) {
    Handle<Object> h(object);
    return to([h] { return h ? h->transform().position() : Vec3{}; },
              [h](Vec3 v) {
                  if (h) h->transform().setPosition(v);
              },
              end, seconds)
        .setLink(alive(h));
}

// The setter reads the position afresh on each step and replaces x alone, so y and z may be
// changed by something else meanwhile.
Tween moveX(Object& object, float x, float seconds) {
    Handle<Object> h(object);
    return to([h] { return h ? h->transform().position().x : 0.0f; },
              [h](float v) {
                  if (!h) return;
                  Vec3 p = h->transform().position();
                  p.x = v;
                  h->transform().setPosition(p);
              },
              x, seconds)
        .setLink(alive(h));
}

Tween moveY(Object& object, float y, float seconds, bool snap) {
    Handle<Object> h(object);
    return to([h] { return h ? h->transform().position().y : 0.0f; },
              [h, snap](float v) {
                  if (!h) return;
                  Vec3 p = h->transform().position();
                  // Snapping rounds the x it has just read as well as the new y: (10.4, 20.6) is
                  // written as (10, 21). A moveX running on the same object therefore has its x
                  // rounded too.
                  if (snap) {
                      p.x = std::round(p.x);
                      v = std::round(v);
                  }
                  p.y = v;
                  h->transform().setPosition(p);
              },
              y, seconds)
        .setLink(alive(h));
}

Tween scale(Object& object, Vec3 end, float seconds) {
    Handle<Object> h(object);
    return to([h] { return h ? h->transform().localScale() : Vec3{}; },
              [h](Vec3 v) {
                  if (h) h->transform().setLocalScale(v);
              },
              end, seconds)
        .setLink(alive(h));
}

Tween fade(ui::Graphic& graphic, float alpha, float seconds) { return colourAlpha(graphic, alpha, seconds); }

Tween fade(SpriteRenderer& sprite, float alpha, float seconds) { return colourAlpha(sprite, alpha, seconds); }

Tween tint(ui::Graphic& graphic, Color end, float seconds) { return colour(graphic, end, seconds); }

Tween tint(SpriteRenderer& sprite, Color end, float seconds) { return colour(sprite, end, seconds); }

Tween materialAlpha(SpriteRenderer& sprite, float alpha, float seconds) {
    Handle<SpriteRenderer> h(sprite);
    return to([h] { return h ? h->material().getColor("_Color").a : 0.0f; },
              [h](float a) {
                  // Takes the material's current colour on each step and changes only its alpha,
                  // so a colour change made during the tween survives.
                  if (h) h->material().setColor("_Color", h->material().getColor("_Color").withAlpha(a));
              },
              alpha, seconds)
        .setLink(alive(h));
}

Tween materialFloat(SpriteRenderer& sprite, const std::string& property, float from, float end,
                    float seconds) {
    Handle<SpriteRenderer> h(sprite);
    // Getter and setter share this float on the heap, which lives as long as one of them does. The
    // getter reads it instead of the material, so writes to the property from elsewhere don't
    // alter the tween's start.
    auto value = std::make_shared<float>(from);
    return to([value] { return *value; },
              [h, value, property](float v) {
                  *value = v;
                  if (h) h->material().setFloat(property, v);
              },
              end, seconds)
        .setLink(alive(h))
        .onStart([h, property, from] {
            // Puts the starting value into the material when the tween starts, replacing whatever
            // the property held.
            if (h) h->material().setFloat(property, from);
        });
}

Tween volume(AudioSource& source, float volume, float seconds) {
    Handle<AudioSource> h(source);
    return to([h] { return h ? h->volume : 0.0f; },
              [h](float v) {
                  if (h) h->volume = v;
              },
              volume, seconds)
        .setLink(alive(h));
}

Tween background(Camera& camera, Color end, float seconds) {
    Handle<Camera> h(camera);
    return to([h] { return h ? h->backgroundColor : Color(); },
              [h](Color c) {
                  if (h) h->backgroundColor = c;
              },
              end, seconds)
        .setLink(alive(h));
}

// The key only identifies a group, so tweens meant to replace each other must be given the same
// one. For example, moveX and moveY both filed under positionKey of one object end each other,
// while unfiled they can run side by side.
Tween replacing(const void* key, Tween tween) {
    // The new tween is filed only after the kill, so it survives it.
    killTarget(key);
    return tween.setTarget(key);
}

// The transform's address serves purely as an identity, so calls for the same object must yield
// the same transform for the keys to match.
const void* positionKey(Object& object) { return &object.transform(); }

}  // namespace engine::tween
