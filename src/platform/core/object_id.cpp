#include "platform/core/object_id.h"

namespace zalvoria {

ObjectId ObjectTable::Add(GameObject* object) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.object = object;
    if (++s.generation == 0) {
        s.generation = 1;
    }
    return {index, s.generation};
}

void ObjectTable::Remove(ObjectId id) {
    if (Find(id) == nullptr) {
        return;
    }
    Slot& s = slots_[id.index];
    s.object = nullptr;
    // Bump now so the old id is stale even before the slot is reused.
    if (++s.generation == 0) {
        s.generation = 1;
    }
    free_.push_back(id.index);
}

ObjectTable& Objects() {
    static ObjectTable table;
    return table;
}

}  // namespace zalvoria
