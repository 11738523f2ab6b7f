#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/object_id.h"

namespace zalvoria {

// Forgets every class-wide slot; the engine calls it when it shuts down so a new engine (the
// next test) starts clean.
void ClearInstanceSlots();
void RegisterInstanceSlot(std::function<void()> clear);

// A class-wide `instance` slot, for the one live manager of a class. The slot shares
// ownership of the behaviour: after its scene closes the behaviour's plain fields stay
// readable, its Ref fields read as gone, and it no longer updates or runs routines. The last
// one to take the slot wins; slots are not cleared when a scene closes.
//
//   class GemManager final : public Behaviour, public InstanceSlot<GemManager> {
//       void Awake() override { TakeInstanceSlot(); }
//   };
template <class T>
class InstanceSlot {
public:
    static inline std::shared_ptr<T> instance;

    // Throws MissingReference when no manager of the class was ever made.
    static T& Instance() {
        if (!instance) {
            throw MissingReference(std::string("no instance of ") + typeid(T).name());
        }
        return *instance;
    }

protected:
    void TakeInstanceSlot() {
        static const bool registered = [] {
            RegisterInstanceSlot([] { instance.reset(); });
            return true;
        }();
        (void)registered;
        T& self = static_cast<T&>(*this);
        instance = std::static_pointer_cast<T>(self.shared_from_this());
    }
};

}  // namespace zalvoria
