#pragma once
// The list of live components in update order, and the deferred work of the
// frame (destroys, delayed destroys). Internal to the engine core.

#include <cstdint>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

class World {
public:
    static void add(Component& c);
    static void remove(Component& c);

    /// Calls Start on components that are active, enabled and not started yet.
    static void runPendingStarts();
    static void fixedUpdate();
    static void update();
    static void lateUpdate();

    static void scheduleDestroy(Entity* target, float delay);
    /// Destroys what was marked this frame and what is due.
    static void processDestroys();
    static void destroyObjectNow(Object* o);
    static void destroyComponentNow(Component* c);

    /// Runs a hook, logging any exception with the object's name.
    template <class Fn>
    static void guarded(Component& c, const char* hook, Fn&& fn);
    static void reportFailure(Component& c, const char* hook, const char* what);

    static void clear();
    static uint64_t nextSerial() { return ++serial_; }

private:
    static inline uint64_t serial_ = 0;
};

template <class Fn>
void World::guarded(Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        reportFailure(c, hook, e.what());
    } catch (...) {
        reportFailure(c, hook, "unknown exception");
    }
}

}  // namespace engine
