#pragma once
// Inside the physics: the one Box2D world and what ties it to objects. physics.cpp runs the step
// and the callbacks, physics_bodies.cpp keeps bodies and transforms in step, physics_discrete.cpp
// decides when a step needs continuous collision and keeps balls stepped without it out of the
// solids, and physics_triggers.cpp keeps trigger pairs and the swept test. Engine code only.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/physics_sweep.h"

namespace engine {

inline constexpr float kToWorld = 1.f / Physics::kCanvasPerWorld;
inline constexpr float kDegToRad = 3.14159265358979f / 180.f;

inline b2Vec2 ToWorld(Vec2 canvas) { return {canvas.x * kToWorld, canvas.y * kToWorld}; }
inline Vec2 ToCanvas(b2Vec2 world) {
    return {world.x * Physics::kCanvasPerWorld, world.y * Physics::kCanvasPerWorld};
}
inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

/// The object or one of its ancestors is marked for removal.
inline bool Doomed(const GameObject* o) { return o && o->IsDoomed(); }

// The map from an object's local space to the canvas, composed the way Transform::LocalToWorld
// does it, so a parent shared by many bodies is walked once per step.
struct Frame {
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
    Vec2 t;
    float rot = 0;  // degrees, the sum Transform::Rotation gives
    Vec2 scale{1, 1};

    Vec2 Apply(Vec2 l) const { return {m00 * l.x + m01 * l.y + t.x, m10 * l.x + m11 * l.y + t.y}; }
    Frame Then(const Transform& child) const;
};

class FrameCache {
  public:
    void Clear() { mEntries.clear(); }
    Frame Of(const GameObject* o);

  private:
    std::vector<std::pair<const GameObject*, Frame>> mEntries;
    size_t mLast = 0;
};

struct Pose {
    Vec2 pos;   // canvas units
    float rot;  // degrees
    Vec2 scale;
};

struct PendingEvent {
    Ref<Collider> a, b;
    bool trigger;
    b2Vec2 normal;  // from a toward b
    b2Vec2 point;
};

// A trigger pair we track ourselves because Box2D holds no touching contact for it.
struct LoosePair {
    Collider* a;
    Collider* b;
    bool bothStill;  // neither body moves by itself: checked only when something was moved
};

// Moving bodies that meet no moving body (balls that pass through each other) are spread over
// several Box2D worlds, so no world has to find and filter their pairs every step. An extra world
// holds a copy of every body that does not move by itself, kept where the original is; contacts
// with a copy are the original's. Queries for still things need only the main world.
struct Spread {
    std::unique_ptr<b2World> world;
    int movers = 0;  // spread bodies in it
    std::unordered_map<const Rigidbody2D*, b2Body*> bodies;
    std::unordered_map<const Collider*, b2Fixture*> fixtures;
};

struct PhysicsWorld final : b2ContactListener, b2ContactFilter {
    std::unique_ptr<b2World> world;
    uint32_t matrix[Physics::kLayerCount];
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Collider*> triggers;
    std::vector<PendingEvent> events, delivering;
    std::vector<LoosePair> loose;
    std::vector<Ref<Component>> receivers;
    std::vector<Ref<Rigidbody2D>> rehome;
    FrameCache frames;
    SweptPath sweep;
    bool stillMoved = false;  // a static or kinematic body moved or appeared this step
    float dt = 1.f / 120.f;
    uint64_t seenDooms = ~uint64_t{0};  // World::Dooms() at the last scan for doomed objects
    // Box2D's 16 category bits, handed to layers as fixtures first use them. Past 16 layers in
    // use, our own filter decides every pair instead.
    int8_t slotOf[Physics::kLayerCount];
    int slotsUsed = 0;
    bool ownFilter = false;
    // Spreading (physics_spread.cpp).
    static constexpr int kMoversPerWorld = 32;
    static constexpr size_t kMaxSpreads = 15;  // extra worlds beside the main one
    std::vector<Spread> spreads;
    int mainMovers = 0;         // spread bodies left in the main world
    uint32_t movingLayers = 0;  // layers of moving bodies, as of the last check
    bool spreadChecked = true;  // false: something changed that spread bodies may now meet
    bool spreadOff = false;     // a spread body came to meet a moving one: no more spreading

    PhysicsWorld();
    ~PhysicsWorld() override;
    void Fresh();
    void Reset();

    static Collider* Of(b2Fixture* f) {
        return reinterpret_cast<Collider*>(f->GetUserData().pointer);
    }
    bool Meet(int a, int b) const {
        return a >= 0 && a < Physics::kLayerCount && b >= 0 && b < Physics::kLayerCount &&
               (matrix[a] >> b & 1u);
    }

    // The step and its callbacks (physics.cpp).
    void Step(float stepDt);
    void Deliver();
    void DeliverTo(const Ref<Collider>& self, const Ref<Collider>& other, const PendingEvent& e,
                   float side);
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    /// The category and mask bits of a layer; may hand out a bit and refilter everything.
    b2Filter FilterOf(int layer);
    void RefilterAll();
    // Continuous collision or not (physics_discrete.cpp).
    /// Continuous collision for the coming step only when some body could get through.
    void ChooseContinuous();
    /// Round bodies that ended a discrete step inside a solid go back to where they touched it.
    void KeepOutOfSolids();
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Bodies, fixtures and transforms (physics_bodies.cpp).
    void Attach(Collider& c);
    void Detach(Collider& c);
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void ReleaseBody(Rigidbody2D& rb);
    /// Bodies follow transforms moved since the last step; a query only teleports.
    void SyncIn(bool query);
    /// Moving bodies write their pose back; held speeds are restored.
    void SyncOut();
    void Reshape(Collider& c, const Collider::Geometry& g);
    Pose PoseOf(const GameObject* o);
    void WriteBack(GameObject* o, b2Vec2 pos, float angle, bool withRotation);
    b2Body* CreateB2Body(b2World& into, b2BodyType type, const Pose& p, Rigidbody2D* rb);
    static Collider::Geometry GeometryOf(const Collider& c, Vec2 scale);
    static Rigidbody2D* OwnerBody(const Collider& c);

    // Trigger pairs and the swept test (physics_triggers.cpp).
    void AddTrigger(Collider& c);
    void RemoveTrigger(Collider& c);
    /// Records that a trigger pair is inside each other and queues the entry.
    void Enter(Collider& a, Collider& b, bool box2d);
    /// Drops every pair of c (it left the world).
    void Forget(Collider& c);
    bool StillTouching(Collider& a, Collider& b) const;
    void DropParted();
    void StillTriggerPass();
    void SweepBullets();
    static Collider::Touch* FindTouch(Collider& a, Collider& b);
    static void SetBox2d(Collider& a, Collider& b, bool on);
    static void Unlink(Collider& from, const Collider& other);
    static bool IsStill(const Collider& c);

    // Spreading moving bodies over worlds (physics_spread.cpp).
    /// The world a new body goes into; a body that may be spread is counted in it.
    b2World* WorldFor(Rigidbody2D& rb, b2BodyType type);
    /// Uncounts a spread body leaving its world.
    void Unspread(Rigidbody2D& rb);
    void AddSpread();
    void MirrorBody(Spread& s, const Rigidbody2D& rb);
    void Mirror(Spread& s, const Collider& c);
    /// Drops the copies of a collider (before its fixture goes) or of a body (after its
    /// fixtures went).
    void Unmirror(const Collider& c);
    void UnmirrorBody(const Rigidbody2D& rb);
    /// Copies follow their original's pose and speeds.
    void CopyMotion(const Rigidbody2D& rb);
    void CopyMotion(const Collider& c);
    /// fn(fixture) for the copies of a collider's fixture.
    template <class Fn>
    void ForEachCopy(const Collider& c, Fn&& fn) {
        for (Spread& s : spreads)
            if (auto it = s.fixtures.find(&c); it != s.fixtures.end()) fn(it->second);
    }
    /// Drops empty extra worlds and, when a spread body could now meet a moving one, gathers
    /// every spread body back into the main world for good.
    void CheckSpread();
    void StepAll(float stepDt);
    void SetContinuousAll(bool on);
};

}  // namespace engine
