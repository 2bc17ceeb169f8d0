/*
 * Builds a sequence's timeline: items that hold a child tween or a callback at a time in seconds,
 * plus a total duration. The handle methods forward to the manager's add calls, which first ask
 * buildableSequence() whether the sequence may still change. A handle without a manager does
 * nothing and returns itself, so chains keep working. Items stay in the order added and are sorted
 * by time when the sequence starts.
 */
#include <algorithm>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/tween/TweenNode.hpp"

namespace engine {

TweenNode* TweenManager::buildableSequence(const TweenRef& ref) const {
    TweenNode* seq = resolve(ref);
    if (!seq) return nullptr;
    if (!seq->isSequence) {
        log::warning("tween: sequence steps can only be added to a sequence");
        return nullptr;
    }
    // The timeline is laid out once: a running sequence, or one already nested in another
    // (whose parent measured its length), keeps the steps it has.
    if (seq->started || seq->parent) {
        log::warning(
            "tween: steps must be added to a sequence before it starts or goes into another sequence");
        return nullptr;
    }
    return seq;
}

void TweenManager::addTween(const TweenRef& seqRef, const TweenRef& childRef, Place place, double at) {
    TweenNode* seq = buildableSequence(seqRef);
    if (!seq) return;
    TweenNode* child = resolve(childRef);
    if (!child) {
        log::warning("tween: cannot add a dead tween to a sequence");
        return;
    }
    // Together with the parent check on the sequence this keeps nesting a tree: once B is inside
    // A, A can no longer be added to B, because B already has a parent.
    if (child == seq || child->parent || child->started || child->elapsedDelay > 0) {
        log::warning(
            "tween: only a tween that has not started and belongs to no sequence can be added to one");
        return;
    }
    // An endless child has no finite length, so it must get a loop count before span() is measured
    // below.
    if (child->loops < 0) {
        log::warning("tween: an endless tween inside a sequence plays its loop once");
        child->loops = 1;
    }
    const double span = child->span();
    // With a duration of 2, appending a 1.5 s tween puts it at 2 and gives 3.5; joining a 3 s
    // tween then also starts it at 2 and gives 5.
    switch (place) {
        case Place::Append:
            at = seq->duration;
            break;
        case Place::Join:
            at = seq->lastInsertAt;
            break;
        case Place::Insert:
            at = std::max(0.0, at);
            break;
        case Place::Prepend:
            for (auto& item : seq->items) item.at += span;
            seq->duration += span;
            at = 0;
            break;
    }
    child->parent = seq;
    orderStale_ = true;
    child->paused = false;
    seq->items.push_back({at, child, {}, false});
    seq->lastInsertAt = at;
    seq->duration = std::max(seq->duration, at + span);
}

// lastInsertAt stays as it is, so a join after a callback still lines up with the last tween
// added.
void TweenManager::addCallback(const TweenRef& seqRef, std::function<void()> fn, double at, bool atEnd) {
    TweenNode* seq = buildableSequence(seqRef);
    if (!seq) return;
    at = atEnd ? seq->duration : std::max(0.0, at);
    seq->items.push_back({at, nullptr, std::move(fn), false});
    seq->duration = std::max(seq->duration, at);
}

// A wait is not stored as an item, it just lengthens the duration. At the start, lastInsertAt
// moves along with the items, so a later join still meets the same tween.
void TweenManager::addInterval(const TweenRef& seqRef, double seconds, bool atStart) {
    TweenNode* seq = buildableSequence(seqRef);
    if (!seq) return;
    seconds = std::max(0.0, seconds);
    if (atStart) {
        for (auto& item : seq->items) item.at += seconds;
        seq->lastInsertAt += seconds;
    }
    seq->duration += seconds;
}

Sequence Sequence::append(const Tween& tween) const {
    if (ref_.manager) ref_.manager->addTween(ref_, tween.ref(), TweenManager::Place::Append, 0);
    return *this;
}

Sequence Sequence::join(const Tween& tween) const {
    if (ref_.manager) ref_.manager->addTween(ref_, tween.ref(), TweenManager::Place::Join, 0);
    return *this;
}

Sequence Sequence::insert(float atSeconds, const Tween& tween) const {
    if (ref_.manager) ref_.manager->addTween(ref_, tween.ref(), TweenManager::Place::Insert, atSeconds);
    return *this;
}

Sequence Sequence::prepend(const Tween& tween) const {
    if (ref_.manager) ref_.manager->addTween(ref_, tween.ref(), TweenManager::Place::Prepend, 0);
    return *this;
}

Sequence Sequence::appendInterval(float seconds) const {
    if (ref_.manager) ref_.manager->addInterval(ref_, seconds, false);
    return *this;
}

Sequence Sequence::prependInterval(float seconds) const {
    if (ref_.manager) ref_.manager->addInterval(ref_, seconds, true);
    return *this;
}

Sequence Sequence::appendCallback(std::function<void()> fn) const {
    if (ref_.manager) ref_.manager->addCallback(ref_, std::move(fn), 0, true);
    return *this;
}

Sequence Sequence::insertCallback(float atSeconds, std::function<void()> fn) const {
    if (ref_.manager) ref_.manager->addCallback(ref_, std::move(fn), atSeconds, false);
    return *this;
}

}  // namespace engine
