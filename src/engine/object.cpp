/*
 * Gives each object a slot on construction and takes it back on destruction, with freed slots
 * reused. A handle resolves while its generation matches the slot's. The store is one static
 * without a lock, so calls from several threads need their own ordering.
 */
#include "engine/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Store {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: the null handle
    std::vector<uint32_t> free;
    int live = 0;
};

Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

Object::Object() {
    Store& s = TheStore();
    uint32_t index;
    if (!s.free.empty()) {
        // The slot freed last is reused first; its generation was already raised when it was
        // freed.
        index = s.free.back();
        s.free.pop_back();
    } else {
        index = static_cast<uint32_t>(s.slots.size());
        s.slots.push_back({});
    }
    s.slots[index].object = this;
    mHandle = {index, s.slots[index].generation};
    ++s.live;
}

Object::~Object() {
    Store& s = TheStore();
    Slot& slot = s.slots[mHandle.index];
    slot.object = nullptr;
    // If slot 5 held generation 1, its next object gets {5, 2}, and an old {5, 1} resolves to null
    // instead of to the newcomer.
    ++slot.generation;  // every Ref to this object now reads as empty
    s.free.push_back(mHandle.index);
    --s.live;
}

namespace ObjectStore {

Object* Get(Handle handle) {
    Store& s = TheStore();
    // Index 0 is refused before the lookup, so a null handle needs no generation check.
    if (handle.index == 0 || handle.index >= s.slots.size()) return nullptr;
    const Slot& slot = s.slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

int LiveCount() { return TheStore().live; }

}  // namespace ObjectStore
}  // namespace engine
