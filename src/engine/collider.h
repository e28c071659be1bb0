#pragma once
// Box and circle colliders, solid or trigger. A collider lives on its object's Rigidbody2D (and
// is out of the world while that body is), or, on an object without one, on a static body of
// its own that follows the object's transform. Sizes are canvas units and scale with the
// object's lossy scale. Material: no friction, full restitution at any speed.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

class Collider : public Component {
  public:
    /// Bodies pass through a trigger; it reports OnTriggerEnter instead of a contact.
    bool isTrigger = false;
    /// Centre offset in the object's local space, canvas units.
    Vec2 offset;

    /// The object's layer, which the collision matrix reads.
    int layer() const;
    /// The Rigidbody2D whose body this collider is on; null for a collider alone.
    Rigidbody2D* attachedRigidbody() const { return mRigidbody; }
    /// True while the collider is in the physics world.
    bool IsInWorld() const { return mFixture != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

  protected:
    enum class Kind { Box, Circle };
    // Room for the triggers a ball is inside at once, taken as it is made rather than in the
    // step where it first meets one.
    explicit Collider(Kind kind) : mKind(kind) { mTouches.reserve(4); }

  private:
    friend class Physics;
    friend struct PhysicsWorld;
    // Body-local shape in world units: centre, and half extents (a circle keeps its radius in ex).
    struct Geometry {
        float cx = 0, cy = 0, ex = 0, ey = 0;
        bool operator==(const Geometry&) const = default;
    };
    struct Touch {
        Collider* other;
        bool box2d;  // Box2D holds a touching contact for the pair
    };

    Kind mKind;
    bool mWanted = false;  // enabled on an active object
    b2Fixture* mFixture = nullptr;
    b2Body* mOwnBody = nullptr;
    Rigidbody2D* mRigidbody = nullptr;
    int mIndex = -1;         // in the world's collider list
    int mTriggerIndex = -1;  // in the world's trigger list
    int mLayer = 0;
    bool mSensor = false;
    Geometry mGeometry;
    Vec2 mSyncedPos;  // canvas pose of an own static body
    float mSyncedRot = 0;
    std::vector<Touch> mTouches;  // triggers this one is inside, or that are inside it
};

class BoxCollider2D final : public Collider {
  public:
    BoxCollider2D() : Collider(Kind::Box) {}
    /// Canvas units; zero takes the rect transform's size, centred on the rect.
    Vec2 size;
};

class CircleCollider2D final : public Collider {
  public:
    CircleCollider2D() : Collider(Kind::Circle) {}
    /// Canvas units; zero takes half the rect's smaller side, centred on the rect.
    float radius = 0;
};

}  // namespace engine
