/*
 * Runs a Box2D world in fixed steps and keeps it matched with the game's bodies, colliders and
 * joints. Components register in handle tables, and Box2D objects carry the resulting keys instead
 * of pointers. Before each step `Sync` copies the objects' state into Box2D; after it `WriteBack`
 * moves the objects and `FindTriggerOverlaps` compares trigger pairs with the previous step.
 * Contacts and trigger changes are queued in `pending`, and game handlers hear of them in
 * `Deliver`, once the frame's steps are done. Lengths are game units outside and metres inside,
 * converted by `pixelsPerMeter`.
 */
#include "platform/physics/physics_world_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/guarded_step.h"
#include "platform/core/tree_walk.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/services/debug_log.h"

namespace zalvoria {

namespace {

// Set by the constructor and cleared by the destructor, which is what holds the program to one
// world at a time. The pointer does not own the world.
PhysicsWorld2D* current = nullptr;

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
constexpr float kDefaultFriction = 0.4f;
// Half of Box2D's cap leaves a margin below it. With the library's default cap of 2 metres this is
// 1 metre.
constexpr float kLongestMove = 0.5f * b2_maxTranslation;  // metres in one MovePosition step

// A table of registered components addressed by small keys (slot index and generation), so
// Box2D's user data never holds a pointer: a key whose component left reads as nothing.
template <class T>
class Handles {
public:
    // The key holds the slot index in the upper 32 bits and the generation in the lower 32. The
    // first item ever added gets index 0 and generation 1, so key 1; slot 2 at generation 3 gives
    // (2 << 32) | 3. Freed slots are reused before the table grows.
    std::uint64_t Add(T* item) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = std::uint32_t(slots_.size());
            slots_.push_back({});
        }
        slots_[index].item = item;
        return (std::uint64_t(index) << 32) | slots_[index].generation;
    }
    // Both halves must match: an index past the end or an outdated generation gives null. Key 0,
    // which unregistered components carry, asks for generation 0 in slot 0, while generations
    // start at 1.
    T* Find(std::uint64_t key) const {
        const std::size_t index = key >> 32;
        if (index >= slots_.size()) {
            return nullptr;
        }
        const Slot& s = slots_[index];
        return s.generation == std::uint32_t(key) ? s.item : nullptr;
    }
    void Remove(std::uint64_t key) {
        // An unknown or already removed key is ignored. Without this check a second removal would
        // put the slot on the free list twice, and two components would later share it.
        if (!Find(key)) {
            return;
        }
        Slot& s = slots_[key >> 32];
        s.item = nullptr;
        // Raising the generation is what makes old keys stale: after key 1 is removed, slot 0 is
        // at generation 2 and a lookup of key 1 finds nothing, even when the slot has a new owner.
        ++s.generation;
        free_.push_back(std::uint32_t(key >> 32));
    }
    // In slot order, so every run visits components in the same order.
    template <class F>
    void ForEach(F&& visit) const {
        // `visit` must not add to the same table, since growing `slots_` would invalidate this
        // loop.
        for (const Slot& s : slots_) {
            if (s.item) {
                visit(*s.item);
            }
        }
    }

private:
    struct Slot {
        T* item = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

enum class ContactKind { triggerEnter, triggerExit, collisionEnter, collisionExit };

// One side's view of a contact, held until the steps of the frame are over. The colliders are
// held alive, so an exit can still name a collider whose object was removed.
struct PendingContact {
    ContactKind kind;
    std::shared_ptr<Collider2D> self;
    std::shared_ptr<Collider2D> other;
    Vec2 point{};
    Vec2 normal{};
    Vec2 relativeVelocity{};
    int contactCount = 0;
};

struct TriggerPair {
    std::uint64_t a = 0, b = 0;  // collider keys, a < b
    std::shared_ptr<Collider2D> first, second;
};

// Empty for a collider that is no longer owned (one being destroyed).
std::shared_ptr<Collider2D> Share(Collider2D* c) {
    if (!c) {
        return nullptr;
    }
    // `lock` gives an empty pointer once the last owner is gone, so a collider in its destructor
    // is never revived by a queued contact.
    return std::static_pointer_cast<Collider2D>(c->weak_from_this().lock());
}

b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::dynamicBody:
            return b2_dynamicBody;
        case RigidbodyType2D::kinematicBody:
            return b2_kinematicBody;
        case RigidbodyType2D::staticBody:
            break;
    }
    return b2_staticBody;
}

const char* HookName(ContactKind kind) {
    switch (kind) {
        case ContactKind::triggerEnter:
            return "OnTriggerEnter2D";
        case ContactKind::triggerExit:
            return "OnTriggerExit2D";
        case ContactKind::collisionEnter:
            return "OnCollisionEnter2D";
        case ContactKind::collisionExit:
            break;
    }
    return "OnCollisionExit2D";
}

}  // namespace

struct PhysicsWorld2D::State : b2ContactListener, b2DestructionListener {
    // Gravity starts at zero here; the constructor of `PhysicsWorld2D` sets the real value through
    // `SetGravity`, which converts it to metres.
    State(Engine& e, PhysicsSettings2D s) : engine(e), settings(s), world(b2Vec2(0.0f, 0.0f)) {}

    Engine& engine;
    PhysicsSettings2D settings;
    b2World world;
    b2Body* fixedBody = nullptr;  // what joints without a connected body hold on to
    Handles<Rigidbody2D> bodies;
    Handles<Collider2D> colliders;
    Handles<Joint2D> joints;
    std::vector<PendingContact> pending;
    std::vector<TriggerPair> triggers;  // overlapping now, sorted by keys
    double accumulator = 0.0;

    template <class T>
    void Enlist(PhysicsWorld2D& owner, Handles<T>& table, T& part) {
        // Registering twice is harmless, which lets components ask again each time they are
        // enabled. A component without an object is turned away, because syncing reads its game
        // object.
        if (part.world_ || !part.attached()) {
            return;
        }
        part.world_ = &owner;
        part.key_ = table.Add(&part);
    }

    float ppm() const { return settings.pixelsPerMeter; }
    // At 100 units per metre, (250, 50) becomes (2.5, 0.5). Velocities, forces and gravity go
    // through the same division.
    b2Vec2 ToMeters(Vec2 v) const { return {v.x / ppm(), v.y / ppm()}; }
    Vec2 ToUnits(b2Vec2 v) const { return {v.x * ppm(), v.y * ppm()}; }
    Collider2D* ColliderOf(b2Fixture* f) const { return colliders.Find(f->GetUserData().pointer); }

    // --- Box2D callbacks: nothing of the game runs here, contacts are only noted. ---

    // The two colliders of a contact between solid shapes; empty for a trigger's contact (those
    // are found by FindTriggerOverlaps) or for a collider being destroyed.
    std::pair<std::shared_ptr<Collider2D>, std::shared_ptr<Collider2D>> SolidPair(
        b2Contact* contact) const {
        if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) {
            return {};
        }
        auto a = Share(ColliderOf(contact->GetFixtureA()));
        auto b = Share(ColliderOf(contact->GetFixtureB()));
        if (!a || !b) {
            return {};
        }
        return {std::move(a), std::move(b)};
    }

    void BeginContact(b2Contact* contact) override {
        auto [a, b] = SolidPair(contact);
        // `SolidPair` returns both colliders or neither, so testing the first is enough.
        if (!a) {
            return;
        }
        b2WorldManifold m;
        contact->GetWorldManifold(&m);
        const int count = contact->GetManifold()->pointCount;
        b2Vec2 point(0.0f, 0.0f);
        // The contact is reported as one point, the mean of the manifold's points: a box resting
        // on corners at x = 1 and x = 3 reports x = 2. The count guards the division when there
        // are no points.
        for (int i = 0; i < count; ++i) {
            point += m.points[i];
        }
        if (count > 0) {
            point *= 1.0f / float(count);
        }
        const b2Body* bodyA = contact->GetFixtureA()->GetBody();
        const b2Body* bodyB = contact->GetFixtureB()->GetBody();
        // This is B's velocity as seen from A at the contact point, including the part that comes
        // from spin. It is read when the contact begins, before the solver has answered it.
        const b2Vec2 relative = bodyB->GetLinearVelocityFromWorldPoint(point) -
                                bodyA->GetLinearVelocityFromWorldPoint(point);
        const Vec2 p = ToUnits(point);
        const Vec2 n{m.normal.x, m.normal.y};  // from A towards B
        const Vec2 v = ToUnits(relative);
        // Each side gets its own view. In both entries the normal points towards `self`, and the
        // relative velocity is that of `other` minus that of `self`, hence the opposite signs.
        pending.push_back({ContactKind::collisionEnter, a, b, p, n * -1.0f, v, count});
        pending.push_back({ContactKind::collisionEnter, b, a, p, n, v * -1.0f, count});
    }

    // Box2D also calls this outside a step, when a touching fixture or body is destroyed or
    // disabled. Exits carry no point, normal or velocity; those fields stay zero.
    void EndContact(b2Contact* contact) override {
        auto [a, b] = SolidPair(contact);
        if (!a) {
            return;
        }
        pending.push_back({ContactKind::collisionExit, a, b});
        pending.push_back({ContactKind::collisionExit, b, a});
    }

    // A body going takes its fixtures and joints with it.
    void SayGoodbye(b2Joint* joint) override {
        // Box2D says goodbye only to joints that go along with a body, not to those passed to
        // `DestroyJoint`. Code that destroys a joint directly therefore has to clear `joint_`
        // itself, and the same goes for `fixture_` and `DestroyFixture`.
        if (Joint2D* j = joints.Find(joint->GetUserData().pointer)) {
            j->joint_ = nullptr;
            j->jointSelf_ = j->jointOther_ = nullptr;
        }
    }
    void SayGoodbye(b2Fixture* fixture) override {
        if (Collider2D* c = ColliderOf(fixture)) {
            c->fixture_ = nullptr;
        }
    }

    // --- Bringing the simulation up to date with the objects, before each step. ---

    // A teleport: Box2D wakes nothing by itself, so whatever rests on the body or hangs from
    // it would stay where it was.
    static void Teleport(b2Body& b, b2Vec2 position, float angle) {
        b.SetTransform(position, angle);
        b.SetAwake(true);
        for (b2JointEdge* j = b.GetJointList(); j; j = j->next) {
            j->other->SetAwake(true);
        }
        for (b2ContactEdge* c = b.GetContactList(); c; c = c->next) {
            c->other->SetAwake(true);
        }
    }

    void SyncBody(Rigidbody2D& rb) {
        GameObject& o = rb.gameObject();
        const bool live = rb.isActiveAndEnabled();
        // The body is made the first time the component is seen active. From then on hiding only
        // disables it, so it keeps its velocity and its fixtures for when it is shown again.
        if (!rb.body_) {
            if (!live) {
                return;
            }
            b2BodyDef def;
            def.type = ToBox2D(rb.bodyType);
            def.position = ToMeters(o.position());
            def.angle = o.rotation() * kDegreesToRadians;
            def.linearVelocity = ToMeters(rb.velocity_);
            def.angularVelocity = rb.angularVelocity_ * kDegreesToRadians;
            def.gravityScale = rb.gravityScale;
            def.linearDamping = rb.linearDrag;
            def.angularDamping = rb.angularDrag;
            def.fixedRotation = rb.freezeRotation;
            rb.body_ = world.CreateBody(&def);
            rb.syncedPosition_ = o.position();
            rb.syncedRotation_ = o.rotation();
            // A new body has no mass of its own yet; `ApplyMass` fills it in after the colliders
            // have added their fixtures.
            rb.massDirty_ = true;
            rb.body_->ApplyLinearImpulseToCenter(ToMeters(rb.pendingImpulse_), true);
            rb.body_->ApplyForceToCenter(ToMeters(rb.pendingForce_), true);
            rb.pendingImpulse_ = rb.pendingForce_ = {};
        }
        b2Body& b = *rb.body_;
        // Disabling takes the body's fixtures out of the broad phase and ends its contacts, so the
        // other side is told of an exit.
        if (b.IsEnabled() != live) {
            b.SetEnabled(live);
        }
        if (!live) {
            return;
        }
        const b2BodyType type = ToBox2D(rb.bodyType);
        if (b.GetType() != type) {
            // Box2D recomputes the mass from fixture densities when the type changes, and likewise
            // when fixed rotation changes below. Marking the mass dirty makes `ApplyMass` put the
            // configured value back.
            b.SetType(type);
            rb.massDirty_ = true;
        }
        if (b.GetGravityScale() != rb.gravityScale) {
            b.SetGravityScale(rb.gravityScale);
        }
        if (b.GetLinearDamping() != rb.linearDrag) {
            b.SetLinearDamping(rb.linearDrag);
        }
        if (b.GetAngularDamping() != rb.angularDrag) {
            b.SetAngularDamping(rb.angularDrag);
        }
        if (b.IsFixedRotation() != rb.freezeRotation) {
            b.SetFixedRotation(rb.freezeRotation);
            rb.massDirty_ = true;
        }
        if (rb.mass != rb.appliedMass_) {
            rb.massDirty_ = true;
        }
        // Game code moved the object since the last step: the body follows (a teleport).
        const Vec2 p = o.position();
        const float r = o.rotation();
        // The synced values are what `WriteBack` or an earlier sync last saw on the object, so a
        // difference means that something else moved it, perhaps through its parent.
        if (p != rb.syncedPosition_ || r != rb.syncedRotation_) {
            Teleport(b, ToMeters(p), r * kDegreesToRadians);
            rb.syncedPosition_ = p;
            rb.syncedRotation_ = r;
        }
        if (rb.pendingMove_) {
            const Vec2 target = *rb.pendingMove_;
            rb.pendingMove_.reset();
            const b2Vec2 move = ToMeters(target) - b.GetPosition();
            // A static body has no velocity, and Box2D caps a step's travel (a longer move
            // would stop short): both are teleports.
            if (type == b2_staticBody || move.Length() > kLongestMove) {
                o.SetPosition(target);
                Teleport(b, ToMeters(target), b.GetAngle());
                rb.syncedPosition_ = o.position();
            } else {
                // The move is carried out as a velocity for one step: 0.5 metres with a step of
                // 0.02 seconds needs 25 metres per second. The body thus sweeps along and can push
                // what it meets. The old velocity is kept in metres per second and `WriteBack`
                // restores it after the step.
                const b2Vec2 kept = b.GetLinearVelocity();
                rb.velocityAfterMove_ = Vec2{kept.x, kept.y};
                b.SetLinearVelocity((1.0f / settings.fixedStep) * move);
                b.SetAwake(true);
            }
        }
        // Recorded after all teleports, so `WriteBack` sees just what the step itself changed.
        rb.stepStart_ = {b.GetPosition().x, b.GetPosition().y};
        rb.stepStartAngle_ = b.GetAngle();
    }

    // Where the collider's shape sits on the body of `frame` (the object the body belongs to),
    // in metres; nullopt for a shape too small to simulate. The shape's placement is read from
    // the local placements between the two objects only, so a moving body never changes it.
    std::optional<Collider2D::Placement> Place(Collider2D& c, const GameObject& frame) {
        const GameObject& o = c.gameObject();
        const ColliderShape2D shape = c.shape();
        Vec2 p = c.offset;
        float angle = 0.0f;
        // Each turn takes the point from one object's local space to its parent's: scale, then
        // rotate, then shift. It stops below `frame`, whose own position and rotation are already
        // those of the body; only its scale is still to be applied. An offset of 10 on a child at
        // x = 5 with scale 2 gives 25, a frame scale of 2 makes it 50, and at 100 units per metre
        // that is 0.5 metres.
        for (const GameObject* g = &o; g && g != &frame; g = g->parent()) {
            p = g->localPosition + Rotated(p * g->localScale, g->localRotation);
            angle += g->localRotation;
        }
        p = p * frame.lossyScale();
        const Vec2 scale = o.lossyScale();
        const Vec2 absScale{std::abs(scale.x), std::abs(scale.y)};
        Collider2D::Placement placement;
        placement.kind = shape.kind;
        placement.center = p * (1.0f / ppm());
        placement.angle = angle * kDegreesToRadians;
        placement.trigger = c.isTrigger;
        // Box2D welds points closer than its slop: anything smaller is no shape at all.
        const float smallest = 2.0f * b2_linearSlop;
        bool ok;
        if (shape.kind == ColliderShape2D::Kind::box) {
            // Box2D takes half extents, hence the 0.5: a width of 100 at scale 2 and 100 units per
            // metre gives a half width of 1 metre. Mirrored objects have negative scales, so
            // absolute values are used.
            const Vec2 half = shape.size * absScale * (0.5f / ppm());
            placement.halfSize = {std::abs(half.x), std::abs(half.y)};
            ok = placement.halfSize.x >= smallest && placement.halfSize.y >= smallest;
        } else {
            // A circle cannot become an ellipse, so the larger axis decides: radius 20 at scale
            // (1, 3) gives 60 units.
            placement.radius = shape.radius * std::max(absScale.x, absScale.y) / ppm();
            ok = placement.radius >= smallest;
        }
        // A NaN size already fails the comparisons above, but an infinite one passes them, and the
        // centre and angle have not been tested at all.
        ok = ok && std::isfinite(placement.center.x) && std::isfinite(placement.center.y) &&
             std::isfinite(placement.angle) && std::isfinite(placement.halfSize.x) &&
             std::isfinite(placement.halfSize.y) && std::isfinite(placement.radius);
        if (!ok) {
            // Placement runs before each step, so the flag keeps the log to one line per collider
            // until its shape becomes usable again.
            if (!c.reportedTooSmall_) {
                Log("collider too small to simulate: " + o.Path());
            }
            c.reportedTooSmall_ = true;
            return std::nullopt;
        }
        c.reportedTooSmall_ = false;
        return placement;
    }

    void DropFixture(Collider2D& c) {
        if (!c.fixture_) {
            return;
        }
        // Destroying a fixture makes Box2D recompute the body's mass from what is left, so the
        // configured mass must be applied again. For a collider on its own static body the stored
        // key is 0 and nothing is found.
        if (Rigidbody2D* rb = bodies.Find(c.fixtureBodyKey_)) {
            rb->massDirty_ = true;
        }
        c.fixture_->GetBody()->DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
    }

    void DropOwnBody(Collider2D& c) {
        if (!c.ownBody_) {
            return;
        }
        // The pointer is cleared first because destroying the body frees its fixtures. A fixture
        // sitting on a rigidbody is left alone.
        if (c.fixture_ && c.fixture_->GetBody() == c.ownBody_) {
            c.fixture_ = nullptr;  // goes with the body
        }
        world.DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }

    void SyncCollider(Collider2D& c) {
        const bool live = c.isActiveAndEnabled();
        Rigidbody2D* rb = live ? c.gameObject().GetComponentInParent<Rigidbody2D>() : nullptr;
        // A rigidbody that has not joined a physics world cannot carry the shape, so the collider
        // is treated as if it had none and gets a static body of its own.
        if (rb && !rb->world_) {
            rb = nullptr;
        }
        b2Body* target = nullptr;
        const GameObject* frame = nullptr;
        if (live && rb) {
            // The collider may have stood alone until now. Its static body goes before the fixture
            // is built on the rigidbody; otherwise the same collider would exist in two places.
            DropOwnBody(c);
            // This is null while the rigidbody has never been active. The collider then has no
            // placement and no fixture until the body exists.
            target = rb->body_;
            frame = &rb->gameObject();
        } else if (live) {
            GameObject& o = c.gameObject();
            const Vec2 p = o.position();
            const float r = o.rotation();
            if (!c.ownBody_) {
                // A default definition describes a static body, which is what a collider without a
                // rigidbody needs.
                b2BodyDef def;
                def.position = ToMeters(p);
                def.angle = r * kDegreesToRadians;
                c.ownBody_ = world.CreateBody(&def);
            } else if (p != c.ownPosition_ || r != c.ownRotation_) {
                Teleport(*c.ownBody_, ToMeters(p), r * kDegreesToRadians);
            }
            c.ownPosition_ = p;
            c.ownRotation_ = r;
            target = c.ownBody_;
            frame = &o;
        }
        const std::optional<Collider2D::Placement> placement =
            target ? Place(c, *frame) : std::nullopt;
        // A fixture is not changed in place: another body, shape, position or trigger flag means a
        // new one. Rebuilding ends the solid contacts it had, so those are reported as an exit
        // and, if still touching, a fresh enter.
        if (c.fixture_ &&
            (c.fixture_->GetBody() != target || !placement || *placement != c.built_)) {
            DropFixture(c);
        }
        if (!live) {
            DropOwnBody(c);
        }
        if (placement && !c.fixture_) {
            MakeFixture(c, *target, *placement, rb);
        }
        if (c.fixture_) {
            ApplyMaterial(c, rb);
        }
    }

    void MakeFixture(Collider2D& c, b2Body& body, const Collider2D::Placement& placement,
                     Rigidbody2D* rb) {
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef def;
        if (placement.kind == ColliderShape2D::Kind::box) {
            // The shapes are local variables; this is fine because `CreateFixture` clones the
            // shape it is given.
            box.SetAsBox(placement.halfSize.x, placement.halfSize.y,
                         b2Vec2(placement.center.x, placement.center.y), placement.angle);
            def.shape = &box;
        } else {
            circle.m_p.Set(placement.center.x, placement.center.y);
            circle.m_radius = placement.radius;
            def.shape = &circle;
        }
        def.isSensor = placement.trigger;
        // Equal density everywhere makes Box2D's computed mass proportional to area. `ApplyMass`
        // relies on that to spread the configured mass over the shapes.
        def.density = 1.0f;
        def.friction = kDefaultFriction;
        // Callbacks and queries get from a fixture back to its collider through this key.
        def.userData.pointer = c.key_;
        c.fixture_ = body.CreateFixture(&def);
        c.built_ = placement;
        c.fixtureBodyKey_ = rb ? rb->key_ : 0;
        if (rb) {
            rb->massDirty_ = true;
        }
    }

    void ApplyMaterial(Collider2D& c, const Rigidbody2D* rb) {
        // The collider's own material wins over the rigidbody's, and the defaults apply when
        // neither is set.
        const PhysicsMaterial2D* m = c.sharedMaterial ? c.sharedMaterial.get()
                                     : rb             ? rb->sharedMaterial.get()
                                                      : nullptr;
        const float friction = m ? m->friction : kDefaultFriction;
        const float bounciness = m ? m->bounciness : 0.0f;
        b2Fixture& f = *c.fixture_;
        // This runs for each simulated collider before every step, so the contact walk below is
        // kept for real changes. Materials are read by value here, which is how an edit to a
        // shared one reaches all its users.
        if (f.GetFriction() == friction && f.GetRestitution() == bounciness) {
            return;
        }
        f.SetFriction(friction);
        f.SetRestitution(bounciness);
        // Contacts mix their materials when they start; those already touching mix again.
        for (b2ContactEdge* e = f.GetBody()->GetContactList(); e; e = e->next) {
            if (e->contact->GetFixtureA() == &f || e->contact->GetFixtureB() == &f) {
                e->contact->ResetFriction();
                e->contact->ResetRestitution();
            }
        }
    }

    // The whole mass as set, spread like the colliders' areas.
    void ApplyMass(Rigidbody2D& rb) {
        rb.massDirty_ = false;
        rb.appliedMass_ = rb.mass;
        b2Body& b = *rb.body_;
        // Static and kinematic bodies have no mass in Box2D. A later change to dynamic marks the
        // mass dirty again in `SyncBody`.
        if (b.GetType() != b2_dynamicBody) {
            return;
        }
        // Starts from the density result, so that repeated calls do not scale an already scaled
        // inertia.
        b.ResetMassData();
        b2MassData data;
        b.GetMassData(&data);
        // A zero, negative, infinite or NaN mass counts as 1.
        const float mass = std::isfinite(rb.mass) && rb.mass > 0.0f ? rb.mass : 1.0f;
        if (b.GetFixtureList() && data.mass > 0.0f) {
            // Inertia grows in step with mass: shapes of 2 square metres weigh 2 at density 1, so
            // a configured mass of 5 multiplies the inertia by 2.5. The centre of mass stays where
            // the shapes put it.
            data.I *= mass / data.mass;
        } else {
            data.center.SetZero();
            // Without shapes there is nothing to derive inertia from. Zero makes Box2D treat the
            // body as one that torque cannot turn.
            data.I = 0.0f;
        }
        data.mass = mass;
        b.SetMassData(&data);
    }

    void SyncJoint(Joint2D& j) {
        const bool live = j.isActiveAndEnabled();
        Rigidbody2D* own = live ? j.gameObject().GetComponent<Rigidbody2D>() : nullptr;
        b2Body* self = own && own->world_ ? own->body_ : nullptr;
        b2Body* other = nullptr;
        Rigidbody2D* connected = nullptr;
        // Three cases: a reference that was never set holds on to the fixed body, a live one uses
        // its body, and one whose target is gone leaves `other` null, which breaks the joint
        // below.
        if (j.connectedBody.raw() == nullptr) {
            other = fixedBody;
        } else if (j.connectedBody) {
            connected = j.connectedBody.get();
            other = connected->world_ ? connected->body_ : nullptr;
        }
        // Box2D does not accept a joint from a body to itself.
        if (self && self == other) {
            other = nullptr;
        }
        // Covers hiding, removal and a changed `connectedBody`. If a body was destroyed in the
        // meantime, `SayGoodbye` has already cleared `joint_`, so the old body pointers are not
        // compared.
        if (j.joint_ && (!self || !other || self != j.jointSelf_ || other != j.jointOther_)) {
            world.DestroyJoint(j.joint_);
            j.joint_ = nullptr;
        }
        if (j.joint_) {
            j.Refresh(*j.joint_, ppm());
            return;
        }
        if (!self || !other) {
            return;
        }
        const Vec2 anchorWorld = j.gameObject().LocalToWorld(j.anchor);
        // The connected anchor is measured once. A joint that lets go and is made again keeps its
        // first anchor, so it pulls the bodies back together and does not accept the pose they
        // drifted to.
        if (j.autoConfigureConnectedAnchor && !j.configured_) {
            j.connectedAnchor =
                connected ? connected->gameObject().WorldToLocal(anchorWorld) : anchorWorld;
        }
        const Vec2 connectedWorld =
            connected ? connected->gameObject().LocalToWorld(j.connectedAnchor) : j.connectedAnchor;
        const b2Vec2 a = ToMeters(anchorWorld), c = ToMeters(connectedWorld);
        // `firstTime` is taken from `configured_` before the next line sets it, so this order
        // matters.
        j.joint_ = j.Make(world, *self, *other, {a.x, a.y}, {c.x, c.y}, ppm(), !j.configured_);
        j.configured_ = true;
        if (!j.joint_) {
            return;
        }
        j.joint_->GetUserData().pointer = j.key_;
        j.jointSelf_ = self;
        j.jointOther_ = other;
    }

    // The order is needed: colliders attach to bodies made in the first pass, the mass depends on
    // the fixtures from the second, and joints need both of their bodies in place.
    void Sync() {
        bodies.ForEach([&](Rigidbody2D& rb) {
            if (rb.attached()) {
                SyncBody(rb);
            }
        });
        colliders.ForEach([&](Collider2D& c) {
            if (c.attached()) {
                SyncCollider(c);
            }
        });
        bodies.ForEach([&](Rigidbody2D& rb) {
            if (rb.body_ && rb.massDirty_) {
                ApplyMass(rb);
            }
        });
        joints.ForEach([&](Joint2D& j) {
            if (j.attached()) {
                SyncJoint(j);
            }
        });
    }

    // --- After each step. ---

    void WriteBack(Rigidbody2D& rb) {
        if (!rb.body_ || !rb.body_->IsEnabled() || !rb.attached()) {
            return;
        }
        b2Body& b = *rb.body_;
        // Ends a `MovePosition` step: without this the body would fly on at the speed that was
        // used only to reach the target.
        if (rb.velocityAfterMove_) {
            b.SetLinearVelocity(b2Vec2(rb.velocityAfterMove_->x, rb.velocityAfterMove_->y));
            rb.velocityAfterMove_.reset();
        }
        if (b.GetType() == b2_staticBody) {
            return;
        }
        const b2Vec2 at = b.GetPosition();
        const float angle = b.GetAngle();
        // A body that did not move leaves its object untouched, so converting to metres and back
        // cannot make a resting object creep.
        if (Vec2{at.x, at.y} == rb.stepStart_ && angle == rb.stepStartAngle_) {
            return;
        }
        GameObject& o = rb.gameObject();
        o.SetPosition(ToUnits(at));
        const float parentRotation = o.parent() ? o.parent()->rotation() : 0.0f;
        // The body's angle is a world angle, so the parent's rotation is taken off before it is
        // stored as a local one.
        o.localRotation = angle / kDegreesToRadians - parentRotation;
        // Read back from the object because `SyncBody` compares against the same getters. A value
        // differing by rounding would look like a move by game code and cause a teleport before
        // the next step.
        rb.syncedPosition_ = o.position();
        rb.syncedRotation_ = o.rotation();
    }

    // Triggers are found by testing shapes, not by Box2D's contacts, so a kinematic trigger
    // finds a static one (Box2D only pairs bodies of which one is dynamic).
    void FindTriggerOverlaps() {
        struct Query : b2QueryCallback {
            std::vector<b2Fixture*> found;
            bool ReportFixture(b2Fixture* f) override {
                found.push_back(f);
                return true;
            }
        } query;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> now;
        colliders.ForEach([&](Collider2D& c) {
            b2Fixture* f = c.fixture_;
            // Fixtures of a disabled body have no broad-phase box, so `GetAABB` must not be asked
            // for one.
            if (!f || !f->IsSensor() || !f->GetBody()->IsEnabled()) {
                return;
            }
            const b2Body* body = f->GetBody();
            query.found.clear();
            // The query gives candidates whose bounding boxes are close; `b2TestOverlap` below
            // decides on the real shapes.
            world.QueryAABB(&query, f->GetAABB(0));
            for (b2Fixture* g : query.found) {
                const b2Body* otherBody = g->GetBody();
                if (otherBody == body) {
                    continue;
                }
                // Neither of two static bodies moves by simulation, so such pairs are not
                // reported, even if both are triggers.
                if (body->GetType() == b2_staticBody && otherBody->GetType() == b2_staticBody) {
                    continue;
                }
                const std::uint64_t otherKey = g->GetUserData().pointer;
                if (g->IsSensor() && otherKey < c.key_) {
                    continue;  // found from the other side
                }
                if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(),
                                   otherBody->GetTransform())) {
                    continue;
                }
                // The smaller key goes first, so a pair looks the same whichever side found it and
                // can be compared with the last step's.
                now.emplace_back(std::min(c.key_, otherKey), std::max(c.key_, otherKey));
            }
        });
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end()), now.end());

        std::vector<TriggerPair> next;
        next.reserve(now.size());
        auto before = triggers.begin();
        auto emit = [&](ContactKind kind, const TriggerPair& p) {
            pending.push_back({kind, p.first, p.second});
            pending.push_back({kind, p.second, p.first});
        };
        // Walks two sorted lists side by side. With 1-2 and 1-5 before and 1-5 and 2-3 now, 1-2
        // exits, 1-5 is carried over silently and 2-3 enters. Pairs are known by collider keys,
        // not fixtures, so a rebuilt fixture does not cause a false exit.
        for (const auto& [a, b] : now) {
            while (before != triggers.end() && std::pair(before->a, before->b) < std::pair(a, b)) {
                emit(ContactKind::triggerExit, *before++);
            }
            if (before != triggers.end() && before->a == a && before->b == b) {
                next.push_back(std::move(*before++));
                continue;
            }
            TriggerPair p{a, b, Share(colliders.Find(a)), Share(colliders.Find(b))};
            // A pair that cannot be held is not remembered either, so no exit will follow an enter
            // that was never sent.
            if (!p.first || !p.second) {
                continue;
            }
            emit(ContactKind::triggerEnter, p);
            next.push_back(std::move(p));
        }
        while (before != triggers.end()) {
            emit(ContactKind::triggerExit, *before++);
        }
        // The new list inherits the sorted order of `now`, which the next walk depends on.
        triggers = std::move(next);
    }

    // --- Handing out, after the steps. ---

    void Deliver() {
        // Handlers may cause more (an object hidden inside one ends its contacts); those wait
        // for the next frame, so one frame's handlers cannot feed each other forever.
        std::vector<PendingContact> batch = std::move(pending);
        // A moved-from vector has no promised content, so it is emptied explicitly before handlers
        // can add to it.
        pending.clear();
        for (const PendingContact& e : batch) {
            DeliverOne(e);
        }
    }

    void DeliverOne(const PendingContact& e) {
        // Checked at delivery, not when the contact was noted, because an earlier handler may have
        // removed or hidden this side. The other side has its own entry and can still be told.
        if (!e.self->attached()) {
            return;
        }
        GameObject& selfObject = e.self->gameObject();
        if (!selfObject.activeInHierarchy()) {
            return;
        }
        // The collider's object hears first, then the object of its rigidbody if that is a
        // different one. They are kept as references because a handler may remove either.
        std::vector<Ref<GameObject>> receivers{Ref<GameObject>(selfObject)};
        if (Rigidbody2D* rb = e.self->attachedRigidbody(); rb && &rb->gameObject() != &selfObject) {
            receivers.emplace_back(rb->gameObject());
        }
        Collision2D info;
        const bool collision =
            e.kind == ContactKind::collisionEnter || e.kind == ContactKind::collisionExit;
        if (collision) {
            // From the receiver's view `collider` is the one it met and `otherCollider` its own.
            info.collider = e.other.get();
            info.otherCollider = e.self.get();
            // If the other object has been removed, an exit still names the collider, while
            // `gameObject` and `rigidbody` stay at their defaults.
            if (e.other->attached()) {
                info.gameObject = Ref<GameObject>(e.other->gameObject());
                info.rigidbody = e.other->attachedRigidbody();
            }
            info.tag = e.other->tag();
            info.point = e.point;
            info.normal = e.normal;
            info.contactCount = e.contactCount;
            info.relativeVelocity = e.relativeVelocity;
        }
        for (const Ref<GameObject>& receiver : receivers) {
            if (!receiver || !receiver->activeInHierarchy()) {
                continue;
            }
            // A copy of the list, so handlers may add or remove components during the loop and
            // those in it stay alive. Each is tested again just before its call, as an earlier
            // handler may have disabled it.
            const std::vector<std::shared_ptr<Component>> components = receiver->components();
            for (const auto& component : components) {
                auto* b = dynamic_cast<Behaviour*>(component.get());
                if (!b || !b->isActiveAndEnabled()) {
                    continue;
                }
                GuardedStep(
                    [&] {
                        switch (e.kind) {
                            case ContactKind::triggerEnter:
                                b->OnTriggerEnter2D(*e.other);
                                break;
                            case ContactKind::triggerExit:
                                b->OnTriggerExit2D(*e.other);
                                break;
                            case ContactKind::collisionEnter:
                                b->OnCollisionEnter2D(info);
                                break;
                            case ContactKind::collisionExit:
                                b->OnCollisionExit2D(info);
                                break;
                        }
                    },
                    StepName{HookName(e.kind)});
            }
        }
    }

    void StepOnce() {
        Sync();
        world.Step(settings.fixedStep, settings.velocityIterations, settings.positionIterations);
        bodies.ForEach([&](Rigidbody2D& rb) { WriteBack(rb); });
        // Runs after the step so that triggers are tested at the positions the objects now show.
        FindTriggerOverlaps();
    }
};

PhysicsWorld2D::PhysicsWorld2D(Engine& engine, PhysicsSettings2D settings) {
    if (current) {
        throw std::logic_error("only one physics world at a time");
    }
    // Written as a negated comparison so that NaN is caught along with zero and negative values.
    if (!(settings.pixelsPerMeter > 0.0f) || !std::isfinite(settings.pixelsPerMeter)) {
        settings.pixelsPerMeter = PhysicsSettings2D{}.pixelsPerMeter;
    }
    if (!(settings.fixedStep > 0.0f) || !std::isfinite(settings.fixedStep)) {
        settings.fixedStep = PhysicsSettings2D{}.fixedStep;
    }
    // With a limit below 1 `Step` would never simulate and would drop its time as backlog.
    settings.maxStepsPerFrame = std::max(1, settings.maxStepsPerFrame);
    state_ = std::make_unique<State>(engine, settings);
    State& s = *state_;
    s.world.SetContactListener(&s);
    s.world.SetDestructionListener(&s);
    SetGravity(settings.gravity);
    b2BodyDef fixed;
    // A default body is static, sits at the world origin and has no shape, so nothing collides
    // with it.
    s.fixedBody = s.world.CreateBody(&fixed);
    current = this;
    // The callback holds `this`, so the destructor has to remove it from the engine.
    engine.SetPhysicsStep([this](float dt) { Step(dt); });
    // Objects already shown join now; later ones join when they are shown.
    WalkShown(engine.world(), [this](GameObject& o) {
        for (const auto& c : o.components()) {
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get())) {
                Enlist(*rb);
            } else if (auto* col = dynamic_cast<Collider2D*>(c.get())) {
                Enlist(*col);
            } else if (auto* j = dynamic_cast<Joint2D*>(c.get())) {
                Enlist(*j);
            }
        }
    });
}

PhysicsWorld2D::~PhysicsWorld2D() {
    State& s = *state_;
    // The listeners go first so that tearing down the world calls nothing back into this
    // half-dismantled state.
    s.world.SetContactListener(nullptr);
    s.world.SetDestructionListener(nullptr);
    s.pending.clear();
    s.triggers.clear();
    // The components outlive the world here (the engine removes them later): they let go of
    // everything Box2D owned.
    s.bodies.ForEach([](Rigidbody2D& rb) {
        // With `world_` null, a joint destroyed later skips its release and does not reach into a
        // world that is gone.
        rb.world_ = nullptr;
        rb.body_ = nullptr;
        rb.key_ = 0;
    });
    s.colliders.ForEach([](Collider2D& c) {
        c.world_ = nullptr;
        c.fixture_ = nullptr;
        c.ownBody_ = nullptr;
        c.key_ = 0;
    });
    s.joints.ForEach([](Joint2D& j) {
        j.world_ = nullptr;
        j.joint_ = nullptr;
        j.key_ = 0;
    });
    // The engine may have been destroyed or replaced already, so only its address is compared
    // before the stored reference is used.
    if (HasEngine() && &engine() == &s.engine) {
        s.engine.SetPhysicsStep(nullptr);
    }
    current = nullptr;
}

PhysicsWorld2D* PhysicsWorld2D::Current() {
    return current;
}

const PhysicsSettings2D& PhysicsWorld2D::settings() const {
    return state_->settings;
}

void PhysicsWorld2D::SetGravity(Vec2 g) {
    state_->settings.gravity = g;
    state_->world.SetGravity(state_->ToMeters(g));
}

int PhysicsWorld2D::bodyCount() const {
    // Leaves out the fixed body. Static bodies made for colliders without a rigidbody are counted.
    return state_->world.GetBodyCount() - 1;
}

void PhysicsWorld2D::Step(float dt) {
    State& s = *state_;
    // A zero, negative or non-finite frame time adds nothing, but steps already due and waiting
    // contacts are still handled.
    if (std::isfinite(dt) && dt > 0.0f) {
        s.accumulator += double(dt);
    }
    const double step = double(s.settings.fixedStep);
    int steps = 0;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. The small
    // tolerance lets a sum that rounding left just short of a step count as one.
    while (s.accumulator + 1e-7 >= step && steps < s.settings.maxStepsPerFrame) {
        s.StepOnce();
        s.accumulator -= step;
        ++steps;
    }
    // Still a full step behind after the limit: with at most 3 steps of 0.02, a frame of 0.1
    // leaves 0.04, which is discarded so that slow frames do not pile up ever more work.
    if (s.accumulator + 1e-7 >= step) {
        s.accumulator = 0.0;  // a stall: the backlog is dropped
    }
    // The tolerance can take the remainder slightly below zero.
    s.accumulator = std::max(s.accumulator, 0.0);
    // Called even when no step ran, so exits caused by removing objects between steps are not held
    // back.
    s.Deliver();
}

void PhysicsWorld2D::Enlist(Rigidbody2D& rb) {
    state_->Enlist(*this, state_->bodies, rb);
}

void PhysicsWorld2D::Enlist(Collider2D& c) {
    state_->Enlist(*this, state_->colliders, c);
}

void PhysicsWorld2D::Enlist(Joint2D& j) {
    state_->Enlist(*this, state_->joints, j);
}

void PhysicsWorld2D::Release(Rigidbody2D& rb) {
    State& s = *state_;
    if (rb.body_) {
        const b2Vec2 v = rb.body_->GetLinearVelocity();
        // Saved in game units and degrees, so a body that registers again starts with the motion
        // it had.
        rb.velocity_ = s.ToUnits(v);
        rb.angularVelocity_ = rb.body_->GetAngularVelocity() / kDegreesToRadians;
        // Its colliders' fixtures and its joints go with it (the goodbyes above).
        s.world.DestroyBody(rb.body_);
        rb.body_ = nullptr;
    }
    s.bodies.Remove(rb.key_);
    rb.key_ = 0;
    rb.world_ = nullptr;
}

void PhysicsWorld2D::Release(Collider2D& c) {
    State& s = *state_;
    // Ends its contacts while its key still names it, so the exits can be told.
    s.DropFixture(c);
    // Pairs in `triggers` are not touched here; the next step no longer finds the collider and
    // reports their exit.
    s.DropOwnBody(c);
    s.colliders.Remove(c.key_);
    c.key_ = 0;
    c.world_ = nullptr;
}

void PhysicsWorld2D::Release(Joint2D& j) {
    State& s = *state_;
    if (j.joint_) {
        // A direct `DestroyJoint` brings no goodbye call, so the pointers are cleared by hand.
        // `configured_` stays set, and the connected anchor survives a later registration.
        s.world.DestroyJoint(j.joint_);
    }
    j.joint_ = nullptr;
    j.jointSelf_ = j.jointOther_ = nullptr;
    s.joints.Remove(j.key_);
    j.key_ = 0;
    j.world_ = nullptr;
}

}  // namespace zalvoria
