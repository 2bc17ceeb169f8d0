#pragma once
// Weak references between scene objects and components. A handle holds a slot
// index and a generation; once its target is destroyed the slot's generation
// moves on and the handle resolves to null.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

/// Base of everything a handle can point at (objects and components).
class Entity {
public:
    Entity();
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    uint32_t entitySlot() const { return slot_; }
    uint32_t entityGeneration() const { return generation_; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

namespace detail {
/// The live entity in a slot if its generation matches, else null.
Entity* resolveEntity(uint32_t slot, uint32_t generation);
}  // namespace detail

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* target) {
        if (target) {
            slot_ = target->entitySlot();
            generation_ = target->entityGeneration();
        }
    }
    Handle(const T& target) : Handle(&target) {}
    template <class U>
    requires std::is_base_of_v<T, U> Handle(const Handle<U>& other)
        : Handle(static_cast<const T*>(other.get())) {}

    /// The target, or null once it has been destroyed.
    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(detail::resolveEntity(slot_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { slot_ = generation_ = 0; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

/// A handle to a derived type, null when the target is not of that type.
template <class To, class From>
Handle<To> handle_cast(const Handle<From>& h) {
    return Handle<To>(dynamic_cast<To*>(h.get()));
}

}  // namespace engine
