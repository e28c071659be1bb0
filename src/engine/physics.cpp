// The world, the fixed step and the delivery of what it reported.
#include "engine/physics.h"

#include <box2d/b2_time_of_impact.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/engine.h"
#include "engine/physics_world.h"

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

bool gTornDown = false;  // the world is gone (process exit); components must not touch it

PhysicsWorld& TheWorld() {
    static PhysicsWorld w;
    return w;
}

// Null once the world is gone at exit, so late component destructors leave it alone.
PhysicsWorld* Live() { return gTornDown ? nullptr : &TheWorld(); }

}  // namespace

PhysicsWorld::PhysicsWorld() {
    Fresh();
    Engine::SetPhysicsStep(&Physics::Step);
}

PhysicsWorld::~PhysicsWorld() { gTornDown = true; }

void PhysicsWorld::Fresh() {
    world = std::make_unique<b2World>(b2Vec2(0, 0));
    world->SetContactListener(this);
    world->SetAllowSleeping(false);  // a body at rest still sees what moves into it
    std::fill(std::begin(matrix), std::end(matrix), Physics::kAllLayers);
    std::fill(std::begin(slotOf), std::end(slotOf), int8_t{-1});
    slotsUsed = 0;
    ownFilter = false;
    seenDooms = ~uint64_t{0};
    events.clear();
    loose.clear();
}

void PhysicsWorld::Reset() {
    std::vector<Ref<Rigidbody2D>> liveBodies(bodies.begin(), bodies.end());
    std::vector<Ref<Collider>> liveColliders;
    for (Collider* c : colliders)
        if (!c->mRigidbody) liveColliders.emplace_back(c);
    while (!colliders.empty()) Detach(*colliders.back());
    while (!bodies.empty()) RemoveBody(*bodies.back());
    Fresh();
    for (auto& rb : liveBodies)
        if (rb) AddBody(*rb);
    for (auto& c : liveColliders)
        if (c) Attach(*c);
}

void PhysicsWorld::Step(float stepDt) {
    dt = stepDt;
    SyncIn(false);
    ChooseContinuous();
    world->Step(stepDt, kVelocityIterations, kPositionIterations);
    if (!world->GetContinuousPhysics()) KeepOutOfSolids();
    SyncOut();
    SweepBullets();
    DropParted();
    if (stillMoved) StillTriggerPass();
    stillMoved = false;
    Deliver();
}

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return Meet(Of(a)->mLayer, Of(b)->mLayer);
}

b2Filter PhysicsWorld::FilterOf(int layer) {
    b2Filter f;
    if (ownFilter) return f;  // Box2D's defaults: every pair reaches ShouldCollide
    if (layer < 0 || layer >= Physics::kLayerCount) {
        f.categoryBits = f.maskBits = 0;  // meets nothing, as Meet says
        return f;
    }
    if (slotOf[layer] < 0) {
        if (slotsUsed == 16) {
            ownFilter = true;
            world->SetContactFilter(this);
            RefilterAll();
            return FilterOf(layer);
        }
        slotOf[layer] = static_cast<int8_t>(slotsUsed++);
        RefilterAll();  // layers already in use may meet this one
    }
    f.categoryBits = static_cast<uint16_t>(1u << slotOf[layer]);
    f.maskBits = 0;
    for (int other = 0; other < Physics::kLayerCount; ++other)
        if (slotOf[other] >= 0 && Meet(layer, other))
            f.maskBits |= static_cast<uint16_t>(1u << slotOf[other]);
    return f;
}

void PhysicsWorld::RefilterAll() {
    for (Collider* c : colliders) c->mFixture->SetFilterData(FilterOf(c->mLayer));
}

// Without continuous collision a moving body can only be caught in a step's end pose. A circle
// that moves less than its radius in a step cannot get its centre past the near face of a solid
// of any thickness, so the next step's contact pushes it back out on the side it came from. A
// ball moves 12.8 u/s / 120 = 0.107 units a step against its 0.12 radius (and walls and bricks
// are at least 0.4 thick: going straight through would take 0.64), so a volley steps discretely;
// anything faster, or a board that moves into the balls fast enough, turns it back on.
void PhysicsWorld::ChooseContinuous() {
    float worst = -b2_maxFloat;  // a dynamic body's reach in one step beyond its smallest extent
    float kinematic = 0, dynamic = 0;
    uint32_t dynamicLayers = 0;
    for (Rigidbody2D* rb : bodies) {
        b2Body* body = rb->mBody;
        if (body->GetType() == b2_staticBody) continue;
        float reach = body->GetLinearVelocity().Length() * dt;
        if (body->GetType() == b2_kinematicBody) {
            float turn = std::abs(body->GetAngularVelocity()) * dt;
            for (b2Fixture* f = turn > 0 ? body->GetFixtureList() : nullptr; f; f = f->GetNext()) {
                const Collider::Geometry& g = Of(f)->mGeometry;  // a turn sweeps its far corner
                reach = std::max(reach, turn * (std::hypot(g.cx, g.cy) + std::hypot(g.ex, g.ey)));
            }
            kinematic = std::max(kinematic, reach);
            continue;
        }
        dynamic = std::max(dynamic, reach);
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            const Collider* c = Of(f);
            float extent = c->mKind == Collider::Kind::Circle
                               ? c->mGeometry.ex
                               : std::min(c->mGeometry.ex, c->mGeometry.ey);
            worst = std::max(worst, reach - extent);
            if (c->mLayer >= 0 && c->mLayer < Physics::kLayerCount)
                dynamicLayers |= 1u << c->mLayer;
        }
    }
    float others = kinematic;
    for (int l = 0; l < Physics::kLayerCount; ++l)
        if ((dynamicLayers >> l & 1u) && (matrix[l] & dynamicLayers))
            others = std::max(others, dynamic);
    world->SetContinuousPhysics(worst + others >= 0);
}

namespace {

constexpr float kRest = -0.5f * b2_linearSlop;  // where a ball is put back: touching, not inside

// How far apart a ball and a solid are now, skins included (negative: overlapping), and the
// normal from the solid toward the ball; false when they are apart.
bool Separation(const b2Fixture* theirs, const b2Transform& xt, const b2CircleShape* ball,
                const b2Transform& xb, b2WorldManifold& wm) {
    b2Manifold m;
    if (theirs->GetType() == b2Shape::e_polygon)
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(theirs->GetShape()), xt,
                                  ball, xb);
    else if (theirs->GetType() == b2Shape::e_circle)
        b2CollideCircles(&m, static_cast<const b2CircleShape*>(theirs->GetShape()), xt, ball, xb);
    if (m.pointCount == 0) return false;
    wm.Initialize(&m, xt, theirs->GetShape()->m_radius, xb, ball->m_radius);
    return true;
}

// fn(their fixture, their body, the ball's circle) for each solid a round body may be in.
template <class Fn>
void ForEachSolid(b2Body* body, Fn&& fn) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        b2Fixture* fa = e->contact->GetFixtureA();
        b2Fixture* fb = e->contact->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor() || e->other->GetType() == b2_dynamicBody) continue;
        b2Fixture* mine = fa->GetBody() == body ? fa : fb;
        if (mine->GetType() != b2Shape::e_circle) continue;
        fn(mine == fa ? fb : fa, e->other, static_cast<const b2CircleShape*>(mine->GetShape()));
    }
}

}  // namespace

// Stepped discretely, a ball ends a step where it got to, up to a step deep in what it met. Only
// such a ball goes back along its path to where it first touched (Box2D's own time of impact,
// worked out for these few pairs instead of every pair near every ball), and the next step's
// contact bounces it off the face it came to. Back along the path rather than out along the
// normal: at a seam between two bricks the nearest face may be a side one, and the bounce would
// go sideways.
void PhysicsWorld::KeepOutOfSolids() {
    for (Rigidbody2D* rb : bodies) {
        b2Body* body = rb->mBody;
        if (body->GetType() != b2_dynamicBody || !body->GetContactList()) continue;
        const b2Vec2 from(rb->mFromX, rb->mFromY), to = body->GetPosition();
        float first = 1;
        bool inside = false;  // already in when the step began
        ForEachSolid(body, [&](b2Fixture* theirs, b2Body* other, const b2CircleShape* ball) {
            b2WorldManifold wm;
            if (!Separation(theirs, other->GetTransform(), ball, body->GetTransform(), wm) ||
                wm.separations[0] > -b2_linearSlop)
                return;
            b2TOIInput in;
            in.proxyA.Set(theirs->GetShape(), 0);
            in.proxyB.Set(ball, 0);
            // A kinematic body moved through the step too; a static one was put where it is.
            in.sweepA = {
                other->GetLocalCenter(), other->GetWorldCenter() - dt * other->GetLinearVelocity(),
                other->GetWorldCenter(), other->GetAngle() - dt * other->GetAngularVelocity(),
                other->GetAngle(),       0};
            b2Vec2 centre = body->GetLocalCenter();
            in.sweepB = {centre,
                         from + b2Mul(body->GetTransform().q, centre),
                         body->GetWorldCenter(),
                         body->GetAngle(),
                         body->GetAngle(),
                         0};
            in.tMax = 1;
            b2TOIOutput out;
            b2TimeOfImpact(&out, &in);
            if (out.state == b2TOIOutput::e_touching && out.t > 0)
                first = std::min(first, out.t);
            else
                inside = true;
        });
        if (first < 1) body->SetTransform(from + first * (to - from), body->GetAngle());
        if (first == 1 && !inside) continue;
        // Out of the skin to rest on the surface, also when it started inside.
        ForEachSolid(body, [&](b2Fixture* theirs, b2Body* other, const b2CircleShape* ball) {
            b2WorldManifold wm;
            if (Separation(theirs, other->GetTransform(), ball, body->GetTransform(), wm) &&
                wm.separations[0] < kRest)
                body->SetTransform(body->GetPosition() + (kRest - wm.separations[0]) * wm.normal,
                                   body->GetAngle());
        });
    }
}

// Box2D calls these inside its step: they only record, game code hears of it afterwards.
void PhysicsWorld::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* a = Of(fa);
    Collider* b = Of(fb);
    if (fa->IsSensor() || fb->IsSensor()) {
        if (FindTouch(*a, *b))
            SetBox2d(*a, *b, true);  // the swept test saw it first
        else
            Enter(*a, *b, true);
        return;
    }
    b2WorldManifold m;
    contact->GetWorldManifold(&m);
    int n = contact->GetManifold()->pointCount;
    b2Vec2 point = n == 2   ? 0.5f * (m.points[0] + m.points[1])
                   : n == 1 ? m.points[0]
                            : 0.5f * (fa->GetBody()->GetPosition() + fb->GetBody()->GetPosition());
    events.push_back({a, b, false, m.normal, point});
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    Collider* a = Of(fa);
    Collider* b = Of(fb);
    if (!FindTouch(*a, *b)) return;
    // Parted for Box2D; ours until the shapes are apart.
    SetBox2d(*a, *b, false);
    loose.push_back({a, b, IsStill(*a) && IsStill(*b)});
}

void PhysicsWorld::Deliver() {
    delivering.swap(events);
    for (const PendingEvent& e : delivering) {
        DeliverTo(e.a, e.b, e, -1);
        DeliverTo(e.b, e.a, e, 1);
    }
    delivering.clear();
}

// Every enabled component of self's object hears of other, unless a callback before it
// destroyed or deactivated self's object.
void PhysicsWorld::DeliverTo(const Ref<Collider>& selfRef, const Ref<Collider>& otherRef,
                             const PendingEvent& e, float side) {
    Collider* self = selfRef.Get();
    Collider* other = otherRef.Get();
    if (!self || !other) return;
    GameObject* go = self->gameObject();
    if (Doomed(go) || !go->ActiveInHierarchy()) return;
    size_t first = receivers.size();  // a stack, in case a callback ever delivers again
    for (auto& comp : go->Components()) receivers.emplace_back(comp.get());
    Collision hit;
    if (!e.trigger) {
        hit.collider = other;
        hit.rigidbody = other->mRigidbody;
        hit.gameObject = other->gameObject();
        hit.layer = other->gameObject()->Layer();
        hit.normal = FromB2(side * e.normal);
        hit.point = ToCanvas(e.point);
    }
    for (size_t i = first; i < receivers.size(); ++i) {
        Component* comp = receivers[i].Get();
        if (!comp || !comp->IsActiveAndEnabled()) continue;
        if (!otherRef || Doomed(go) || !go->ActiveInHierarchy()) break;
        if (e.trigger)
            comp->OnTriggerEnter(*other);
        else
            comp->OnCollisionEnter(hit);
    }
    receivers.resize(first);
}

void Physics::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    PhysicsWorld& w = TheWorld();
    if (collide) {
        w.matrix[a] |= 1u << b;
        w.matrix[b] |= 1u << a;
    } else {
        w.matrix[a] &= ~(1u << b);
        w.matrix[b] &= ~(1u << a);
    }
    w.RefilterAll();
    w.stillMoved = true;
}

bool Physics::LayersCollide(int a, int b) { return TheWorld().Meet(a, b); }

RaycastHit Physics::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                            bool hitTriggers) {
    PhysicsWorld* w = Live();
    Vec2 dir = direction.Normalized();
    if (!w || distance <= 0 || dir == Vec2{}) return {};
    w->SyncIn(true);  // see objects where they are now, not where the last step left them
    struct Nearest final : b2RayCastCallback {
        uint32_t mask;
        bool triggers;
        RaycastHit hit;
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float frac) override {
            Collider* c = PhysicsWorld::Of(f);
            if ((f->IsSensor() && !triggers) || c->mLayer < 0 || c->mLayer >= kLayerCount ||
                !(mask >> c->mLayer & 1u))
                return -1;
            hit.collider = c;
            hit.gameObject = c->gameObject();
            hit.point = ToCanvas(point);
            hit.normal = FromB2(normal);
            fraction = frac;
            return frac;
        }
    } nearest;
    nearest.mask = layerMask;
    nearest.triggers = hitTriggers;
    Vec2 end = origin + dir * distance;
    w->world->RayCast(&nearest, ToWorld(origin), ToWorld(end));
    if (nearest.hit) nearest.hit.distance = nearest.fraction * distance;
    return nearest.hit;
}

void Physics::Step(float dt) {
    if (PhysicsWorld* w = Live()) w->Step(dt);
}

void Physics::Reset() {
    if (PhysicsWorld* w = Live()) w->Reset();
}

int Physics::BodyCount() {
    PhysicsWorld* w = Live();
    return w ? w->world->GetBodyCount() : 0;
}

void Physics::Attach(Collider& c) {
    if (PhysicsWorld* w = Live()) w->Attach(c);
}

void Physics::Detach(Collider& c) {
    if (PhysicsWorld* w = Live()) w->Detach(c);
}

void Physics::AddBody(Rigidbody2D& rb) {
    if (PhysicsWorld* w = Live()) w->AddBody(rb);
}

void Physics::RemoveBody(Rigidbody2D& rb) {
    if (PhysicsWorld* w = Live()) w->RemoveBody(rb);
}

void Physics::ReleaseBody(Rigidbody2D& rb) {
    if (PhysicsWorld* w = Live()) w->ReleaseBody(rb);
}

void Physics::SetBodyVelocity(Rigidbody2D& rb, Vec2 v) { rb.mBody->SetLinearVelocity(ToB2(v)); }

Vec2 Physics::BodyVelocity(const Rigidbody2D& rb) { return FromB2(rb.mBody->GetLinearVelocity()); }

}  // namespace engine
