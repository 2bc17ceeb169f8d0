#include "engine/core/World.hpp"

#include <algorithm>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Log.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {

struct Entry {
    Component* component;
    uint32_t slot;
    uint32_t generation;
    int order;
    uint64_t serial;
};

struct PendingDestroy {
    uint32_t slot;
    uint32_t generation;
    float dueTime;  // scaled time; negative: the end of the frame it was asked in
};

bool before(const Entry& a, const Entry& b) {
    return a.order != b.order ? a.order < b.order : a.serial < b.serial;
}

// The per-frame hooks; most component types leave some of them to the empty base, and those
// components are not in that hook's walk.
enum Hook { kFixedUpdate, kUpdate, kLateUpdate, kHooks };
constexpr uint8_t kHookBit[kHooks] = {detail::kNoFixedUpdate, detail::kNoUpdate, detail::kNoLateUpdate};

// The live components of one concrete type, in update order: type look-ups walk only the
// types they ask for instead of every component in the loaded scenes.
struct TypeBucket {
    const std::type_info* type;
    std::vector<Entry> entries;
};

struct State {
    std::vector<Entry> entries;
    bool dirty = false;  // entries hold removed components to compact
    std::vector<PendingDestroy> destroys;
    // Buckets are never dropped, so a query may remember which of them hold its type.
    std::vector<TypeBucket> buckets;
    std::unordered_map<std::type_index, size_t> bucketOf;
    // What each hook walks, and the components not started yet, in the order of `entries`.
    std::vector<Entry> hooked[kHooks];
    std::vector<Entry> unstarted;
};

State& state() {
    static State s;
    return s;
}

bool alive(const Entry& e) {
    return e.component && detail::resolveEntity(e.slot, e.generation) == e.component;
}

// A copy of the live entries, so hooks may add and remove components while we walk.
std::vector<Entry> snapshot(const std::vector<Entry>& entries) {
    std::vector<Entry> out;
    out.reserve(entries.size());
    for (const Entry& e : entries)
        if (e.component) out.push_back(e);
    return out;
}

TypeBucket& bucketFor(const Component& c) {
    State& s = state();
    const std::type_info& type = typeid(c);
    auto [it, added] = s.bucketOf.try_emplace(std::type_index(type), s.buckets.size());
    if (added) s.buckets.push_back({&type, {}});
    return s.buckets[it->second];
}

template <class Fn>
void forEachRunnable(Hook hook, const char* name, Fn&& fn) {
    for (const Entry& e : snapshot(state().hooked[hook])) {
        if (!alive(e)) continue;
        Component& c = *e.component;
        if (!c.isActiveAndEnabled() || !c.hasStarted()) continue;
        World::guarded(c, name, [&] { fn(c); });
    }
}

// Inserts into a list sorted by (order, serial).
void insertEntry(std::vector<Entry>& entries, const Entry& e) {
    entries.insert(std::upper_bound(entries.begin(), entries.end(), e, before), e);
}

// Marks the entry of `c` in a list sorted by (order, serial) as removed; `search` looks through
// the whole list when the sorted place does not hold it.
bool clearEntry(std::vector<Entry>& entries, const Component& c, bool search) {
    Entry key{nullptr, 0, 0, c.executionOrder(), c.creationSerial()};
    auto it = std::lower_bound(entries.begin(), entries.end(), key, before);
    if ((it == entries.end() || it->component != &c) && search)
        it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.component == &c; });
    if (it == entries.end() || it->component != &c) return false;
    it->component = nullptr;
    return true;
}

}  // namespace

void World::add(Component& c) {
    Entry e{&c, c.entitySlot(), c.entityGeneration(), c.executionOrder(), c.creationSerial()};
    State& s = state();
    insertEntry(s.entries, e);
    insertEntry(bucketFor(c).entries, e);
    for (int h = 0; h < kHooks; ++h)
        if (!(c.emptyHooks_ & kHookBit[h])) insertEntry(s.hooked[h], e);
    if (!c.started_) insertEntry(s.unstarted, e);
}

void World::remove(Component& c) {
    // Entries are sorted by (order, serial): unloading a scene removes thousands at once.
    State& s = state();
    if (!clearEntry(s.entries, c, true)) return;
    clearEntry(bucketFor(c).entries, c, true);
    for (auto& list : s.hooked) clearEntry(list, c, false);
    clearEntry(s.unstarted, c, false);
    s.dirty = true;
}

void World::runPendingStarts() {
    State& s = state();
    bool any = false;
    for (const Entry& e : snapshot(s.unstarted)) {
        if (!alive(e)) continue;
        Component& c = *e.component;
        if (c.started_ || !c.awoken_ || !c.isActiveAndEnabled()) continue;
        c.started_ = true;
        any = true;
        guarded(c, "Start", [&] { c.Start(); });
    }
    if (any) std::erase_if(s.unstarted, [](const Entry& x) { return !x.component || x.component->started_; });
}

void World::fixedUpdate() {
    forEachRunnable(kFixedUpdate, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
}

void World::update() {
    forEachRunnable(kUpdate, "Update", [](Component& c) { c.Update(); });
}

void World::lateUpdate() {
    forEachRunnable(kLateUpdate, "LateUpdate", [](Component& c) { c.LateUpdate(); });
}

void World::reportFailure(Component& c, const char* hook, const char* what) {
    log::error("Exception in " + c.typeName() + "." + hook + " on '" + c.gameObject().name() + "': " + what);
}

void World::scheduleDestroy(Entity* target, float delay) {
    float due = delay > 0 ? Time::time + delay : -1.0f;
    if (auto* o = dynamic_cast<Object*>(target); o && delay <= 0) {
        if (o->destroying_) return;
    }
    state().destroys.push_back({target->entitySlot(), target->entityGeneration(), due});
}

void World::processDestroys() {
    auto& list = state().destroys;
    // Destroying may schedule more (OnDestroy hooks); take what is due now.
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (const PendingDestroy& d : list)
        (d.dueTime < 0 || d.dueTime <= Time::time ? due : later).push_back(d);
    list = std::move(later);
    for (const PendingDestroy& d : due) {
        Entity* e = detail::resolveEntity(d.slot, d.generation);
        if (!e) continue;
        if (auto* o = dynamic_cast<Object*>(e))
            destroyObjectNow(o);
        else if (auto* c = dynamic_cast<Component*>(e))
            destroyComponentNow(c);
    }
    if (state().dirty) {
        auto removed = [](const Entry& x) { return x.component == nullptr; };
        std::erase_if(state().entries, removed);
        for (TypeBucket& b : state().buckets) std::erase_if(b.entries, removed);
        for (auto& walk : state().hooked) std::erase_if(walk, removed);
        std::erase_if(state().unstarted, removed);
        state().dirty = false;
    }
}

void World::destroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    Object& o = c->gameObject();
    routines::stopOwnedBy(c, true);
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        guarded(*c, "OnDisable", [&] { c->OnDisable(); });
    }
    c->destroyed_ = true;
    if (c->awoken_) guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    remove(*c);
    auto& list = o.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

void World::destroyObjectNow(Object* o) {
    if (o->destroying_) return;
    o->destroying_ = true;
    if (o->activeInHierarchy_) {
        o->activeInHierarchy_ = false;
        o->deactivateComponents();
        for (Transform* child : o->transform_.children_)
            child->gameObject().updateActiveInHierarchy(false, true);
    }
    std::vector<Transform*> children = o->transform_.children_;
    for (Transform* child : children) {
        destroyObjectNow(&child->gameObject());
    }
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed_) continue;
        routines::stopOwnedBy(c, true);
        c->destroyed_ = true;
        if (c->awoken_) guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
        remove(*c);
    }
    Scene* scene = o->scene_;
    if (Transform* p = o->transform_.parent_) {
        std::erase(p->children_, &o->transform_);
        o->transform_.parent_ = nullptr;
    } else if (scene) {
        scene->removeRoot(o);
    }
    if (scene) {
        std::unique_ptr<Object> doomed = scene->release(o);
        // Components die before the object so their destructors can still reach it.
        doomed->components_.clear();
    }
}

void World::clear() {
    state().entries.clear();
    for (TypeBucket& b : state().buckets) b.entries.clear();
    for (auto& list : state().hooked) list.clear();
    state().unstarted.clear();
    state().destroys.clear();
    state().dirty = false;
}

namespace detail {

void forEachComponent(bool includeInactive, const std::function<void(Component&)>& fn) {
    for (const Entry& e : snapshot(state().entries)) {
        if (!alive(e)) continue;
        Component& c = *e.component;
        if (c.isDestroyed()) continue;
        if (!includeInactive && !c.gameObject().activeInHierarchy()) continue;
        fn(c);
    }
}

void forEachComponentOf(bool includeInactive, TypeQuery& query, const std::function<void(Component&)>& fn) {
    State& s = state();
    // Learn, for buckets this query has not judged yet, whether their type is the one asked
    // for; a bucket with no live component waits until it has one.
    query.matches.resize(s.buckets.size(), -1);
    std::vector<Entry> found;
    int sources = 0;
    for (size_t i = 0; i < s.buckets.size(); ++i) {
        std::vector<Entry>& entries = s.buckets[i].entries;
        if (entries.empty()) continue;
        if (query.matches[i] < 0) {
            auto sample = std::find_if(entries.begin(), entries.end(), alive);
            if (sample == entries.end()) continue;
            query.matches[i] = query.is(sample->component) ? 1 : 0;
        }
        if (query.matches[i] == 0) continue;
        size_t start = found.size();
        for (const Entry& e : entries)
            if (e.component) found.push_back(e);
        if (found.size() > start) ++sources;
    }
    // Several types (a base class asked for): back into update order, as a walk over all gives.
    if (sources > 1) std::sort(found.begin(), found.end(), before);
    for (const Entry& e : found) {
        if (!alive(e)) continue;
        Component& c = *e.component;
        if (c.isDestroyed()) continue;
        if (!includeInactive && !c.gameObject().activeInHierarchy()) continue;
        fn(c);
    }
}

void registerComponent(Component& c) { World::add(c); }

void markEmptyHooks(Component& c, uint8_t hooks) { c.emptyHooks_ = hooks; }

}  // namespace detail

std::string Component::typeName() const {
    if (detail::componentTypeName) {
        std::string n = detail::componentTypeName(*this);
        if (!n.empty()) return n;
    }
    return typeid(*this).name();
}

bool Object::SendMessage(const std::string& method) const {
    bool any = false;
    if (!detail::invokeMethod) return false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->destroyed_ && detail::invokeMethod(*c, method)) any = true;
    }
    return any;
}

}  // namespace engine
