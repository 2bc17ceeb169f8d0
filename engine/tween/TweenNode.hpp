#pragma once
// Internal to engine/tween: the state behind a tween handle. Include
// TweenManager.hpp instead.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/tween/Ease.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

// Drives one value through a getter and a setter; the start value is read by capture().
struct TweenValue {
    virtual ~TweenValue() = default;
    virtual void capture(bool relative) = 0;
    virtual void apply(float progress) = 0;
};

template <class T>
struct TypedTweenValue final : TweenValue {
    TypedTweenValue(std::function<T()> g, std::function<void(T)> s, T v)
        : get(std::move(g)), set(std::move(s)), given(v) {}

    void capture(bool relative) override {
        start = get();
        end = relative ? start + given : given;
    }
    void captureFrom() {
        end = get();
        start = given;
        set(start);
    }
    void apply(float progress) override {
        // The ends are written exactly: start + (end - start) * 1 can miss end by a rounding step.
        if (progress == 0.0f) {
            set(start);
        } else if (progress == 1.0f) {
            set(end);
        } else {
            set(start + (end - start) * progress);
        }
    }

    std::function<T()> get;
    std::function<void(T)> set;
    T given;
    T start{};
    T end{};
};

struct TweenNode;

struct SequenceItem {
    double at = 0;               // seconds from the start of the timeline
    TweenNode* child = nullptr;  // a tween, or null for a callback
    std::function<void()> callback;
    bool fired = false;  // the callback ran in the current pass of the timeline
};

struct TweenNode {
    // Total length: delay plus every loop (endless counts as one loop inside a sequence).
    double span() const {
        if (loops < 0) return std::numeric_limits<double>::infinity();
        return delay + duration * loops;
    }
    // Playing time, delay excluded.
    double playedTime() const { return complete ? duration * loops : duration * completedLoops + loopPos; }
    double totalTime() const { return elapsedDelay + playedTime(); }

    std::uint64_t serial = 0;
    std::uint32_t slot = 0;
    bool isSequence = false;
    TweenNode* parent = nullptr;  // the sequence that owns this tween

    // Settings.
    double duration = 0;
    double delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool ignoreTimeScale = false;
    float timeScale = 1;
    int id = kNoTweenId;
    const void* target = nullptr;
    bool autoKill = true;
    bool relative = false;
    std::function<bool()> link;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    int bornFrame = 0;
    bool started = false;
    bool complete = false;
    bool paused = false;
    bool killed = false;
    bool valueCaptured = false;  // a from-tween took its values when it was built
    std::uint32_t epoch = 0;     // bumped by every outside jump, so an update in progress stops
    double elapsedDelay = 0;
    double loopPos = 0;  // seconds into the current loop
    int completedLoops = 0;

    std::unique_ptr<TweenValue> value;

    std::vector<SequenceItem> items;  // sorted by time when the sequence starts
    double lastInsertAt = 0;
    double timeline = 0;  // the timeline position last shown, after the sequence's ease
};

}  // namespace engine
