/*
 * Runs coroutines from one shared list that tick walks in start order. start runs a routine up to
 * its first wait; the wait's awaiter writes the condition into the coroutine's promise, and later
 * ticks test it there and resume the routine once it holds. Stopping only sets a flag; collect
 * destroys flagged frames when no walk or first run is under way. An awaited routine is not in the
 * list: its parent's promise holds it, and step reaches it through the parent.
 */
#include "engine/core/Routine.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {

struct Running {
    uint64_t id;
    Routine::Handle handle;
    Handle<Component> owner;
    // Tells a routine whose owner has gone, which tick stops, from one started without an owner;
    // the owner handle is empty in both cases.
    bool owned;
    bool survivesDeactivation;
    std::string name;
    bool stopped = false;
};

struct State {
    std::vector<std::unique_ptr<Running>> list;
    uint64_t nextId = 1;
    // start raises it too, around a first run, and the two nest: a routine started from a ticking
    // one takes it from 1 to 2 and back, so collect still waits for the tick to end.
    int depth = 0;  // > 0 while tick walks the list
};

State& state() {
    static State s;
    return s;
}

// Resumes h and reports a failure; true when the routine has finished.
bool resume(Routine::Handle h, const std::string& where) {
    h.resume();
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            log::error("Exception in routine" + where + ": " + e.what());
        } catch (...) {
            log::error("Exception in routine" + where);
        }
        return true;
    }
    return h.done();
}

bool ready(Routine::promise_type& p, bool endOfFrame) {
    switch (p.kind) {
        case WaitKind::None:
            return !endOfFrame;
        case WaitKind::NextFrame:
            // A wait begun in frame 10 records 10, so it ends in frame 11 even if tick runs again
            // within frame 10.
            return !endOfFrame && Time::frameCount > p.frame;
        case WaitKind::EndOfFrame:
            return endOfFrame;
        case WaitKind::Scaled:
            return !endOfFrame && Time::time >= p.until;
        case WaitKind::Realtime:
            return !endOfFrame && Time::realtimeSinceStartup >= p.until;
        case WaitKind::Until:
            return !endOfFrame && (!p.predicate || p.predicate());
        case WaitKind::Child:
            return false;
    }
    return false;
}

// Steps a routine (and its innermost child first); true when it has finished.
bool step(Routine::Handle h, bool endOfFrame, const std::string& where) {
    auto& p = h.promise();
    if (p.kind == WaitKind::Child) {
        if (p.child && !p.child.done()) {
            // The tick that finishes the child goes on to resume the parent, so nesting costs no
            // extra frame.
            if (!step(p.child, endOfFrame, where)) return false;
        }
        if (p.child) {
            p.child.destroy();
            p.child = nullptr;
        }
        p.kind = WaitKind::None;
        return resume(h, where);
    }
    // A throwing `until` predicate ends its routine like an exception inside it would.
    try {
        if (!ready(p, endOfFrame)) return false;
    } catch (const std::exception& e) {
        log::error("Exception in the wait condition of routine" + where + ": " + e.what());
        return true;
    } catch (...) {
        log::error("Exception in the wait condition of routine" + where + ": unknown exception");
        return true;
    }
    // Cleared before resuming, because the next co_await writes its own kind during the resume;
    // clearing it afterwards would wipe that wait.
    p.kind = WaitKind::None;
    return resume(h, where);
}

std::string describe(const Running& r) {
    std::string s;
    if (Component* c = r.owner.get()) s = " of '" + c->gameObject().name() + "'";
    if (!r.name.empty()) s += " (" + r.name + ")";
    return s;
}

void collect() {
    // A routine may stop itself or others while it runs, and destroying a coroutine that is not
    // suspended is undefined behaviour, so frames are freed only at depth 0.
    if (state().depth > 0) return;
    auto& list = state().list;
    std::erase_if(list, [](const std::unique_ptr<Running>& r) {
        if (!r->stopped) return false;
        if (r->handle) r->handle.destroy();
        return true;
    });
}

}  // namespace

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    // The child runs at once up to its first wait, like a freshly started routine.
    child.resume();
    if (child.done()) {
        if (child.promise().error) parent.promise().error = child.promise().error;
        child.destroy();
        child = nullptr;
        return false;
    }
    parent.promise().kind = WaitKind::Child;
    // The parent's promise now owns the child; if the parent is stopped midway, destroying its
    // frame destroys the child too.
    parent.promise().child = child;
    return true;
}

bool WaitAwaiter::await_ready() const noexcept { return false; }

void WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.kind = kind;
    p.frame = Time::frameCount;
    p.predicate = predicate;
    switch (kind) {
        case WaitKind::Scaled:
            // wait(0.5f) at time 2 stores 2.5, while waitUntilTime(12) stores 12 as given.
            p.until = absolute ? amount : Time::time + amount;
            break;
        case WaitKind::Realtime:
            p.until = Time::realtimeSinceStartup + amount;
            break;
        default:
            break;
    }
}

WaitAwaiter wait(float seconds) { return {WaitKind::Scaled, seconds, {}}; }
WaitAwaiter waitUntilTime(double time) { return {WaitKind::Scaled, time, {}, true}; }
WaitAwaiter waitRealtime(float seconds) { return {WaitKind::Realtime, seconds, {}}; }
WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
WaitAwaiter until(std::function<bool()> pred) { return {WaitKind::Until, 0, std::move(pred)}; }

bool RoutineHandle::running() const {
    for (auto& r : state().list)
        if (r->id == id_) return !r->stopped;
    return false;
}

namespace routines {

RoutineHandle start(Component* owner, Routine routine, bool survivesDeactivation, std::string name) {
    if (!routine.valid()) return {};
    auto r = std::make_unique<Running>();
    r->id = state().nextId++;
    r->handle = routine.release();
    r->owner = owner;
    r->owned = owner != nullptr;
    r->survivesDeactivation = survivesDeactivation;
    r->name = std::move(name);
    // The Running object stays put when a nested start makes the vector reallocate, and collect
    // leaves it alone while depth is raised.
    Running* raw = r.get();
    state().list.push_back(std::move(r));
    // Made before collect, which may free raw if the routine ended in its first run; the returned
    // handle then reports that it is not running.
    RoutineHandle handle(raw->id);
    ++state().depth;
    bool done = resume(raw->handle, describe(*raw));
    --state().depth;
    if (done) raw->stopped = true;
    collect();
    return handle;
}

void stop(const RoutineHandle& h) {
    for (auto& r : state().list)
        if (r->id == h.id()) r->stopped = true;
    collect();
}

void stopOwnedBy(const Component* owner, bool includingSurvivors) {
    // Testing owned keeps out routines started without an owner, whose empty handle would
    // otherwise match a null argument.
    for (auto& r : state().list)
        if (r->owned && r->owner.get() == owner && (includingSurvivors || !r->survivesDeactivation))
            r->stopped = true;
    collect();
}

void stopNamed(const Component* owner, const std::string& name) {
    for (auto& r : state().list)
        if (r->owned && r->owner.get() == owner && r->name == name) r->stopped = true;
    collect();
}

bool hasNamed(const Component* owner, const std::string& name) {
    // Stopped entries can stay in the list until collect gets to run, so they must not count as
    // present.
    for (auto& r : state().list)
        if (!r->stopped && r->owned && r->owner.get() == owner && r->name == name) return true;
    return false;
}

void tick(bool endOfFrame) {
    ++state().depth;
    // Index loop: routines started while we walk are appended and wait for their own turn.
    size_t count = state().list.size();
    for (size_t i = 0; i < count && i < state().list.size(); ++i) {
        Running* r = state().list[i].get();
        if (r->stopped) continue;
        if (r->owned && !r->owner) {
            r->stopped = true;
            continue;
        }
        if (step(r->handle, endOfFrame, describe(*r))) r->stopped = true;
    }
    --state().depth;
    collect();
}

int count() {
    int n = 0;
    for (auto& r : state().list)
        if (!r->stopped) ++n;
    return n;
}

void clear() {
    for (auto& r : state().list) r->stopped = true;
    collect();
}

}  // namespace routines
}  // namespace engine
