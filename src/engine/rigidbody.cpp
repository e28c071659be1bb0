#include "engine/rigidbody.h"

#include "engine/physics.h"

namespace engine {

Vec2 Rigidbody2D::velocity() const { return mBody ? Physics::BodyVelocity(*this) : mVelocity; }

void Rigidbody2D::SetVelocity(Vec2 v) {
    mVelocity = v;
    if (mBody) Physics::SetBodyVelocity(*this, v);
}

void Rigidbody2D::OnEnable() { Physics::AddBody(*this); }
void Rigidbody2D::OnDisable() { Physics::RemoveBody(*this); }

void Rigidbody2D::OnDestroy() {
    // The object may live on without us (a removed component): its colliders then stand alone.
    mDying = true;
    Physics::ReleaseBody(*this);
}

Rigidbody2D::~Rigidbody2D() {
    if (mBody) Physics::RemoveBody(*this);
}

}  // namespace engine
