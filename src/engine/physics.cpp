// The world, the fixed step and the delivery of what it reported.
#include "engine/physics.h"

#include <sys/time.h>

#include <algorithm>
#include <iterator>

#include "engine/engine.h"
#include "engine/physics_world.h"

namespace {
bool gBox2dProfile = false;
}  // namespace

#ifndef __EMSCRIPTEN__  // the browser's Box2D has no clock behind its timer anyway
// Box2D's profile timer. The library's calls to it go through the dynamic linker, so these
// definitions take the place of its own; with the profile on they time as it does, with the
// wall clock.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) { Reset(); }

void b2Timer::Reset() {
    if (!gBox2dProfile) return;
    timeval now;
    gettimeofday(&now, nullptr);
    m_start_sec = static_cast<unsigned long long>(now.tv_sec);
    m_start_usec = static_cast<unsigned long long>(now.tv_usec);
}

float b2Timer::GetMilliseconds() const {
    if (!gBox2dProfile) return 0;
    timeval now;
    gettimeofday(&now, nullptr);
    const double sec = static_cast<double>(now.tv_sec) - static_cast<double>(m_start_sec);
    const double usec = static_cast<double>(now.tv_usec) - static_cast<double>(m_start_usec);
    return static_cast<float>(1000 * sec + usec / 1000);
}
#endif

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

void Physics::SetBox2dProfile(bool on) { gBox2dProfile = on; }

PhysicsWorld::PhysicsWorld() {
    Fresh();
    Engine::SetPhysicsStep(&Physics::Step);
}

PhysicsWorld::~PhysicsWorld() { gTornDown = true; }

void PhysicsWorld::Fresh() {
    spreads.clear();
    mainMovers = 0;
    movingLayers = 0;
    spreadChecked = true;
    spreadOff = false;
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
    CheckSpread();
    ChooseContinuous();
    StepAll(stepDt);
    if (!world->GetContinuousPhysics()) KeepOutOfSolids();
    SyncOut();
    SweepBullets();
    DropParted();
    if (stillMoved) StillTriggerPass();
    stillMoved = false;
    Deliver();
}

void PhysicsWorld::StepAll(float stepDt) {
    world->Step(stepDt, kVelocityIterations, kPositionIterations);
    for (Spread& s : spreads) s.world->Step(stepDt, kVelocityIterations, kPositionIterations);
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
            for (Spread& s : spreads) s.world->SetContactFilter(this);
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
    for (Collider* c : colliders) {
        const b2Filter f = FilterOf(c->mLayer);
        c->mFixture->SetFilterData(f);
        ForEachCopy(*c, [&](b2Fixture* copy) { copy->SetFilterData(f); });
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
    w.spreadChecked = false;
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
            // A copy stands in a second world for a body the main world already holds.
            if (f != c->mFixture) return -1;
            if (hit && frac > fraction) return fraction;  // a nearer one in another world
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
    for (Spread& s : w->spreads) s.world->RayCast(&nearest, ToWorld(origin), ToWorld(end));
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
    if (!w) return 0;
    int n = w->world->GetBodyCount();
    for (const Spread& s : w->spreads) n += s.movers;
    return n;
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
