#include "engine/core/Handle.hpp"

namespace engine {
namespace {

struct Slot {
    Entity* entity = nullptr;
    uint32_t generation = 1;
};

struct Slots {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
};

// Never destroyed: objects kept until static destruction (kept-across-scenes ones
// in a run that exits early) still release their slots safely.
Slots& slots() {
    static Slots* s = new Slots;
    return *s;
}

}  // namespace

Entity::Entity() {
    Slots& s = slots();
    if (!s.free.empty()) {
        slot_ = s.free.back();
        s.free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(s.slots.size());
        s.slots.emplace_back();
    }
    Slot& slot = s.slots[slot_];
    slot.entity = this;
    generation_ = slot.generation;
}

Entity::~Entity() {
    Slots& s = slots();
    Slot& slot = s.slots[slot_];
    slot.entity = nullptr;
    // Generation 0 is reserved for the empty handle.
    if (++slot.generation == 0) slot.generation = 1;
    s.free.push_back(slot_);
}

Entity* detail::resolveEntity(uint32_t slot, uint32_t generation) {
    Slots& s = slots();
    if (slot >= s.slots.size()) return nullptr;
    const Slot& e = s.slots[slot];
    return e.generation == generation ? e.entity : nullptr;
}

}  // namespace engine
