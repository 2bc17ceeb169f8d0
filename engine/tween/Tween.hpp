#pragma once
// Handles to tweens and sequences. A handle names a tween by slot and serial
// number, so it stays safe to hold after the tween is gone: a dead handle
// answers "inactive" and ignores every call. Every setter returns the handle
// again so a tween can be built in one expression:
//   Tween t = tween::to(get, set, 1.0f, 0.5f).setEase(Ease::InOutSine).setUpdate(true);
// Settings take effect at the tween's next update; structure (delay, loops,
// sequence steps) must be set before the tween starts or goes into a sequence.

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.hpp"

namespace engine {

class TweenManager;
class Tween;
class Sequence;

/// The id of a tween that was given none; killById never matches it.
inline constexpr int kNoTweenId = INT32_MIN;

enum class LoopType {
    Restart,  ///< every loop plays from the start again
    Yoyo,     ///< every second loop plays backwards
};

struct TweenRef {
    TweenManager* manager = nullptr;
    std::uint32_t slot = 0;
    std::uint64_t serial = 0;  // 0 never names a tween
};

/// The calls every tween and sequence handle offers; Self is the handle type returned for chaining.
template <class Self>
class TweenControls {
public:
    /// Curve over the tween's duration (for a sequence: over its whole timeline).
    Self setEase(Ease ease) const;
    /// Seconds to wait, once, before the first loop; the start value is read after it.
    Self setDelay(float seconds) const;
    /// Loop count (1 = play once, -1 = endless) and how each loop after the first plays.
    Self setLoops(int loops, LoopType type = LoopType::Restart) const;
    /// true: advance on real time (ignores the time scale, runs at time scale 0);
    /// false (default): advance on scaled game time.
    Self setUpdate(bool ignoreTimeScale) const;
    /// Id for TweenManager::killById; any int except kNoTweenId.
    Self setId(int id) const;
    /// Opaque key of the object the tween animates, for TweenManager::killTarget.
    Self setTarget(const void* target) const;
    /// Checked before every update; once it returns false the tween is killed without
    /// completing (on-kill fires, on-complete does not).
    Self setLink(std::function<bool()> isAlive) const;
    /// Multiplies the delta this tween advances by (top-level tweens only).
    Self setTimeScale(float scale) const;
    /// false keeps the tween after it completes, so it can be sent back with gotoTime.
    Self setAutoKill(bool autoKill) const;

    /// Once, when the first loop begins (after the delay, as the start value is read).
    Self onStart(std::function<void()> fn) const;
    /// After every update that moved the tween (after the delay).
    Self onUpdate(std::function<void()> fn) const;
    /// At the end of every loop.
    Self onStepComplete(std::function<void()> fn) const;
    /// Once, when the last loop ends or the tween is completed by a call.
    Self onComplete(std::function<void()> fn) const;
    /// When the tween is killed, by a call, by its link or after completing.
    Self onKill(std::function<void()> fn) const;

    /// Removes the tween; complete = true first jumps to the end values and fires on-complete.
    /// A tween inside a sequence is controlled by its sequence and ignores this.
    void kill(bool complete = false) const;
    /// Jumps to the end (firing the callbacks it passes) and fires on-complete; then kills
    /// the tween unless auto-kill is off.
    void complete() const;
    void pause() const;
    void play() const;
    void togglePause() const;
    /// Moves to this many seconds of playing time (loops included, delay excluded). Going
    /// forward fires what it passes; going back fires nothing. Leaves the tween paused
    /// unless andPlay.
    void gotoTime(float seconds, bool andPlay = false) const;

    /// Alive: not yet killed.
    bool isActive() const;
    /// Alive, not paused and not complete (a tween built this frame counts as playing).
    bool isPlaying() const;
    bool isPaused() const;
    /// Reached its end (only observable while alive: in on-complete or with auto-kill off).
    bool isComplete() const;
    /// Its first loop began (delay over, start value read).
    bool hasStarted() const;
    /// Seconds of playing time so far, delay excluded; includeLoops = false gives the
    /// position in the current loop.
    float elapsed(bool includeLoops = true) const;
    /// Seconds of one loop, or of all loops (infinity when endless).
    float duration(bool includeLoops = false) const;
    int completedLoops() const;
    int id() const;

    explicit operator bool() const { return isActive(); }
    const TweenRef& ref() const { return ref_; }

protected:
    TweenControls() = default;
    explicit TweenControls(TweenRef ref) : ref_(ref) {}
    Self self() const { return Self(ref_); }

    TweenRef ref_;
};

/// A handle to any tween or sequence.
class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    Tween(const Sequence& sequence);  // NOLINT: every sequence is a tween
    explicit Tween(TweenRef ref) : TweenControls(ref) {}

    /// The end value given is added to the start value read when the tween starts
    /// (value tweens only; a from-tween ignores it).
    Tween setRelative(bool relative = true) const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.ref_.manager == b.ref_.manager && a.ref_.serial == b.ref_.serial;
    }
};

/// A handle to a sequence: a timeline of tweens, waits and callbacks, built before it
/// starts. Tweens put into it are owned by it and no longer update on their own.
class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(TweenRef ref) : TweenControls(ref) {}

    /// Adds the tween at the current end of the timeline.
    Sequence append(const Tween& tween) const;
    /// Adds the tween at the same time as the tween added last (append, join, insert or prepend).
    Sequence join(const Tween& tween) const;
    /// Adds the tween at this many seconds from the start of the timeline.
    Sequence insert(float atSeconds, const Tween& tween) const;
    /// Adds the tween at the start, pushing everything else later by its length.
    Sequence prepend(const Tween& tween) const;
    /// Adds a wait at the end.
    Sequence appendInterval(float seconds) const;
    /// Adds a wait at the start, pushing everything else later.
    Sequence prependInterval(float seconds) const;
    /// Adds a callback at the current end of the timeline.
    Sequence appendCallback(std::function<void()> fn) const;
    /// Adds a callback at this many seconds from the start (the timeline grows to reach it).
    Sequence insertCallback(float atSeconds, std::function<void()> fn) const;
};

inline Tween::Tween(const Sequence& sequence) : TweenControls(sequence.ref()) {}

extern template class TweenControls<Tween>;
extern template class TweenControls<Sequence>;

}  // namespace engine
