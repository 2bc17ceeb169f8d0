/*
 * Connects the animation components and assets to the engine's type registry, asset loaders and
 * frame loop. Each reflect overload describes one component's fields and methods, and
 * registerAnimTypes hands the overloads to the registry. Clips, controllers and compositions share
 * one loader template that reads the text, parses it and marks the asset type releasable. The last
 * steps add the standard property bindings and the hook that advances the animators in each frame.
 */
#include "engine/anim/Register.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/anim/FrameSequencePlayer.hpp"
#include "engine/anim/PropertyBinding.hpp"
#include "engine/core/Engine.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

namespace {

void reflect(TypeBuilder<Animator>& t) {
    t.single()
        .field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("updateMode", &Animator::updateMode)
        .field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable);
    t.method("SetTrigger", &Animator::SetTrigger)
        .method("ResetTrigger", &Animator::ResetTrigger)
        .method("Rebind", &Animator::Rebind);
}

void reflect(TypeBuilder<FrameSequencePlayer>& t) {
    // The name in quotes is the reflected one and need not match the member: "onComplete" reads
    // and writes onCompleteCalls. Renaming a member leaves the reflected name alone, while
    // changing the string changes the name that lookups must use.
    t.field("composition", &FrameSequencePlayer::composition)
        .field("sprites", &FrameSequencePlayer::sprites)
        .field("frameRate", &FrameSequencePlayer::frameRate)
        .field("loop", &FrameSequencePlayer::loop)
        .field("playOnStart", &FrameSequencePlayer::playOnStart)
        .field("startFrame", &FrameSequencePlayer::startFrame)
        .field("useUnscaledTime", &FrameSequencePlayer::useUnscaledTime)
        .field("onComplete", &FrameSequencePlayer::onCompleteCalls);
    t.method("Play", &FrameSequencePlayer::Play)
        .method("PlayFromFrame", &FrameSequencePlayer::PlayFromFrame)
        .method("GotoFrame", &FrameSequencePlayer::GotoFrame)
        .method("Stop", &FrameSequencePlayer::Stop);
}

void reflect(TypeBuilder<SpriteAnimation>& t) {
    t.field("sprites", &SpriteAnimation::sprites)
        .field("fps", &SpriteAnimation::fps)
        .field("loop", &SpriteAnimation::loop)
        .field("playOnAwake", &SpriteAnimation::playOnAwake)
        .field("useUnscaledTime", &SpriteAnimation::useUnscaledTime);
    t.method("Play", &SpriteAnimation::Play).method("Stop", &SpriteAnimation::Stop);
}

// Registers a loader for T under one file extension. The parser is a plain function pointer
// captured by value, so the stored lambda stays valid after this call returns.
template <class T>
void addJsonLoader(std::shared_ptr<T> (*parse)(std::string_view, const std::string&, std::string&),
                   std::string extension) {
    assets().addLoader<T>(
        [parse](const std::string& path, std::string& error) -> std::shared_ptr<T> {
            // A failed read returns with whatever readText put in the error. A failed parse gets
            // the path in front, so "bad key" in a.clip.json becomes "a.clip.json: bad key".
            auto text = assets().readText(path, &error);
            if (!text) return nullptr;
            auto asset = parse(*text, path, error);
            if (!asset) error = path + ": " + error;
            return asset;
        },
        {std::move(extension)});
    // Clips and compositions hold sprites: they go when no loaded scene uses them.
    assets().setReleasable(std::type_index(typeid(T)));
}

}  // namespace

void registerAnimTypes() {
    TypeRegistry& r = types();
    r.addEnum<AnimatorUpdateMode>("AnimatorUpdateMode", {{"Normal", AnimatorUpdateMode::Normal},
                                                         {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
    // The same name is passed three times; the component type in the template argument picks the
    // matching reflect overload.
    r.add<Animator>("Animator", reflect);
    r.add<FrameSequencePlayer>("FrameSequencePlayer", reflect);
    r.add<SpriteAnimation>("SpriteAnimation", reflect);

    // All three kinds are JSON, so the longer suffix, not ".json" alone, tells which parser a path
    // needs.
    addJsonLoader<AnimationClip>(&parseAnimationClip, ".clip.json");
    addJsonLoader<AnimatorController>(&parseAnimatorController, ".controller.json");
    addJsonLoader<Composition>(&parseComposition, ".comp.json");

    registerStandardBindings();
    // After Update, routines and tweens, before LateUpdate; see Animator.hpp.
    Engine::addHook(
        FramePhase::AfterUpdate, "anim.animators", [] { Animator::updateAll(); }, hook_priority::kAnimators);
}

}  // namespace engine
