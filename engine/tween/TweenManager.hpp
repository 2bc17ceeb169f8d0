#pragma once
// The tween manager: owns every tween and sequence and advances them once per
// frame, in the tween phase after Update. Tweens run in the order they were built.
//
// "Starts on the next frame": a tween built during frame F (in any phase, or in a
// tween callback during update(F)) first advances in update(F + 1). The manager
// knows the current frame from beginFrame(F), which the engine calls at the top of
// every frame; without beginFrame, a tween built outside update counts in the frame
// after the last update, so one built after update(F) in the same frame (LateUpdate)
// starts a frame late.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

struct TweenNode;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The process-wide manager, built on first use.
    static TweenManager& global();

    /// Drops every tween without any callback and forgets the frame (for tests and
    /// shutdown). Old handles resolve to nothing.
    void reset();

    /// The engine's frame number at the top of frame `frame`.
    void beginFrame(int frame);
    /// Advances every playing tween: scaled ones by scaledDelta, real-time ones by
    /// unscaledDelta (seconds). Called once per frame with an increasing frame number.
    void update(int frame, float scaledDelta, float unscaledDelta);

    /// A tween of the value behind get/set from its value at the tween's start to `end`
    /// over `duration` seconds, with the default ease.
    Tween to(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    Tween to(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
    Tween to(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
    Tween to(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
    /// A tween from `start` back to the current value; both are taken now, and `start` is
    /// written at once so the end value never shows before the tween runs.
    Tween from(std::function<float()> get, std::function<void(float)> set, float start, float duration);
    Tween from(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 start, float duration);
    Tween from(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 start, float duration);
    Tween from(std::function<Color()> get, std::function<void(Color)> set, Color start, float duration);
    /// An empty sequence (linear ease, scaled time).
    Sequence sequence();
    /// A sequence of a wait and a callback.
    Sequence delayedCall(float delaySeconds, std::function<void()> fn, bool ignoreTimeScale = false);

    /// Each returns how many top-level tweens it affected. complete = true jumps each to
    /// its end and fires on-complete before killing it.
    int killAll(bool complete = false);
    int killById(int id, bool complete = false);
    int killTarget(const void* target, bool complete = false);
    /// Pauses every tween that is not paused yet; they stay paused until played, whatever
    /// the time scale does.
    int pauseAll();
    /// Resumes every paused tween from where it stopped.
    int playAll();

    /// Top-level tweens that are alive, not paused and not complete, in update order.
    std::vector<Tween> playing() const;
    /// Top-level tweens that are alive and paused.
    std::vector<Tween> paused() const;
    /// Alive top-level tweens and sequences (a tween inside a sequence is not counted).
    int count() const;
    int playingCount() const;
    /// The frame a tween built now belongs to.
    int frame() const { return frame_; }

private:
    template <class>
    friend class TweenControls;
    friend class Tween;
    friend class Sequence;

    struct Entry {
        std::uint32_t slot;
        std::uint64_t serial;
    };

    enum class Place { Append, Join, Insert, Prepend };

    TweenNode* resolve(const TweenRef& ref) const;
    TweenNode* buildableSequence(const TweenRef& ref) const;
    void addTween(const TweenRef& seq, const TweenRef& child, Place place, double at);
    void addCallback(const TweenRef& seq, std::function<void()> fn, double at, bool atEnd);
    void addInterval(const TweenRef& seq, double seconds, bool atStart);
    TweenNode* lookup(Entry entry) const;
    TweenNode& create(bool isSequence);
    TweenRef refOf(const TweenNode& node);
    template <class T>
    Tween makeTween(std::function<T()> get, std::function<void(T)> set, T value, float duration, bool isFrom);

    void advance(TweenNode& node, double dt);
    void start(TweenNode& node, bool fire);
    void render(TweenNode& node, bool fire);
    void applyValue(TweenNode& node, float progress);
    void renderSequence(TweenNode& seq, double position, bool fire);
    void moveChildrenForward(TweenNode& seq, double timeline, bool fire);
    void seekChild(TweenNode& child, double time);
    void setTime(TweenNode& node, double time);
    void rewind(TweenNode& node);
    void completeNode(TweenNode& node);
    void killNode(TweenNode& node, bool fireKill);
    void gotoTime(TweenNode& node, double seconds, bool andPlay);
    void interrupt(TweenNode& node);
    bool fire(TweenNode& node, std::function<void()> TweenNode::*callback);
    void invoke(const std::function<void()>& fn);
    template <class Pred>
    int killWhere(Pred pred, bool complete);
    void finishTopLevel(TweenNode& node);
    void compact();
    void flush();

    // Destruction waits until no update or callback is running, so a callback may kill
    // anything, itself included.
    struct Busy {
        explicit Busy(TweenManager& m);
        ~Busy();
        TweenManager& manager;
    };

    std::vector<std::unique_ptr<TweenNode>> nodes_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Entry> order_;  // top-level tweens in build order; stale entries skipped
    std::vector<std::uint32_t> graveyard_;
    std::uint64_t nextSerial_ = 1;
    int busy_ = 0;
    bool orderStale_ = false;  // order_ holds entries of killed or nested tweens
    int frame_;
    bool explicitFrames_ = false;
};

namespace tween {

/// The calls below go to TweenManager::global().
Tween to(std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween to(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
Tween to(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
Tween to(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
Tween from(std::function<float()> get, std::function<void(float)> set, float start, float duration);
Tween from(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 start, float duration);
Tween from(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 start, float duration);
Tween from(std::function<Color()> get, std::function<void(Color)> set, Color start, float duration);
Sequence sequence();
Sequence delayedCall(float delaySeconds, std::function<void()> fn, bool ignoreTimeScale = false);
int killAll(bool complete = false);
int killById(int id, bool complete = false);
int killTarget(const void* target, bool complete = false);
int pauseAll();
int playAll();
std::vector<Tween> playing();
std::vector<Tween> paused();
int count();

}  // namespace tween
}  // namespace engine
