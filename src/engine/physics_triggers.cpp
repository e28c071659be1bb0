// Trigger pairs: which triggers each collider is inside, so an entry is reported once per pass,
// from Box2D's sensor contacts, from the swept test of bullets, and from our own overlap pass
// for bodies that do not move by themselves.
#include <algorithm>

#include "engine/physics_world.h"

namespace engine {

namespace {
b2AABB FixtureBox(b2Fixture* f) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    return box;
}
}  // namespace

void PhysicsWorld::AddTrigger(Collider& c) {
    c.mTriggerIndex = static_cast<int>(triggers.size());
    triggers.push_back(&c);
}

void PhysicsWorld::RemoveTrigger(Collider& c) {
    Collider* last = triggers.back();
    triggers[c.mTriggerIndex] = last;
    last->mTriggerIndex = c.mTriggerIndex;
    triggers.pop_back();
    c.mTriggerIndex = -1;
}

Collider::Touch* PhysicsWorld::FindTouch(Collider& a, Collider& b) {
    // A trigger along the bottom may hold every ball; a ball holds one or two triggers.
    bool fromA = a.mTouches.size() <= b.mTouches.size();
    Collider& side = fromA ? a : b;
    Collider* other = fromA ? &b : &a;
    for (auto& t : side.mTouches)
        if (t.other == other) return &t;
    return nullptr;
}

void PhysicsWorld::SetBox2d(Collider& a, Collider& b, bool on) {
    for (auto& t : a.mTouches)
        if (t.other == &b) t.box2d = on;
    for (auto& t : b.mTouches)
        if (t.other == &a) t.box2d = on;
}

void PhysicsWorld::Unlink(Collider& from, const Collider& other) {
    auto& v = from.mTouches;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& t) { return t.other == &other; });
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}

bool PhysicsWorld::IsStill(const Collider& c) {
    return c.mFixture->GetBody()->GetType() != b2_dynamicBody;
}

void PhysicsWorld::Enter(Collider& a, Collider& b, bool box2d) {
    a.mTouches.push_back({&b, box2d});
    b.mTouches.push_back({&a, box2d});
    if (!box2d) loose.push_back({&a, &b, IsStill(a) && IsStill(b)});
    events.push_back({&a, &b, true, {}, {}});
}

void PhysicsWorld::Forget(Collider& c) {
    for (auto& t : c.mTouches) Unlink(*t.other, c);
    c.mTouches.clear();
    std::erase_if(loose, [&](const LoosePair& p) { return p.a == &c || p.b == &c; });
}

bool PhysicsWorld::StillTouching(Collider& a, Collider& b) const {
    if (!(a.mSensor || b.mSensor) || !Meet(a.mLayer, b.mLayer)) return false;
    return b2TestOverlap(a.mFixture->GetShape(), 0, b.mFixture->GetShape(), 0,
                         a.mFixture->GetBody()->GetTransform(),
                         b.mFixture->GetBody()->GetTransform());
}

// A pair we track ourselves ends when its shapes part; one Box2D holds again is its again.
void PhysicsWorld::DropParted() {
    for (size_t i = 0; i < loose.size();) {
        LoosePair p = loose[i];
        if (p.bothStill && !stillMoved) {
            ++i;
            continue;
        }
        Collider::Touch* t = FindTouch(*p.a, *p.b);
        bool keep = t && !t->box2d && StillTouching(*p.a, *p.b);
        if (t && !t->box2d && !keep) {
            Unlink(*p.a, *p.b);
            Unlink(*p.b, *p.a);
        }
        if (keep) {
            ++i;
        } else {
            loose[i] = loose.back();
            loose.pop_back();
        }
    }
}

// Box2D makes no contacts between bodies that do not move by themselves, yet the board's tween
// carries bricks and pick-ups into a line trigger that stands still.
void PhysicsWorld::StillTriggerPass() {
    struct Query final : b2QueryCallback {
        PhysicsWorld* w;
        Collider* trigger;
        bool ReportFixture(b2Fixture* f) override {
            Collider* other = Of(f);
            b2Body* body = f->GetBody();
            if (body == trigger->mFixture->GetBody() || body->GetType() == b2_dynamicBody)
                return true;
            if (!FindTouch(*trigger, *other) && w->StillTouching(*trigger, *other))
                w->Enter(*trigger, *other, false);
            return true;
        }
    };
    for (size_t i = 0; i < triggers.size(); ++i) {
        Collider* c = triggers[i];
        if (!IsStill(*c)) continue;
        Query q;
        q.w = this;
        q.trigger = c;
        world->QueryAABB(&q, FixtureBox(c->mFixture));
    }
}

// A bullet's path through the step against the triggers it was not already inside: catches the
// grazes that the overlap tests at the ends of the step miss. Box2D has just paired the body with
// every fixture whose box meets the box of its whole path, so its contact list holds every
// trigger the path could touch; no search of our own is needed.
void PhysicsWorld::SweepBullets() {
    for (Rigidbody2D* rb : bodies) {
        b2Body* body = rb->mBody;
        if (!body->IsBullet() || body->GetType() != b2_dynamicBody) continue;
        b2Vec2 from(rb->mFromX, rb->mFromY), to = body->GetPosition();
        if (to == from) continue;
        sweep.Set(from, to);
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
            b2Fixture* fa = e->contact->GetFixtureA();
            b2Fixture* fb = e->contact->GetFixtureB();
            bool aIsMine = fa->GetBody() == body;
            b2Fixture* mine = aIsMine ? fa : fb;
            b2Fixture* theirs = aIsMine ? fb : fa;
            if (!theirs->IsSensor()) continue;
            Collider* mover = Of(mine);
            Collider* t = Of(theirs);
            if (!Meet(mover->mLayer, t->mLayer) || FindTouch(*mover, *t)) continue;
            sweep.SetShape(*mine->GetShape(), body->GetTransform().q);
            if (sweep.Touches(*theirs->GetShape(), theirs->GetBody()->GetTransform()))
                Enter(*mover, *t, false);
        }
    }
}

}  // namespace engine
