/*
 * Builds tweens that move, scale, fade or otherwise change an engine object over time. Each
 * function captures a handle instead of a reference, gives the tween a getter and a setter that
 * check it, and links the tween to the target's existence. The caller receives the Tween and can
 * configure it further.
 */
#include "world/WorldTweens.hpp"

#include <memory>

#include "engine/audio/AudioSource.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"

using engine::Handle;
using engine::Tween;
using engine::Vec3;

namespace world_tweens {

namespace {

// The returned test keeps its own copy of the handle, so it can be asked after the function that
// made it has returned.
template <class T>
auto alive(const Handle<T>& h) {
    return [h] { return static_cast<bool>(h); };
}

}  // namespace

// Works on the world position, whereas scale below uses the local scale.
Tween move(engine::Object& object, Vec3 end, float seconds) {
    Handle<engine::Object> h(object);
    // The zero vector only stands in when the target is gone, so the handle is not dereferenced.
    return engine::tween::to([h] { return h ? h->transform().position() : Vec3{}; },
                             [h](Vec3 v) {
                                 if (h) h->transform().setPosition(v);
                             },
                             end, seconds)
        .setLink(alive(h));
}

Tween scale(engine::Object& object, Vec3 end, float seconds) {
    Handle<engine::Object> h(object);
    return engine::tween::to([h] { return h ? h->transform().localScale() : Vec3{}; },
                             [h](Vec3 v) {
                                 if (h) h->transform().setLocalScale(v);
                             },
                             end, seconds)
        .setLink(alive(h));
}

// Changes alpha alone, so the colour can be altered by other code during the fade.
Tween fade(engine::ui::Image& image, float alpha, float seconds) {
    Handle<engine::ui::Image> h(image);
    return engine::tween::to([h] { return h ? h->color.a : 0.0f; },
                             [h](float a) {
                                 if (h) h->color.a = a;
                             },
                             alpha, seconds)
        .setLink(alive(h));
}

Tween fade(engine::SpriteRenderer& sprite, float alpha, float seconds) {
    Handle<engine::SpriteRenderer> h(sprite);
    return engine::tween::to([h] { return h ? h->color.a : 0.0f; },
                             [h](float a) {
                                 if (h) h->color.a = a;
                             },
                             alpha, seconds)
        .setLink(alive(h));
}

Tween volume(engine::AudioSource& source, float volume, float seconds) {
    Handle<engine::AudioSource> h(source);
    return engine::tween::to([h] { return h ? h->volume : 0.0f; },
                             [h](float v) {
                                 if (h) h->volume = v;
                             },
                             volume, seconds)
        .setLink(alive(h));
}

Tween materialFloat(engine::SpriteRenderer& sprite, const std::string& property, float from, float to,
                    float seconds) {
    Handle<engine::SpriteRenderer> h(sprite);
    // The tween owns its value, so it starts at `from` whatever the material held before.
    auto value = std::make_shared<float>(from);
    // Getter and setter are separate lambdas, so they share the number through a shared_ptr that
    // outlives this call.
    return engine::tween::to([value] { return *value; },
                             [h, value, property](float v) {
                                 *value = v;
                                 if (h) h->material().setFloat(property, v);
                             },
                             to, seconds)
        .setLink(alive(h))
        .onStart([h, property, from] {
            // Writes the starting value when the tween starts: going from 0 to 1 on a material
            // that holds 0.7, the property is first put to 0.
            if (h) h->material().setFloat(property, from);
        });
}

}  // namespace world_tweens
