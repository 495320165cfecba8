/*
 * Gives each Object a slot in a shared table and turns an ObjectId back into a pointer only while
 * its generation matches the slot's. Construction reuses a freed index before growing the table,
 * and the generation advances once per object, in markDestroyed or else in the destructor.
 */
#include "engine/core/object.h"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots{1};  // slot 0 stays empty so a default ObjectId never resolves
    std::vector<uint32_t> freeList;
};

SlotTable& table() {
    static SlotTable instance;
    return instance;
}

}  // namespace

Object::Object() {
    SlotTable& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
}

Object::~Object() {
    SlotTable& t = table();
    Slot& slot = t.slots[id_.index];
    // A destroyed object already had its generation advanced by markDestroyed; one deleted
    // directly gets it here. Ids holding generation 1 stop matching once the slot reads 2.
    if (!destroyed_) ++slot.generation;
    slot.object = nullptr;
    t.freeList.push_back(id_.index);
}

void Object::markDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    ++table().slots[id_.index].generation;
}

Object* Object::resolve(ObjectId id) {
    const SlotTable& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace engine
