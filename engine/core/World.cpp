#include "engine/core/World.hpp"

#include <algorithm>
#include <typeinfo>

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

struct State {
    std::vector<Entry> entries;
    bool dirty = false;  // entries hold removed components to compact
    std::vector<PendingDestroy> destroys;
};

State& state() {
    static State s;
    return s;
}

bool alive(const Entry& e) {
    return e.component && detail::resolveEntity(e.slot, e.generation) == e.component;
}

// A copy of the live entries, so hooks may add and remove components while we walk.
std::vector<Entry> snapshot() {
    std::vector<Entry> out;
    out.reserve(state().entries.size());
    for (const Entry& e : state().entries)
        if (e.component) out.push_back(e);
    return out;
}

template <class Fn>
void forEachRunnable(const char* hook, Fn&& fn) {
    for (const Entry& e : snapshot()) {
        if (!alive(e)) continue;
        Component& c = *e.component;
        if (!c.isActiveAndEnabled() || !c.hasStarted()) continue;
        World::guarded(c, hook, [&] { fn(c); });
    }
}

}  // namespace

void World::add(Component& c) {
    auto& entries = state().entries;
    Entry e{&c, c.entitySlot(), c.entityGeneration(), c.executionOrder(), c.creationSerial()};
    auto pos = std::upper_bound(entries.begin(), entries.end(), e, [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });
    entries.insert(pos, e);
}

void World::remove(Component& c) {
    // Entries are sorted by (order, serial): unloading a scene removes thousands at once.
    auto& entries = state().entries;
    Entry key{&c, 0, 0, c.executionOrder(), c.creationSerial()};
    auto it = std::lower_bound(entries.begin(), entries.end(), key, [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });
    if (it == entries.end() || it->component != &c)
        it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.component == &c; });
    if (it == entries.end()) return;
    it->component = nullptr;
    state().dirty = true;
}

void World::runPendingStarts() {
    for (const Entry& e : snapshot()) {
        if (!alive(e)) continue;
        Component& c = *e.component;
        if (c.started_ || !c.awoken_ || !c.isActiveAndEnabled()) continue;
        c.started_ = true;
        guarded(c, "Start", [&] { c.Start(); });
    }
}

void World::fixedUpdate() {
    forEachRunnable("FixedUpdate", [](Component& c) { c.FixedUpdate(); });
}

void World::update() {
    forEachRunnable("Update", [](Component& c) { c.Update(); });
}

void World::lateUpdate() {
    forEachRunnable("LateUpdate", [](Component& c) { c.LateUpdate(); });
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
        std::erase_if(state().entries, [](const Entry& x) { return x.component == nullptr; });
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
    state().destroys.clear();
    state().dirty = false;
}

namespace detail {

void forEachComponent(bool includeInactive, const std::function<void(Component&)>& fn) {
    for (const Entry& e : snapshot()) {
        if (!alive(e)) continue;
        Component& c = *e.component;
        if (c.isDestroyed()) continue;
        if (!includeInactive && !c.gameObject().activeInHierarchy()) continue;
        fn(c);
    }
}

void registerComponent(Component& c) { World::add(c); }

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
