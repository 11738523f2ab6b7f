#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zalvoria {

class GameObject;

// A small value id into the engine-wide object table: a slot index and the generation the slot
// had when the object was made. Removing an object bumps its slot's generation, so every id
// that still names it reads as gone; a reused slot never revives an old id.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never used by a live object
    bool operator==(const ObjectId&) const = default;
};

// Reading a reference whose object is gone.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what)
        : std::runtime_error("missing reference: " + what) {}
};

class ObjectTable {
public:
    ObjectId Add(GameObject* object);
    void Remove(ObjectId id);
    GameObject* Find(ObjectId id) const {
        if (id.generation == 0 || id.index >= slots_.size()) {
            return nullptr;
        }
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    std::size_t LiveCount() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        GameObject* object = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

// The one table every object of every scene lives in.
ObjectTable& Objects();

}  // namespace zalvoria
