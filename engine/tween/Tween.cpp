/*
 * Carries the calls shared by tween and sequence handles to the node they name. The node is looked
 * up through the manager on each call, so a dead or empty handle changes nothing and reads back a
 * neutral value. Plain settings are written straight into the node; delay and loops pass
 * structureLocked() first, because a parent's timeline depends on them. Calls that steer playback
 * pass controlledByParent(), and those that can run user callbacks hold a Busy so that the node
 * outlives them.
 */
#include "engine/tween/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/tween/TweenNode.hpp"

namespace engine {
namespace {

// Structure is fixed once a tween runs or belongs to a sequence, whose timeline was laid
// out with the child's length at the time it was added.
bool structureLocked(const TweenNode& node, const char* what) {
    if (node.parent || node.started) {
        log::warning(std::string("tween: ") + what +
                     " must be set before the tween starts or goes into a sequence");
        return true;
    }
    return false;
}

// Children are moved by their sequence's playhead, so pausing, killing or jumping one alone would
// put it out of step with the timeline.
bool controlledByParent(const TweenNode& node, const char* what) {
    if (node.parent) {
        log::warning(std::string("tween: ") + what +
                     " ignored: a tween inside a sequence follows its sequence");
        return true;
    }
    return false;
}

}  // namespace

// Not locked by a start: the next render uses the new curve at the current position, so a running
// tween's value may jump.
template <class Self>
Self TweenControls<Self>::setEase(Ease ease) const {
    if (TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr) n->ease = ease;
    return self();
}

// Still allowed while an earlier delay is running, since started is set only once the delay is
// over. Negative values become 0.
template <class Self>
Self TweenControls<Self>::setDelay(float seconds) const {
    TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr;
    if (n && !structureLocked(*n, "a delay")) n->delay = std::max(0.0f, seconds);
    return self();
}

// -5 becomes -1 (endless) and 0 becomes 1, so a loop count of 0 is never stored here.
template <class Self>
Self TweenControls<Self>::setLoops(int loops, LoopType type) const {
    TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr;
    if (n && !structureLocked(*n, "loops")) {
        n->loops = loops < 0 ? -1 : std::max(1, loops);
        n->loopType = type;
    }
    return self();
}

template <class Self>
Self TweenControls<Self>::setUpdate(bool ignoreTimeScale) const {
    if (TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr)
        n->ignoreTimeScale = ignoreTimeScale;
    return self();
}

template <class Self>
Self TweenControls<Self>::setId(int id) const {
    if (TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr) n->id = id;
    return self();
}

template <class Self>
Self TweenControls<Self>::setTarget(const void* target) const {
    if (TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr) n->target = target;
    return self();
}

template <class Self>
Self TweenControls<Self>::setLink(std::function<bool()> isAlive) const {
    if (TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr) n->link = std::move(isAlive);
    return self();
}

// Negative scales become 0, which holds the tween still without pausing it.
template <class Self>
Self TweenControls<Self>::setTimeScale(float scale) const {
    if (TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr)
        n->timeScale = std::max(0.0f, scale);
    return self();
}

template <class Self>
Self TweenControls<Self>::setAutoKill(bool autoKill) const {
    if (TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr) n->autoKill = autoKill;
    return self();
}

template <class Self>
Self TweenControls<Self>::onStart(std::function<void()> fn) const {
    if (TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr) n->onStart = std::move(fn);
    return self();
}

// May be called from inside the callback itself: the running function was moved out, and the new
// one stays in its place.
template <class Self>
Self TweenControls<Self>::onUpdate(std::function<void()> fn) const {
    if (TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr) n->onUpdate = std::move(fn);
    return self();
}

template <class Self>
Self TweenControls<Self>::onStepComplete(std::function<void()> fn) const {
    if (TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr)
        n->onStepComplete = std::move(fn);
    return self();
}

template <class Self>
Self TweenControls<Self>::onComplete(std::function<void()> fn) const {
    if (TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr) n->onComplete = std::move(fn);
    return self();
}

template <class Self>
Self TweenControls<Self>::onKill(std::function<void()> fn) const {
    if (TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr) n->onKill = std::move(fn);
    return self();
}

// Completing can run callbacks that kill this same tween; killNode() then returns at once, and
// Busy keeps the node in memory until the end of this block.
template <class Self>
void TweenControls<Self>::kill(bool complete) const {
    TweenManager* m = ref_.manager;
    TweenNode* n = m ? m->resolve(ref_) : nullptr;
    if (!n || controlledByParent(*n, "kill")) return;
    TweenManager::Busy busy(*m);
    if (complete) m->completeNode(*n);
    m->killNode(*n, true);
}

// Auto-kill is left to finishTopLevel(), which does nothing if a callback sent the tween back,
// since it is then no longer complete.
template <class Self>
void TweenControls<Self>::complete() const {
    TweenManager* m = ref_.manager;
    TweenNode* n = m ? m->resolve(ref_) : nullptr;
    if (!n || controlledByParent(*n, "complete")) return;
    TweenManager::Busy busy(*m);
    m->completeNode(*n);
    m->finishTopLevel(*n);
}

template <class Self>
void TweenControls<Self>::pause() const {
    TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr;
    if (n && !controlledByParent(*n, "pause")) n->paused = true;
}

template <class Self>
void TweenControls<Self>::play() const {
    TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr;
    if (n && !controlledByParent(*n, "play")) n->paused = false;
}

template <class Self>
void TweenControls<Self>::togglePause() const {
    TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr;
    if (n && !controlledByParent(*n, "togglePause")) n->paused = !n->paused;
}

template <class Self>
void TweenControls<Self>::gotoTime(float seconds, bool andPlay) const {
    TweenManager* m = ref_.manager;
    TweenNode* n = m ? m->resolve(ref_) : nullptr;
    if (!n || controlledByParent(*n, "gotoTime")) return;
    TweenManager::Busy busy(*m);
    m->gotoTime(*n, seconds, andPlay);
}

template <class Self>
bool TweenControls<Self>::isActive() const {
    return ref_.manager && ref_.manager->resolve(ref_);
}

// A child cannot be paused by itself, so the answer comes from the root. A child also has to have
// started; a top-level tween counts from the moment it is built, even during its delay.
template <class Self>
bool TweenControls<Self>::isPlaying() const {
    const TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr;
    if (!n || n->complete) return false;
    const TweenNode* root = n;
    while (root->parent) root = root->parent;
    return !root->paused && !root->complete && (root == n || n->started);
}

template <class Self>
bool TweenControls<Self>::isPaused() const {
    const TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr;
    return n && n->paused;
}

template <class Self>
bool TweenControls<Self>::isComplete() const {
    const TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr;
    return n && n->complete;
}

template <class Self>
bool TweenControls<Self>::hasStarted() const {
    const TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr;
    return n && n->started;
}

// In a backward yoyo loop the position still counts up from 0, as the mirroring happens only when
// the loop is rendered.
template <class Self>
float TweenControls<Self>::elapsed(bool includeLoops) const {
    const TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr;
    if (!n) return 0.0f;
    if (!includeLoops) return static_cast<float>(n->complete ? n->duration : n->loopPos);
    return static_cast<float>(n->playedTime());
}

// The delay is left out: 2 s with 3 loops gives 6.
template <class Self>
float TweenControls<Self>::duration(bool includeLoops) const {
    const TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr;
    if (!n) return 0.0f;
    if (!includeLoops) return static_cast<float>(n->duration);
    if (n->loops < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(n->duration * n->loops);
}

template <class Self>
int TweenControls<Self>::completedLoops() const {
    const TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr;
    return n ? n->completedLoops : 0;
}

template <class Self>
int TweenControls<Self>::id() const {
    const TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr;
    return n ? n->id : kNoTweenId;
}

// The member templates are defined in this source file and the header declares these two as
// extern, so other files link against the copies made here.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

// Once the start value has been read the flag would come too late. A from-tween counts as read
// from the moment it is built, so the call leaves it alone.
Tween Tween::setRelative(bool relative) const {
    TweenNode* n = ref_.manager ? ref_.manager->resolve(ref_) : nullptr;
    if (n && !n->isSequence && !n->valueCaptured) n->relative = relative;
    return *this;
}

}  // namespace engine
