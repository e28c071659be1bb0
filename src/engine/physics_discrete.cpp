// Stepping without continuous collision while nothing can get through, and keeping what was
// stepped so out of the solids it reached.
#include <box2d/b2_time_of_impact.h>

#include <algorithm>
#include <cmath>

#include "engine/physics_world.h"

namespace engine {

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
    SetContinuousAll(worst + others >= 0);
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

}  // namespace engine
