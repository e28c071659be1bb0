#pragma once
// A rigid body whose velocity game code sets directly. Its object's transform is where the body
// is: physics writes the pose of moving bodies back after every step, and a transform moved by
// game code or a tween carries the body along before the next one. A kinematic body whose
// transform moved is steered there through the next step, so the bodies it meets feel it move.
#include "engine/component.h"
#include "engine/math.h"

class b2Body;

namespace engine {

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D final : public Component {
  public:
    /// Read at every step; changing it changes the live body.
    BodyType bodyType = BodyType::Dynamic;
    /// Continuous collision against other moving bodies too, and the swept trigger test.
    bool isBullet = false;
    /// When above zero, the speed is set back to this after every step (direction kept), so
    /// elastic bounces never make it creep. A body at rest stays at rest. Set it anew when the
    /// intended speed changes.
    float fixedSpeed = 0;
    /// The body never turns.
    bool freezeRotation = false;

    /// World units per second (canvas units / 100). Kept while the body is out of the world.
    /// A change takes effect at once, also from inside a contact or trigger callback.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);

    /// True while the body is in the physics world (enabled, object active).
    bool IsInWorld() const { return mBody != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Rigidbody2D() override;

  private:
    friend class Physics;
    friend struct PhysicsWorld;
    b2Body* mBody = nullptr;
    Vec2 mVelocity;
    int mIndex = -1;       // in the world's body list
    bool mDying = false;   // OnDestroy ran: its colliders stand alone
    bool mDriven = false;  // a kinematic body steered toward its moved transform this step
    bool mSpread = false;  // counted as a body that may sit in any of the worlds
    Vec2 mSyncedPos;       // canvas pose the body and the transform last agreed on
    float mSyncedRot = 0;
    float mFromX = 0, mFromY = 0;  // world position before the step
};

}  // namespace engine
