/*
 * Owns the nodes behind tween handles and plays them once per frame. create() puts a node in a
 * slot with a fresh serial and lists it in order_; update() walks that list and calls advance(),
 * which runs delay, start and loops and hands each position to render(). Sequences pass it on to
 * their children, which come back through advance() or setTime(). Callbacks may kill, jump or
 * build tweens, so code that runs them holds a Busy, which delays freeing, and compares a node's
 * epoch afterwards to see whether it must stop.
 */
#include "engine/tween/TweenManager.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/tween/TweenNode.hpp"

namespace engine {
namespace {

// Time positions accumulate frame deltas, so "reached" allows a hair of rounding:
// a callback at 1.5 s still fires on the frame whose sum comes to 1.4999999.
constexpr double kTimeEpsilon = 1e-5;
// Below any real frame number, so a tween stamped with it, before the first frame or after a
// reset, can move in the very next update.
constexpr int kNoFrame = std::numeric_limits<int>::min();

}  // namespace

// Scopes nest: a kill made by a callback inside update() takes the count from 1 to 2 and back to
// 1, so nothing is freed until update() itself ends.
TweenManager::Busy::Busy(TweenManager& m) : manager(m) { ++manager.busy_; }

TweenManager::Busy::~Busy() {
    if (--manager.busy_ == 0) manager.flush();
}

TweenManager::TweenManager() : frame_(kNoFrame) {}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::global() {
    static TweenManager manager;
    return manager;
}

// Silent: no on-kill or on-complete fires. Children are reached too, because the walk covers the
// slots and not the order list. Raising the epoch stops an advance already on the stack.
void TweenManager::reset() {
    for (auto& node : nodes_) {
        if (node && !node->killed) {
            node->killed = true;
            ++node->epoch;
            graveyard_.push_back(node->slot);
        }
    }
    order_.clear();
    frame_ = kNoFrame;
    explicitFrames_ = false;
    if (busy_ == 0) flush();
}

void TweenManager::beginFrame(int frame) {
    frame_ = frame;
    explicitFrames_ = true;
}

void TweenManager::update(int frame, float scaledDelta, float unscaledDelta) {
    Busy busy(*this);
    frame_ = frame;
    // Tweens built by callbacks during this loop land past `count` and wait for the next frame.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count && i < order_.size(); ++i) {
        TweenNode* node = lookup(order_[i]);
        if (!node || node->killed || node->parent) continue;
        // Checked before the paused and complete tests, so a paused tween whose link has gone is
        // removed as well. A link that throws counts as gone.
        if (node->link) {
            bool alive = false;
            try {
                alive = node->link();
            } catch (const std::exception& e) {
                log::error(std::string("tween link exception: ") + e.what());
            } catch (...) {
                log::error("tween link exception");
            }
            if (!alive) {
                if (!node->killed) killNode(*node, true);
                continue;
            }
            // The link function may itself have killed the tween and still returned true.
            if (node->killed) continue;
        }
        if (node->paused || node->complete || node->bornFrame >= frame) continue;
        double dt =
            static_cast<double>(node->ignoreTimeScale ? unscaledDelta : scaledDelta) * node->timeScale;
        advance(*node, std::max(0.0, dt));
        finishTopLevel(*node);
    }
    compact();
    // Without beginFrame(), update(7) leaves 8 here: a tween built before update(8) gets bornFrame
    // 8, is skipped then and first moves in update(9). With it, beginFrame(8) does the stamping
    // and the result is the same.
    frame_ = explicitFrames_ ? frame : frame + 1;
}

// ---- building ----

TweenNode* TweenManager::resolve(const TweenRef& ref) const {
    // The serial check rejects handles to a reused slot: after slot 3 passes from serial 10 to
    // serial 25, a handle holding 3 and 10 finds nothing.
    if (ref.manager != this || ref.slot >= nodes_.size()) return nullptr;
    TweenNode* node = nodes_[ref.slot].get();
    if (!node || node->serial != ref.serial || node->killed) return nullptr;
    return node;
}

TweenNode* TweenManager::lookup(Entry entry) const {
    if (entry.slot >= nodes_.size()) return nullptr;
    TweenNode* node = nodes_[entry.slot].get();
    return node && node->serial == entry.serial ? node : nullptr;
}

// The returned reference stays good while callbacks build more tweens: nodes_ may grow, but each
// node lives in its own allocation.
TweenNode& TweenManager::create(bool isSequence) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(nodes_.size());
        nodes_.emplace_back();
    }
    auto node = std::make_unique<TweenNode>();
    node->serial = nextSerial_++;
    node->slot = slot;
    node->isSequence = isSequence;
    node->ease = isSequence ? kDefaultSequenceEase : kDefaultEase;
    node->bornFrame = frame_;
    nodes_[slot] = std::move(node);
    order_.push_back({slot, nodes_[slot]->serial});
    return *nodes_[slot];
}

TweenRef TweenManager::refOf(const TweenNode& node) { return {this, node.slot, node.serial}; }

template <class T>
Tween TweenManager::makeTween(std::function<T()> get, std::function<void(T)> set, T value, float duration,
                              bool isFrom) {
    if (!get || !set) {
        log::warning("tween: a value tween needs both a getter and a setter");
        return {};
    }
    TweenNode& node = create(false);
    node.duration = std::max(0.0f, duration);
    auto typed = std::make_unique<TypedTweenValue<T>>(std::move(get), std::move(set), value);
    // A from-tween calls the getter now, and the flag stops start() from reading again. The getter
    // is user code that may kill tweens, this one included, so the from() overloads hold a Busy.
    if (isFrom) {
        node.valueCaptured = true;
        try {
            typed->captureFrom();
        } catch (const std::exception& e) {
            log::error(std::string("tween getter exception: ") + e.what());
        } catch (...) {
            log::error("tween getter exception");
        }
    }
    node.value = std::move(typed);
    return Tween(refOf(node));
}

Tween TweenManager::to(std::function<float()> get, std::function<void(float)> set, float end,
                       float duration) {
    return makeTween<float>(std::move(get), std::move(set), end, duration, false);
}
Tween TweenManager::to(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
    return makeTween<Vec2>(std::move(get), std::move(set), end, duration, false);
}
Tween TweenManager::to(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
    return makeTween<Vec3>(std::move(get), std::move(set), end, duration, false);
}
Tween TweenManager::to(std::function<Color()> get, std::function<void(Color)> set, Color end,
                       float duration) {
    return makeTween<Color>(std::move(get), std::move(set), end, duration, false);
}
Tween TweenManager::from(std::function<float()> get, std::function<void(float)> set, float start,
                         float duration) {
    Busy busy(*this);
    return makeTween<float>(std::move(get), std::move(set), start, duration, true);
}
Tween TweenManager::from(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 start,
                         float duration) {
    Busy busy(*this);
    return makeTween<Vec2>(std::move(get), std::move(set), start, duration, true);
}
Tween TweenManager::from(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 start,
                         float duration) {
    Busy busy(*this);
    return makeTween<Vec3>(std::move(get), std::move(set), start, duration, true);
}
Tween TweenManager::from(std::function<Color()> get, std::function<void(Color)> set, Color start,
                         float duration) {
    Busy busy(*this);
    return makeTween<Color>(std::move(get), std::move(set), start, duration, true);
}

Sequence TweenManager::sequence() { return Sequence(refOf(create(true))); }

// The wait makes the timeline delaySeconds long and the callback sits at its end. A negative delay
// becomes 0.
Sequence TweenManager::delayedCall(float delaySeconds, std::function<void()> fn, bool ignoreTimeScale) {
    return sequence().appendInterval(delaySeconds).appendCallback(std::move(fn)).setUpdate(ignoreTimeScale);
}

// ---- playing ----

bool TweenManager::fire(TweenNode& node, std::function<void()> TweenNode::*callback) {
    if (!(node.*callback)) return true;
    // Moved out while it runs, so the callback may replace itself (or its tween may die)
    // without destroying the function that is executing.
    std::function<void()> fn = std::move(node.*callback);
    // A false result tells the caller to stop: the callback killed the node, or a jump or
    // completion raised the epoch and already left the node in its new state.
    const std::uint32_t epoch = node.epoch;
    invoke(fn);
    if (!(node.*callback)) node.*callback = std::move(fn);
    return !node.killed && node.epoch == epoch;
}

void TweenManager::invoke(const std::function<void()>& fn) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        log::error(std::string("tween callback exception: ") + e.what());
    } catch (...) {
        log::error("tween callback exception");
    }
}

// Runs once per tween. started goes up before any user code, so on-start can no longer add steps,
// and valueCaptured goes up before the getter, so one that throws is not asked again.
void TweenManager::start(TweenNode& node, bool fireStart) {
    node.started = true;
    if (node.isSequence) {
        // The player stops at the first item that is too late, which needs time order; the stable
        // sort keeps steps at the same time in the order added.
        std::stable_sort(node.items.begin(), node.items.end(),
                         [](const SequenceItem& a, const SequenceItem& b) { return a.at < b.at; });
    } else if (node.value && !node.valueCaptured) {
        node.valueCaptured = true;
        try {
            node.value->capture(node.relative);
        } catch (const std::exception& e) {
            log::error(std::string("tween getter exception: ") + e.what());
        } catch (...) {
            log::error("tween getter exception");
        }
    }
    if (fireStart) fire(node, &TweenNode::onStart);
}

// Moves a node forward, firing what it passes. User code may kill or jump the node on the way; pos
// and dt are then out of date, so the function returns.
void TweenManager::advance(TweenNode& node, double dt) {
    if (node.complete || node.killed) return;
    const std::uint32_t epoch = node.epoch;
    auto interrupted = [&] { return node.killed || node.epoch != epoch; };

    if (node.elapsedDelay < node.delay) {
        const double need = node.delay - node.elapsedDelay;
        if (dt + kTimeEpsilon < need) {
            node.elapsedDelay += dt;
            return;
        }
        // Time beyond the delay goes into the first loop: with 0.1 s left to wait and a dt of
        // 0.25, 0.15 is played.
        dt = std::max(0.0, dt - need);
        node.elapsedDelay = node.delay;
    }
    if (!node.started) {
        start(node, true);
        if (interrupted()) return;
    }

    // One big step can cross several loops. With d = 1, loopPos 0.75 and dt 1.5, pos is 2.25: two
    // loops end, leaving 1.25 and then 0.25, which is rendered in the third.
    const double d = node.duration;
    double pos = node.loopPos + dt;
    for (;;) {
        if (d > 0 && pos + kTimeEpsilon < d) {
            node.loopPos = pos;
            render(node, true);
            if (interrupted()) return;
            fire(node, &TweenNode::onUpdate);
            return;
        }
        // A loop that ends is rendered at exactly d, so end values are hit whatever the step. This
        // comes before the count goes up, because render() takes the yoyo direction from
        // completedLoops.
        node.loopPos = d;
        render(node, true);
        if (interrupted()) return;
        if (!fire(node, &TweenNode::onUpdate)) return;

        ++node.completedLoops;
        const bool last = node.loops >= 0 && node.completedLoops >= node.loops;
        if (last) {
            node.complete = true;
        } else {
            node.loopPos = 0;
        }
        if (!fire(node, &TweenNode::onStepComplete)) return;
        if (last) {
            fire(node, &TweenNode::onComplete);
            return;
        }
        pos = d > 0 ? std::max(0.0, pos - d) : 0.0;
        // Puts a sequence's children back and re-arms its callbacks. Yoyo needs none of this: the
        // next loop starts where this one ended.
        if (node.loopType == LoopType::Restart) rewind(node);
        // A zero-length endless loop would never leave this loop: one pass per update.
        if (d <= 0 && node.loops < 0) return;
    }
}

void TweenManager::render(TweenNode& node, bool fireCallbacks) {
    const double d = node.duration;
    // In the second yoyo loop of a 2 s tween, loopPos 0.5 is rendered at 1.5. Mirroring before the
    // ease retraces the same curve backwards.
    const bool backward = node.loopType == LoopType::Yoyo && node.completedLoops % 2 == 1;
    const double p = backward ? d - node.loopPos : node.loopPos;
    if (node.isSequence) {
        renderSequence(node, p, fireCallbacks);
    } else if (node.value) {
        applyValue(node,
                   d > 0 ? evaluateEase(node.ease, static_cast<float>(p / d)) : (backward ? 0.0f : 1.0f));
    }
}

void TweenManager::applyValue(TweenNode& node, float progress) {
    if (!node.value) return;
    try {
        node.value->apply(progress);
    } catch (const std::exception& e) {
        log::error(std::string("tween setter exception: ") + e.what());
    } catch (...) {
        log::error("tween setter exception");
    }
}

void TweenManager::renderSequence(TweenNode& seq, double position, bool fireCallbacks) {
    const double d = seq.duration;
    // The ease bends the playhead of the whole timeline: at 2 of 4 s, an eased value of 0.25 gives
    // 1. Curves that overshoot are held within 0 and d.
    double timeline = position;
    if (d > 0 && seq.ease != Ease::Linear) {
        timeline = std::clamp(
            static_cast<double>(evaluateEase(seq.ease, static_cast<float>(position / d))) * d, 0.0, d);
    }
    if (timeline >= seq.timeline) {
        moveChildrenForward(seq, timeline, fireCallbacks);
        return;
    }
    // Backwards (a yoyo loop, a rewind or a jump back): children in reverse order, no
    // callbacks; callbacks now ahead of the playhead may fire again on the next pass.
    const std::uint32_t epoch = seq.epoch;
    // Reverse order lets the earlier child write last: with one child taking x from 0 to 5 and the
    // next from 5 to 10, a rewind sets 5 and then 0.
    for (auto it = seq.items.rbegin(); it != seq.items.rend(); ++it) {
        if (!it->child) {
            if (it->at > timeline + kTimeEpsilon || timeline <= 0) it->fired = false;
            continue;
        }
        TweenNode& child = *it->child;
        // Skips children the old playhead had not reached and those that end before the new one.
        // Going from 3 to 1, a child at 4 and one covering 0 to 0.5 stay untouched.
        if (it->at > seq.timeline + kTimeEpsilon || it->at + child.span() < timeline) continue;
        setTime(child, std::clamp(timeline - it->at, 0.0, child.span()));
        if (seq.killed || seq.epoch != epoch) return;
    }
    seq.timeline = timeline;
}

void TweenManager::moveChildrenForward(TweenNode& seq, double timeline, bool fireCallbacks) {
    const std::uint32_t epoch = seq.epoch;
    auto interrupted = [&] { return seq.killed || seq.epoch != epoch; };
    // Brings every child before item `end` (in timeline order) that has begun by time t
    // to where it is at t.
    auto moveTo = [&](double t, std::size_t end) {
        // Stops at the first late item, as items are sorted. Finished children are passed over, so
        // they do not write their end value again over a later child's.
        for (std::size_t i = 0; i < end; ++i) {
            SequenceItem& item = seq.items[i];
            if (!item.child) continue;
            if (item.at > t + kTimeEpsilon) break;
            TweenNode& child = *item.child;
            const double span = child.span();
            const double local = std::clamp(t - item.at, 0.0, span);
            if (child.complete && local >= span) continue;
            seekChild(child, local);
            if (interrupted()) return false;
        }
        return true;
    };
    // Callbacks passed in one big step still fire one by one in timeline order, each with
    // the children before it already where they are at its time.
    for (std::size_t i = 0; i < seq.items.size(); ++i) {
        SequenceItem& item = seq.items[i];
        if (item.child || item.fired) continue;
        if (item.at > timeline + kTimeEpsilon) break;
        const double at = std::min(item.at, timeline);
        if (!moveTo(at, i)) return;
        // The playhead is stored before the callback runs, so a jump made inside it is measured
        // from here. Marking the item fired even on a silent pass keeps it from firing late.
        seq.timeline = std::max(seq.timeline, at);
        item.fired = true;
        if (fireCallbacks) {
            invoke(item.callback);
            if (interrupted()) return;
        }
    }
    if (!moveTo(timeline, seq.items.size())) return;
    seq.timeline = timeline;
}

void TweenManager::seekChild(TweenNode& child, double time) {
    const double current = child.totalTime();
    if (time < current) {
        setTime(child, time);
    } else if (time > current || !child.started || (child.duration <= 0 && !child.complete)) {
        // A zero-length child sits at its own time until it is advanced once, which completes it.
        advance(child, time - current);
    }
}

// Places a node without firing its own callbacks. complete is cleared even at the very end, so a
// later advance can finish it.
void TweenManager::setTime(TweenNode& node, double time) {
    time = std::clamp(time, 0.0, node.span());
    node.complete = false;
    if (time <= node.delay) {
        // Not begun: the start of the first loop, also for a zero-length tween.
        node.elapsedDelay = time;
        node.completedLoops = 0;
        node.loopPos = 0;
        if (!node.started) return;
        if (node.isSequence) {
            renderSequence(node, 0, false);
        } else {
            applyValue(node, 0.0f);
        }
        return;
    }
    node.elapsedDelay = node.delay;
    if (!node.started) start(node, false);
    // Here time > delay, so the tween has a length.
    const double d = node.duration;
    const double played = time - node.delay;
    // With d = 2, 5 s played is loop 2 at 1. With 2 loops, 4 s would be loop 2 at 0, so it is
    // turned into loop 1 at 2, the end of the last loop.
    int loop = static_cast<int>(std::floor(played / d));
    double pos = played - loop * d;
    if (node.loops >= 0 && loop >= node.loops) {
        loop = node.loops - 1;
        pos = d;
    }
    node.completedLoops = loop;
    node.loopPos = pos;
    render(node, false);
}

void TweenManager::rewind(TweenNode& node) {
    if (!node.isSequence) return;
    renderSequence(node, 0, false);
}

// Makes advances already on the stack for this node and its children return; otherwise they would
// carry on from their old position over the new one.
void TweenManager::interrupt(TweenNode& node) {
    ++node.epoch;
    for (auto& item : node.items) {
        if (item.child) interrupt(*item.child);
    }
}

void TweenManager::completeNode(TweenNode& node) {
    if (node.complete || node.killed) return;
    interrupt(node);
    // An endless tween completes at the end of the loop it is in, and stays finite afterwards if
    // it is kept.
    if (node.loops < 0) node.loops = node.completedLoops + 1;
    // Past the end on purpose: advance stops at the last loop, whatever rounding left over.
    advance(node, node.span() - node.totalTime() + 1.0);
}

// killed goes up first, so a kill from inside on-kill returns at once, and a killed sequence no
// longer resolves, so its items cannot change while its children are killed.
void TweenManager::killNode(TweenNode& node, bool fireKill) {
    if (node.killed) return;
    node.killed = true;
    ++node.epoch;
    graveyard_.push_back(node.slot);
    orderStale_ = true;
    if (fireKill) {
        std::function<void()> fn = std::move(node.onKill);
        invoke(fn);
    }
    for (auto& item : node.items) {
        if (item.child) killNode(*item.child, fireKill);
    }
}

void TweenManager::finishTopLevel(TweenNode& node) {
    if (!node.killed && node.complete && node.autoKill && !node.parent) killNode(node, true);
}

// The delay is treated as over. With a delay of 1 and two loops of 2 s, asking for 3 gives target
// 4, and asking for 10 gives 5, the end.
void TweenManager::gotoTime(TweenNode& node, double seconds, bool andPlay) {
    interrupt(node);
    const std::uint32_t epoch = node.epoch;
    node.elapsedDelay = node.delay;
    if (!node.started) {
        start(node, true);
        if (node.killed || node.epoch != epoch) return;
    }
    const double target = std::min(node.delay + std::max(0.0, seconds), node.span());
    const double current = node.totalTime();
    if (target >= current) {
        if (node.complete && target >= node.span()) {
            // Already at the end.
        } else {
            node.complete = false;
            advance(node, target - current);
        }
    } else {
        setTime(node, target);
    }
    if (node.killed) return;
    node.paused = !andPlay;
    finishTopLevel(node);
}

// Counts a sequence as one and leaves its children to killNode(). Entries are looked up afresh by
// index because callbacks may grow or empty order_.
template <class Pred>
int TweenManager::killWhere(Pred pred, bool complete) {
    Busy busy(*this);
    // Tweens built by the callbacks of this call survive it.
    const std::size_t count = order_.size();
    int killed = 0;
    for (std::size_t i = 0; i < count && i < order_.size(); ++i) {
        TweenNode* node = lookup(order_[i]);
        if (!node || node->killed || node->parent || !pred(*node)) continue;
        ++killed;
        if (complete) completeNode(*node);
        killNode(*node, true);
    }
    return killed;
}

int TweenManager::killAll(bool complete) {
    return killWhere([](const TweenNode&) { return true; }, complete);
}

int TweenManager::killById(int id, bool complete) {
    // Otherwise every tween without an id would match.
    if (id == kNoTweenId) return 0;
    return killWhere([id](const TweenNode& n) { return n.id == id; }, complete);
}

int TweenManager::killTarget(const void* target, bool complete) {
    if (!target) return 0;
    return killWhere([target](const TweenNode& n) { return n.target == target; }, complete);
}

// Runs no user code, so it walks order_ directly and needs no Busy. Children are passed over, as
// they stand still with their sequence.
int TweenManager::pauseAll() {
    int changed = 0;
    for (Entry entry : order_) {
        TweenNode* node = lookup(entry);
        if (!node || node->killed || node->parent || node->paused || node->complete) continue;
        node->paused = true;
        ++changed;
    }
    return changed;
}

// Resumes all paused top-level tweens, including those paused one by one before pauseAll().
int TweenManager::playAll() {
    int changed = 0;
    for (Entry entry : order_) {
        TweenNode* node = lookup(entry);
        if (!node || node->killed || node->parent || !node->paused) continue;
        node->paused = false;
        ++changed;
    }
    return changed;
}

// Tweens still in their delay count as playing. The cast is needed because a handle carries a
// non-const manager for later calls.
std::vector<Tween> TweenManager::playing() const {
    std::vector<Tween> out;
    for (Entry entry : order_) {
        TweenNode* node = lookup(entry);
        if (node && !node->killed && !node->parent && !node->paused && !node->complete)
            out.emplace_back(TweenRef{const_cast<TweenManager*>(this), node->slot, node->serial});
    }
    return out;
}

std::vector<Tween> TweenManager::paused() const {
    std::vector<Tween> out;
    for (Entry entry : order_) {
        TweenNode* node = lookup(entry);
        if (node && !node->killed && !node->parent && node->paused)
            out.emplace_back(TweenRef{const_cast<TweenManager*>(this), node->slot, node->serial});
    }
    return out;
}

// Includes paused tweens and complete ones that are kept alive.
int TweenManager::count() const {
    int n = 0;
    for (Entry entry : order_) {
        TweenNode* node = lookup(entry);
        if (node && !node->killed && !node->parent) ++n;
    }
    return n;
}

int TweenManager::playingCount() const {
    int n = 0;
    for (Entry entry : order_) {
        TweenNode* node = lookup(entry);
        if (node && !node->killed && !node->parent && !node->paused && !node->complete) ++n;
    }
    return n;
}

// Children leave the list as well, since their sequence moves them. The rest keep their creation
// order, which is the order they update in.
void TweenManager::compact() {
    if (!orderStale_) return;
    orderStale_ = false;
    std::erase_if(order_, [this](Entry entry) {
        TweenNode* node = lookup(entry);
        return !node || node->killed || node->parent;
    });
}

// Called only when no Busy is open. create() may reuse the freed slots at once; old handles then
// fail on the serial.
void TweenManager::flush() {
    if (graveyard_.empty()) return;
    // Destroyed after the slots are free, in case a captured object's destructor builds a tween.
    std::vector<std::unique_ptr<TweenNode>> dead;
    dead.reserve(graveyard_.size());
    for (std::uint32_t slot : graveyard_) {
        if (slot < nodes_.size() && nodes_[slot] && nodes_[slot]->killed) {
            dead.push_back(std::move(nodes_[slot]));
            freeSlots_.push_back(slot);
        }
    }
    graveyard_.clear();
    dead.clear();
}

// ---- the global manager ----

namespace tween {

// These functions forward to the one manager that installTweens() drives; the function objects are
// moved on, not copied.
Tween to(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return TweenManager::global().to(std::move(get), std::move(set), end, duration);
}
Tween to(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
    return TweenManager::global().to(std::move(get), std::move(set), end, duration);
}
Tween to(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
    return TweenManager::global().to(std::move(get), std::move(set), end, duration);
}
Tween to(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return TweenManager::global().to(std::move(get), std::move(set), end, duration);
}
Tween from(std::function<float()> get, std::function<void(float)> set, float start, float duration) {
    return TweenManager::global().from(std::move(get), std::move(set), start, duration);
}
Tween from(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 start, float duration) {
    return TweenManager::global().from(std::move(get), std::move(set), start, duration);
}
Tween from(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 start, float duration) {
    return TweenManager::global().from(std::move(get), std::move(set), start, duration);
}
Tween from(std::function<Color()> get, std::function<void(Color)> set, Color start, float duration) {
    return TweenManager::global().from(std::move(get), std::move(set), start, duration);
}
Sequence sequence() { return TweenManager::global().sequence(); }
Sequence delayedCall(float delaySeconds, std::function<void()> fn, bool ignoreTimeScale) {
    return TweenManager::global().delayedCall(delaySeconds, std::move(fn), ignoreTimeScale);
}
int killAll(bool complete) { return TweenManager::global().killAll(complete); }
int killById(int id, bool complete) { return TweenManager::global().killById(id, complete); }
int killTarget(const void* target, bool complete) {
    return TweenManager::global().killTarget(target, complete);
}
int pauseAll() { return TweenManager::global().pauseAll(); }
int playAll() { return TweenManager::global().playAll(); }
std::vector<Tween> playing() { return TweenManager::global().playing(); }
std::vector<Tween> paused() { return TweenManager::global().paused(); }
int count() { return TweenManager::global().count(); }

}  // namespace tween
}  // namespace engine
