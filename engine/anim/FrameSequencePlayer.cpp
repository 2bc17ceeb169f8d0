/*
 * Advances a frame sequence by elapsed time and shows the current frame, either by posing one
 * child sprite renderer per composition layer or by swapping the sprite on the object itself.
 * Awake builds the layer children and Start may begin playing; after that Update derives the frame
 * from the seconds gathered and show applies it. Completion runs after the player's own state is
 * settled, so a listener can restart or stop it. SpriteAnimation does the same for plain sprite
 * lists, without completion calls.
 */
#include "engine/anim/FrameSequencePlayer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Image.hpp"

namespace engine {

namespace {

void setSprite(Object& o, const std::shared_ptr<Sprite>& s) {
    if (auto* r = o.GetComponent<SpriteRenderer>())
        r->sprite = s;
    else if (auto* i = o.GetComponent<ui::Image>())
        i->sprite = s;
}

}  // namespace

int FrameSequencePlayer::frameCount() const {
    return composition ? composition->frames : static_cast<int>(sprites.size());
}

float FrameSequencePlayer::effectiveFrameRate() const {
    if (frameRate > 0) return frameRate;
    return composition ? composition->frameRate : 24.0f;
}

void FrameSequencePlayer::Awake() {
    if (!composition) return;
    for (const auto& layer : composition->layers) {
        // A child the scene already has under the layer's name is reused, so scenes may decorate it.
        Transform* t = transform().find(layer.name);
        Object* o = t ? &t->gameObject() : Object::create(layer.name, gameObject().scene(), &transform());
        auto* r = o->GetComponent<SpriteRenderer>();
        if (!r) r = &o->AddComponent<SpriteRenderer>();
        r->sprite = layer.sprite;
        r->sortingOrder = layer.sortingOrder;
        layerRenderers_.emplace_back(r);
        layerObjects_.emplace_back(o);
    }
    // The inner max keeps the upper bound from falling to -1 when there are no frames, since clamp
    // needs its low bound not above its high one.
    show(std::clamp(startFrame, 0, std::max(0, frameCount() - 1)));
}

void FrameSequencePlayer::Start() {
    if (playOnStart) Play();
}

void FrameSequencePlayer::PlayFromFrame(int frame) {
    int count = frameCount();
    if (count <= 0) return;
    fromFrame_ = std::clamp(frame, 0, count - 1);
    time_ = 0;
    playing_ = true;
    show(fromFrame_);
}

void FrameSequencePlayer::GotoFrame(int frame) {
    playing_ = false;
    if (frameCount() > 0) show(std::clamp(frame, 0, frameCount() - 1));
}

void FrameSequencePlayer::Stop() {
    playing_ = false;
    time_ = 0;
}

void FrameSequencePlayer::Update() {
    if (!playing_) return;
    time_ += useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    int count = frameCount();
    // The small term lets a product that rounding left just under a whole number count as reached.
    // From frame 10 at 24 frames per second, 0.5 seconds gives 10 + 12 = 22.
    long frame = fromFrame_ + static_cast<long>(std::floor(time_ * effectiveFrameRate() + 1e-4));
    if (frame < count) {
        show(static_cast<int>(frame));
        return;
    }
    if (loop) {
        // Wraps to frame 0; completion is reported once per pass, however many this frame crossed.
        long passes = frame / count;
        // With 48 frames, reaching frame 100 means two passes and shows frame 4. The clock is then
        // rebased to count from frame 0, with four frames already elapsed.
        show(static_cast<int>(frame % count));
        fromFrame_ = 0;
        time_ = static_cast<double>(frame % count) / effectiveFrameRate();
        // At most 16 completions are reported per update, and a listener that stops playback ends
        // the rest.
        for (long i = 0; i < std::min(passes, 16L) && playing_; ++i) complete();
        return;
    }
    show(count - 1);
    // Cleared before the listeners run, so one that calls Play is not undone.
    playing_ = false;
    complete();
}

void FrameSequencePlayer::show(int frame) {
    frame_ = frame;
    if (composition) {
        // Renderers exist only after Awake, so both lists bound the loop.
        for (size_t i = 0; i < composition->layers.size() && i < layerRenderers_.size(); ++i) {
            SpriteRenderer* r = layerRenderers_[i].get();
            if (!r) continue;
            CompositionLayerPose p = composition->layers[i].pose(frame);
            Transform& t = r->transform();
            t.setLocalPosition({p.position, t.localPosition().z});
            t.setLocalScale({p.scale.x, p.scale.y, 1});
            t.setLocalRotation(p.rotation);
            // A hidden layer gets zero alpha while its object stays active; red, green and blue
            // are left alone.
            r->color.a = p.visible ? p.opacity : 0.0f;
        }
        return;
    }
    if (frame >= 0 && frame < static_cast<int>(sprites.size()))
        setSprite(gameObject(), sprites[size_t(frame)]);
}

void FrameSequencePlayer::complete() {
    Handle<FrameSequencePlayer> self(this);
    for (const auto& call : onCompleteCalls) {
        call.invoke();
        // The call may have destroyed this player, and its members must not be touched after that.
        if (!self) return;
    }
    // Runs over a copy, so a listener may change onComplete while it is being called.
    auto listeners = onComplete;
    for (auto& fn : listeners) {
        fn();
        if (!self) return;
    }
}

void SpriteAnimation::Awake() {
    if (playOnAwake) Play();
}

void SpriteAnimation::Play() {
    frame_ = 0;
    time_ = 0;
    playing_ = !sprites.empty();
    show();
}

void SpriteAnimation::Update() {
    if (!playing_ || fps <= 0) return;
    time_ += useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    long frame = static_cast<long>(std::floor(time_ * fps + 1e-4));
    long count = static_cast<long>(sprites.size());
    if (frame >= count) {
        if (loop) {
            frame %= count;
            // Keeps the clock within one pass. With 4 sprites at 12 fps, 0.75 seconds is frame 9,
            // shown as frame 1, and the time drops to about 0.083 seconds, which is frame 1 again.
            time_ = std::fmod(time_, static_cast<double>(count) / fps);
        } else {
            frame = count - 1;
            playing_ = false;
        }
    }
    if (frame != frame_) {
        frame_ = static_cast<int>(frame);
        show();
    }
}

void SpriteAnimation::show() {
    if (frame_ >= 0 && frame_ < static_cast<int>(sprites.size()))
        setSprite(gameObject(), sprites[size_t(frame_)]);
}

}  // namespace engine
