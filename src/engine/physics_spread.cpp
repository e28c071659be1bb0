// Spreading moving bodies that meet no moving body over several Box2D worlds. Box2D pairs every
// two bodies whose boxes meet before it filters them, so balls that never touch each other still
// cost it more per ball the more there are; a world of 32 of them costs little more per ball
// than a world of a few, and even 50 balls step faster in two worlds than in one.
#include <algorithm>

#include "engine/physics_world.h"

namespace engine {
namespace {

b2FixtureDef CopyOf(b2Fixture* f) {
    b2FixtureDef def;
    def.shape = f->GetShape();
    def.friction = f->GetFriction();
    def.restitution = f->GetRestitution();
    def.restitutionThreshold = f->GetRestitutionThreshold();
    def.density = f->GetDensity();
    def.isSensor = f->IsSensor();
    def.filter = f->GetFilterData();
    def.userData = f->GetUserData();
    return def;
}

b2Body* CopyOf(b2World& into, const b2Body* body) {
    b2BodyDef def;
    def.type = body->GetType();
    def.position = body->GetPosition();
    def.angle = body->GetAngle();
    def.linearVelocity = body->GetLinearVelocity();
    def.angularVelocity = body->GetAngularVelocity();
    return into.CreateBody(&def);
}

void FollowMotion(b2Body* copy, const b2Body* body) {
    copy->SetTransform(body->GetPosition(), body->GetAngle());
    copy->SetLinearVelocity(body->GetLinearVelocity());
    copy->SetAngularVelocity(body->GetAngularVelocity());
}

}  // namespace

b2World* PhysicsWorld::WorldFor(Rigidbody2D& rb, b2BodyType type) {
    rb.mSpread = false;
    const int layer = rb.gameObject()->Layer();
    if (type != b2_dynamicBody || spreadOff || layer < 0 || layer >= Physics::kLayerCount)
        return world.get();
    movingLayers |= 1u << layer;
    if (matrix[layer] & movingLayers) return world.get();
    rb.mSpread = true;
    // The emptiest world, a new one when all are full.
    Spread* best = nullptr;
    int fewest = mainMovers;
    for (Spread& s : spreads)
        if (s.movers < fewest) {
            fewest = s.movers;
            best = &s;
        }
    if (fewest >= kMoversPerWorld && spreads.size() < kMaxSpreads) {
        AddSpread();
        best = &spreads.back();
    }
    if (!best) {
        ++mainMovers;
        return world.get();
    }
    ++best->movers;
    return best->world.get();
}

void PhysicsWorld::Unspread(Rigidbody2D& rb) {
    if (!rb.mSpread) return;
    rb.mSpread = false;
    b2World* w = rb.mBody->GetWorld();
    if (w == world.get()) {
        --mainMovers;
        return;
    }
    for (Spread& s : spreads)
        if (s.world.get() == w) --s.movers;
}

void PhysicsWorld::AddSpread() {
    Spread& s = spreads.emplace_back();
    s.world = std::make_unique<b2World>(b2Vec2(0, 0));
    s.world->SetContactListener(this);
    s.world->SetAllowSleeping(false);
    s.world->SetContinuousPhysics(world->GetContinuousPhysics());
    if (ownFilter) s.world->SetContactFilter(this);
    for (Rigidbody2D* rb : bodies)
        if (rb->mBody->GetType() != b2_dynamicBody) MirrorBody(s, *rb);
    for (Collider* c : colliders)
        if (c->mFixture->GetBody()->GetType() != b2_dynamicBody) Mirror(s, *c);
}

void PhysicsWorld::MirrorBody(Spread& s, const Rigidbody2D& rb) {
    s.bodies[&rb] = CopyOf(*s.world, rb.mBody);
}

void PhysicsWorld::Mirror(Spread& s, const Collider& c) {
    b2Body* body = nullptr;
    if (c.mOwnBody) {
        body = CopyOf(*s.world, c.mOwnBody);
    } else if (auto it = s.bodies.find(c.mRigidbody); it != s.bodies.end()) {
        body = it->second;
    } else {
        return;
    }
    b2FixtureDef def = CopyOf(c.mFixture);
    s.fixtures[&c] = body->CreateFixture(&def);
}

void PhysicsWorld::Unmirror(const Collider& c) {
    for (Spread& s : spreads) {
        auto it = s.fixtures.find(&c);
        if (it == s.fixtures.end()) continue;
        if (c.mOwnBody)
            s.world->DestroyBody(it->second->GetBody());
        else
            it->second->GetBody()->DestroyFixture(it->second);
        s.fixtures.erase(it);
    }
}

void PhysicsWorld::UnmirrorBody(const Rigidbody2D& rb) {
    for (Spread& s : spreads) {
        auto it = s.bodies.find(&rb);
        if (it == s.bodies.end()) continue;
        s.world->DestroyBody(it->second);
        s.bodies.erase(it);
    }
}

void PhysicsWorld::CopyMotion(const Rigidbody2D& rb) {
    for (Spread& s : spreads)
        if (auto it = s.bodies.find(&rb); it != s.bodies.end()) FollowMotion(it->second, rb.mBody);
}

void PhysicsWorld::CopyMotion(const Collider& c) {
    ForEachCopy(c, [&](b2Fixture* f) { FollowMotion(f->GetBody(), c.mOwnBody); });
}

void PhysicsWorld::CheckSpread() {
    std::erase_if(spreads, [](const Spread& s) { return s.movers == 0; });
    if (spreadChecked) return;
    spreadChecked = true;
    movingLayers = 0;
    for (Rigidbody2D* rb : bodies)
        if (rb->mBody->GetType() == b2_dynamicBody)
            for (b2Fixture* f = rb->mBody->GetFixtureList(); f; f = f->GetNext())
                if (int l = Of(f)->mLayer; l >= 0 && l < Physics::kLayerCount)
                    movingLayers |= 1u << l;
    bool meets = false;
    for (Rigidbody2D* rb : bodies)
        for (b2Fixture* f = rb->mSpread ? rb->mBody->GetFixtureList() : nullptr; f && !meets;
             f = f->GetNext()) {
            int l = Of(f)->mLayer;
            meets = l < 0 || l >= Physics::kLayerCount || (matrix[l] & movingLayers);
        }
    if (!meets) return;
    // Rare (a layer of balls set to meet a moving layer): each is put into the main world anew,
    // so a pair already touching is reported again.
    spreadOff = true;
    std::vector<Ref<Rigidbody2D>> moving;
    for (Rigidbody2D* rb : bodies)
        if (rb->mSpread) moving.emplace_back(rb);
    for (auto& rb : moving) {
        RemoveBody(*rb);
        AddBody(*rb);
    }
    spreads.clear();
}

void PhysicsWorld::SetContinuousAll(bool on) {
    world->SetContinuousPhysics(on);
    for (Spread& s : spreads) s.world->SetContinuousPhysics(on);
}

}  // namespace engine
