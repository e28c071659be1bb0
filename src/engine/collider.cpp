/*
 * Attaches a collider to the physics world on enable and detaches it on disable, or on destruction
 * if a fixture remains.
 */
#include "engine/collider.h"

#include "engine/game_object.h"
#include "engine/physics.h"

namespace engine {

int Collider::layer() const { return gameObject()->Layer(); }

void Collider::OnEnable() {
    mWanted = true;
    Physics::Attach(*this);
}

void Collider::OnDisable() {
    mWanted = false;
    Physics::Detach(*this);
}

Collider::~Collider() {
    if (mFixture) Physics::Detach(*this);
}

}  // namespace engine
