/*
 * Keeps the object tree, in which the world owns the roots and each parent owns its children, and
 * takes behaviours through waking, starting, sleeping and removal. Wake calls Awake and OnEnable
 * and queues Start, which RunPendingStarts runs later; Sleep undoes the enabling. BeginBuild and
 * EndBuild hold waking back until a whole tree stands. Lifecycle callbacks may change the tree, so
 * the wake, start and removal queues hold ids or weak pointers that are looked up again before
 * use.
 */
#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/behaviour.h"
#include "platform/core/game_time.h"
#include "platform/core/guarded_step.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/tree_walk.h"
#include "platform/services/debug_log.h"

namespace zalvoria {

World::World(RoutineScheduler& routines) : routines_(routines) {}

World::~World() {
    routines_.StopEverything();
    // Goes through RemoveNow, so behaviours still get OnDisable and OnDestroy. The last root is
    // read afresh each time, since those callbacks may change the list.
    while (!roots_.empty()) {
        RemoveNow(*roots_.back());
    }
}

GameObject& World::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> obj(new GameObject(*this, std::move(name)));
    GameObject& ref = *obj;
    if (parent) {
        obj->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    return ref;
}

// The returned reference points into a vector, so it is good only until that list is next added to
// or erased from.
std::unique_ptr<GameObject>& World::OwnerSlot(GameObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    for (auto& p : list) {
        if (p.get() == &object) {
            return p;
        }
    }
    throw MissingReference(object.name + " is not in the world");
}

// Moves the object to the end of the new parent's list, so it is drawn after its new siblings. Its
// local placement is left alone, so it may shift on screen. A null parent makes it a root.
void World::Reparent(GameObject& object, GameObject* newParent) {
    if (object.parent_ == newParent) {
        return;
    }
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == &object) {
            return;  // would make a cycle
        }
    }
    // Visibility can change without the object's own flag changing, for example on a move under a
    // hidden parent, so it is compared before and after the move.
    const bool was = object.activeInHierarchy();
    auto& slot = OwnerSlot(object);
    std::unique_ptr<GameObject> owned = std::move(slot);
    auto& oldList = object.parent_ ? object.parent_->children_ : roots_;
    // Moving the pointer out left an empty slot, which goes here. The old list is found through
    // parent_, so this must come before parent_ is changed.
    std::erase_if(oldList, [](const std::unique_ptr<GameObject>& p) { return !p; });
    object.parent_ = newParent;
    (newParent ? newParent->children_ : roots_).push_back(std::move(owned));
    const bool now = object.activeInHierarchy();
    if (was != now) {
        OnActiveChanged(object, now);
    }
}

void World::DontDestroyOnLoad(GameObject& object) {
    // UnloadScene looks at the flag on roots only, so the mark goes on the topmost parent and
    // keeps that whole tree.
    GameObject* root = &object;
    while (root->parent_) {
        root = root->parent_;
    }
    root->keepOnLoad_ = true;
}

void World::OnComponentAdded(GameObject& object, Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b || !object.activeInHierarchy()) {
        return;
    }
    // During a build the object is queued once, however many behaviours it receives; Wake visits
    // all of them later.
    if (deferAwake_ > 0) {
        if (std::find(pendingWake_.begin(), pendingWake_.end(), object.id()) ==
            pendingWake_.end()) {
            pendingWake_.push_back(object.id());
        }
        return;
    }
    WakeBehaviour(*b);
}

void World::OnActiveChanged(GameObject& object, bool nowActive) {
    if (nowActive) {
        if (deferAwake_ > 0) {
            // An object may be queued twice here. That does no harm, because the flags in
            // WakeBehaviour keep a second wake from repeating any call.
            pendingWake_.push_back(object.id());
        } else {
            Wake(object);
        }
    } else {
        Sleep(object);
    }
}

void World::Wake(GameObject& root) {
    std::vector<GameObject*> objects;
    Collect(root, objects);
    // Ids are taken before any callback runs: one object's Awake may remove or hide another, and a
    // stale id is then found as null instead of being a dangling pointer.
    std::vector<ObjectId> ids;
    for (auto* o : objects) {
        ids.push_back(o->id());
    }
    for (const ObjectId id : ids) {
        GameObject* o = Objects().Find(id);
        if (!o || !o->activeInHierarchy()) {
            continue;
        }
        // Awake may add components; walk by index.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get())) {
                WakeBehaviour(*b);
            }
        }
    }
}

// Awake runs once in a behaviour's life, OnEnable once per showing, and Start once. Shown,
// started, hidden and shown again gives one Awake, two OnEnable and one Start. Each flag is set
// before its call, so a wake from inside the callback does not repeat it.
void World::WakeBehaviour(Behaviour& b) {
    if (!b.awoken_) {
        b.awoken_ = true;
        GuardedStep([&] { b.Awake(); }, StepName{"Awake"});
    }
    // Awake itself may have detached the behaviour or hidden its object.
    if (!b.attached() || !b.gameObject().activeInHierarchy()) {
        return;
    }
    if (!b.enabledNotified_) {
        b.enabledNotified_ = true;
        GuardedStep([&] { b.OnEnable(); }, StepName{"OnEnable"});
    }
    if (!b.startQueued_) {
        b.startQueued_ = true;
        pendingStart_.push_back(b.weak_from_this());
    }
}

void World::Sleep(GameObject& root) {
    std::vector<GameObject*> objects;
    Collect(root, objects);
    for (auto* o : objects) {
        for (auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                routines_.StopAll(b);
                // OnDisable is paired with OnEnable: a behaviour that was never enabled, or is
                // already asleep, gets none.
                if (b->enabledNotified_) {
                    b->enabledNotified_ = false;
                    GuardedStep([&] { b->OnDisable(); }, StepName{"OnDisable"});
                }
            }
        }
    }
}

// The subtree's objects in drawing order, skipping hidden branches (their behaviours already
// sleep).
void World::Collect(GameObject& object, std::vector<GameObject*>& out) {
    WalkTree(object, [&](GameObject& o) {
        // The starting object is taken whatever its own flag says, because Sleep is called on
        // objects that have just been hidden.
        if (&o != &object && !o.active_) {
            return Walk::skip;
        }
        out.push_back(&o);
        return Walk::into;
    });
}

// Builds nest, and each call needs its EndBuild. An Instantiate inside a scene build takes the
// count from 1 to 2 and back to 1, so nothing wakes until the scene's own EndBuild brings it to 0.
void World::BeginBuild() {
    ++deferAwake_;
}

void World::EndBuild() {
    if (--deferAwake_ > 0) {
        return;
    }
    // The queue is emptied before waking starts, since an Awake may call Instantiate, whose own
    // EndBuild works on the same queue.
    auto pending = std::move(pendingWake_);
    pendingWake_.clear();
    for (const ObjectId id : pending) {
        if (GameObject* o = Objects().Find(id); o && o->activeInHierarchy()) {
            Wake(*o);
        }
    }
}

void World::RunPendingStarts() {
    // Starts queued by these Starts run in the same pass, before any Update.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        // Holding the shared pointer keeps the behaviour's memory alive through its Start, even if
        // that Start removes its object.
        auto c = pendingStart_[i].lock();
        auto* b = static_cast<Behaviour*>(c.get());
        if (!b || b->started_ || !b->attached()) {
            continue;
        }
        if (!b->gameObject().activeInHierarchy()) {
            b->startQueued_ = false;  // queued again when shown
            continue;
        }
        b->started_ = true;
        GuardedStep([&] { b->Start(); }, StepName{"Start"});
    }
    pendingStart_.clear();
}

void World::ForEachActiveBehaviour(const std::function<void(Behaviour&)>& visit) {
    // A snapshot, so behaviours may create and hide objects while being visited.
    std::vector<std::shared_ptr<Component>> all;
    std::vector<GameObject*> objects;
    for (auto& r : roots_) {
        // Collect does not test the flag of the object it starts from, so hidden roots are left
        // out here.
        if (r->active_) {
            Collect(*r, objects);
        }
    }
    for (auto* o : objects) {
        for (auto& c : o->components_) {
            if (dynamic_cast<Behaviour*>(c.get())) {
                all.push_back(c);
            }
        }
    }
    for (auto& c : all) {
        auto* b = static_cast<Behaviour*>(c.get());
        // Checked again at the moment of the visit, because an earlier visit may have hidden or
        // disabled this one. A behaviour that has not had its Start yet is passed over.
        if (b->started_ && b->isActiveAndEnabled()) {
            visit(*b);
        }
    }
}

// Stores the game time at which removal falls due: a delay of 2 asked for at time 10 is due at 12.
// A negative delay counts as none. Asking twice is harmless, as the second id finds nothing.
void World::Destroy(GameObject& object, float delaySeconds) {
    removals_.push_back({object.id(), Time().time + double(std::max(0.0f, delaySeconds))});
}

void World::DestroyImmediate(GameObject& object) {
    RemoveNow(object);
}

void World::RemoveDue(double now) {
    if (removals_.empty()) {
        return;
    }
    // Due ids are pulled out first, because OnDisable and OnDestroy may call Destroy and so add to
    // removals_ while it is being walked. What they add waits for the next RemoveDue.
    std::vector<ObjectId> due;
    std::erase_if(removals_, [&](const TimedRemoval& r) {
        if (r.at > now + 1e-6) {
            return false;
        }
        due.push_back(r.id);
        return true;
    });
    for (const ObjectId id : due) {
        if (GameObject* o = Objects().Find(id)) {
            RemoveNow(*o);
        }
    }
}

// Teardown order matters: shown behaviours are disabled, then each awoken one gets OnDestroy, then
// the ids are dropped, and only then is the memory freed. Callbacks therefore run while the whole
// subtree is still there.
void World::RemoveNow(GameObject& object) {
    std::vector<GameObject*> all;
    // Every object of the subtree, hidden ones included.
    WalkTree(object, [&all](GameObject& o) { all.push_back(&o); });
    if (object.activeInHierarchy()) {
        Sleep(object);
    }
    for (auto* o : all) {
        for (auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                // Sleep skipped the hidden branches, so routines are stopped for every behaviour
                // here, including any that an OnDisable has just started.
                routines_.StopAll(b);
                if (b->awoken_) {
                    GuardedStep([&] { b->OnDestroy(); }, StepName{"OnDestroy"});
                }
            }
            c->OnDetached();
        }
    }
    // Ids go stale before memory is freed, so nothing reached during teardown revives them.
    for (auto* o : all) {
        Objects().Remove(o->id_);
    }
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<GameObject>& p) {
        return p.get() == &object;
    });
    if (it != list.end()) {
        // Held in a local so that the list entry is gone before the subtree's destructors run at
        // the end of this block.
        std::unique_ptr<GameObject> dying = std::move(*it);
        list.erase(it);
    }
}

void World::UnloadScene() {
    // The roots are gathered first because RemoveNow erases from roots_.
    std::vector<GameObject*> doomed;
    for (auto& r : roots_) {
        if (!r->keepOnLoad_) {
            doomed.push_back(r.get());
        }
    }
    for (auto* r : doomed) {
        RemoveNow(*r);
    }
    // Timed removals of objects that were kept stay in force.
    std::erase_if(removals_, [](const TimedRemoval& r) { return !Objects().Find(r.id); });
    pendingStart_.clear();
    pendingWake_.clear();
}

GameObject* World::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name != head) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return r.get();
        }
        // Roots may share a name, so when the rest of the path is not found under this one, the
        // search goes on with the next.
        if (GameObject* found = r->Find(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

// Searches depth first and returns the first match in drawing order. Unlike Find, it passes over
// hidden objects.
GameObject* World::FindWithTag(std::string_view tag) const {
    std::function<GameObject*(GameObject&)> search = [&](GameObject& o) -> GameObject* {
        if (o.activeInHierarchy() && o.tag == tag) {
            return &o;
        }
        for (auto& c : o.children_) {
            if (GameObject* f = search(*c)) {
                return f;
            }
        }
        return nullptr;
    };
    for (auto& r : roots_) {
        if (GameObject* f = search(*r)) {
            return f;
        }
    }
    return nullptr;
}

// Copies the objects without their components. The map leads from an original's id index to its
// copy, for remapping references, and the pairs list each original with its copy, parents first.
GameObject& World::CopyTree(const GameObject& original, GameObject* parent, RefRemap& map,
                            std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
    GameObject& copy = Create(original.name, parent);
    copy.tag = original.tag;
    copy.localPosition = original.localPosition;
    copy.localRotation = original.localRotation;
    copy.localScale = original.localScale;
    copy.size = original.size;
    copy.alpha = original.alpha;
    copy.raycastTarget = original.raycastTarget;
    copy.active_ = original.active_;
    map[original.id().index] = &copy;
    pairs.emplace_back(&original, &copy);
    for (auto& child : original.children_) {
        CopyTree(*child, &copy, map, pairs);
    }
    return copy;
}

GameObject& World::Instantiate(const GameObject& original, Vec2 localPosition, float localRotation,
                               GameObject* parent) {
    // Keeps behaviours from waking until each component is in place and its references lead into
    // the copy.
    BeginBuild();
    RefRemap map;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    GameObject& root = CopyTree(original, parent, map, pairs);
    root.active_ = true;
    root.localPosition = localPosition;
    root.localRotation = localRotation;
    // Components after the whole tree exists, so references into it can be remapped.
    for (auto& [from, to] : pairs) {
        for (auto& c : from->components_) {
            auto copy = c->copier_(*c);
            copy->owner_ = nullptr;
            to->Attach(std::move(copy), c->copier_);
        }
    }
    // A pass of its own, since a reference may lead to an object that gets its components later in
    // the list.
    for (auto& [from, to] : pairs) {
        for (auto& c : to->components_) {
            c->RemapRefs(map);
        }
    }
    // Waking the root covers all shown objects under it. Below a hidden parent nothing is queued,
    // and the copy wakes when that parent is shown.
    if (root.activeInHierarchy()) {
        pendingWake_.push_back(root.id());
    }
    EndBuild();
    return root;
}

}  // namespace zalvoria
