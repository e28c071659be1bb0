#pragma once
// 2D physics on Box2D. Bodies sit where their objects' transforms are; world units are canvas
// units / 100, velocities world units a second. No gravity, no friction, elastic bounces.
// Contacts and trigger entries of a fixed step reach the components of both objects right after
// that step, on the main thread, in the order they happened.
#include <cstdint>

#include "engine/collider.h"
#include "engine/math.h"
#include "engine/rigidbody.h"

namespace engine {

class GameObject;

/// What OnCollisionEnter is told about the other side of a solid contact that began.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody2D* rigidbody = nullptr;  // its Rigidbody2D, null for a collider alone
    GameObject* gameObject = nullptr;
    int layer = 0;  // the other object's layer
    Vec2 normal;    // unit, pointing from the other collider toward this one
    Vec2 point;     // canvas units
};

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec2 point;  // canvas units
    Vec2 normal;
    float distance = 0;  // canvas units from the origin
    explicit operator bool() const { return collider != nullptr; }
};

class Physics {
  public:
    static constexpr float kCanvasPerWorld = 100;
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr int kLayerCount = 32;

    /// The collision matrix, symmetric; every pair of layers collides until told otherwise.
    /// Filtered pairs neither touch nor report triggers.
    static void SetLayerCollision(int a, int b, bool collide);
    static bool LayersCollide(int a, int b);

    /// The nearest collider hit along a ray; origin and distance in canvas units. layerMask
    /// has bit n set for layer n.
    static RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance,
                              uint32_t layerMask = kAllLayers, bool hitTriggers = false);

    /// One fixed step of dt seconds followed by its callbacks. The frame loop calls it once the
    /// physics world exists.
    static void Step(float dt);

    /// A fresh world and matrix; live bodies and colliders are put back into it (tests).
    static void Reset();
    /// Bodies in the world; for tests and diagnostics.
    static int BodyCount();
    /// Whether Box2D times its steps for b2World::GetProfile, as the library does on its own.
    /// Off by default: nothing here reads the profile, and the library reads the clock seven
    /// times for every island it solves, which costs more than moving a free ball. Benchmarks
    /// turn it on to compare with plain Box2D.
    static void SetBox2dProfile(bool on);

  private:
    friend class Collider;
    friend class Rigidbody2D;
    static void Attach(Collider& c);
    static void Detach(Collider& c);
    static void AddBody(Rigidbody2D& rb);
    static void RemoveBody(Rigidbody2D& rb);
    static void ReleaseBody(Rigidbody2D& rb);
    static void SetBodyVelocity(Rigidbody2D& rb, Vec2 v);
    static Vec2 BodyVelocity(const Rigidbody2D& rb);
};

}  // namespace engine
