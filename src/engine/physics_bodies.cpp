// Bodies and fixtures of components, and keeping them where the transforms are.
#include <algorithm>
#include <cmath>

#include "engine/physics_world.h"
#include "engine/world.h"

namespace engine {
namespace {

constexpr float kMinExtent = b2_linearSlop;  // a collider scaled to nothing stays a valid shape
constexpr float kMoveTolerance = 1e-2f;      // canvas units (and degrees) below which a pose holds
// A kinematic body is steered to its moved transform; a jump larger than this (world units)
// in one step is a teleport.
constexpr float kMaxSteer = 0.25f;

bool Moved(const Pose& p, Vec2 pos, float rot) {
    return std::abs(p.pos.x - pos.x) > kMoveTolerance ||
           std::abs(p.pos.y - pos.y) > kMoveTolerance || std::abs(p.rot - rot) > kMoveTolerance;
}

b2BodyType TypeOf(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

// Reads the transform itself, not the frames cache, whose entries don't notice a transform that
// changed after they were made; Attach and AddBody can so run between syncs.
Pose DirectPose(const GameObject* o) {
    const Transform& t = o->GetTransform();
    return {t.Position(), t.Rotation(), t.LossyScale()};
}

}  // namespace

// Looks at the collider's own object, not its parents. Skipping a dying body lets ReleaseBody
// stand the colliders alone again while the component is still in the list.
Rigidbody2D* PhysicsWorld::OwnerBody(const Collider& c) {
    for (auto& comp : c.gameObject()->Components())
        if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && !rb->mDying) return rb;
    return nullptr;
}

// Puts the child's rotation and scale into a 2x2 matrix and multiplies it by this frame's on the
// left. A child turned 90 degrees with scale (2, 1) sends its x axis (1, 0) to (0, 2). Rotation
// and scale are also carried on as a plain sum and product, so a shear from an unevenly scaled
// parent shows in the matrix alone.
Frame Frame::Then(const Transform& child) const {
    float c = 1, s = 0;
    if (child.localRotation != 0) {
        float r = child.localRotation * kDegToRad;
        c = std::cos(r);
        s = std::sin(r);
    }
    Vec2 k = child.localScale;
    float a00 = c * k.x, a01 = -s * k.y, a10 = s * k.x, a11 = c * k.y;
    Frame f;
    f.m00 = m00 * a00 + m01 * a10;
    f.m01 = m00 * a01 + m01 * a11;
    f.m10 = m10 * a00 + m11 * a10;
    f.m11 = m10 * a01 + m11 * a11;
    f.t = Apply(child.localPosition);
    f.rot = rot + child.localRotation;
    f.scale = scale * k;
    return f;
}

Frame FrameCache::Of(const GameObject* o) {
    if (!o) return {};
    // Objects that share a parent often come one after another, so the last entry found is tried
    // before the search.
    if (mLast < mEntries.size() && mEntries[mLast].first == o) return mEntries[mLast].second;
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].first == o) {
            mLast = i;
            return mEntries[i].second;
        }
    // Recursion adds the ancestors to mEntries first and moves mLast, which is why mLast is set
    // again below. Frames are passed by value, as a growing vector would leave references
    // dangling.
    Frame f = Of(o->Parent()).Then(o->GetTransform());
    mEntries.emplace_back(o, f);
    mLast = mEntries.size() - 1;
    return f;
}

// Caches the parent's frame but not the object's own, which keeps the list that Of searches short.
Pose PhysicsWorld::PoseOf(const GameObject* o) {
    Frame f = frames.Of(o->Parent());
    const Transform& t = o->GetTransform();
    return {f.Apply(t.localPosition), f.rot + t.localRotation, f.scale * t.localScale};
}

void PhysicsWorld::WriteBack(GameObject* o, b2Vec2 pos, float angle, bool withRotation) {
    Transform& t = o->GetTransform();
    Frame f = frames.Of(o->Parent());
    Vec2 p = ToCanvas(pos);
    // Inverts the parent's matrix to get a local position. With a parent at (100, 0) and scale 2,
    // det is 4, and canvas point (300, 50) gives d = (200, 50) and local (100, 25). A parent
    // scaled to nothing on an axis has no inverse, hence the other branch.
    float det = f.m00 * f.m11 - f.m01 * f.m10;
    if (std::abs(det) > 1e-12f) {
        Vec2 d = p - f.t;
        t.localPosition = {(f.m11 * d.x - f.m01 * d.y) / det, (f.m00 * d.y - f.m10 * d.x) / det};
    } else {
        t.SetPosition(p);
    }
    // Left alone unless the body turned, so that the trip through radians doesn't nudge the angle
    // of an object that kept its own.
    if (withRotation) t.localRotation = angle / kDegToRad - f.rot;
}

// Works out half extents and centre in world units, relative to the body; rotation is left to the
// body's angle. A 200 x 50 box at scale (1, -2) gets ex = 1 and ey = 0.5.
Collider::Geometry PhysicsWorld::GeometryOf(const Collider& c, Vec2 scale) {
    const Transform& t = c.transform();
    Vec2 centre = c.offset;
    Collider::Geometry g;
    Vec2 s{std::abs(scale.x), std::abs(scale.y)};
    if (c.mKind == Collider::Kind::Box) {
        Vec2 size = static_cast<const BoxCollider2D&>(c).size;
        // Both sides must be zero to take the transform's rectangle; a single zero side is kept
        // and ends up at kMinExtent. The rectangle need not be centred on the origin, so its
        // centre is added to the offset.
        if (size.x == 0 && size.y == 0) {
            Rect r = t.LocalRect();
            size = {r.w, r.h};
            centre += Vec2{r.x + r.w / 2, r.y + r.h / 2};
        }
        g.ex = std::max(std::abs(size.x) * s.x * kToWorld / 2, kMinExtent);
        g.ey = std::max(std::abs(size.y) * s.y * kToWorld / 2, kMinExtent);
    } else {
        float radius = static_cast<const CircleCollider2D&>(c).radius;
        if (radius <= 0) {
            Rect r = t.LocalRect();
            radius = std::min(std::abs(r.w), std::abs(r.h)) / 2;
            centre += Vec2{r.x + r.w / 2, r.y + r.h / 2};
        }
        // A Box2D circle can't become an ellipse, so uneven scaling takes the larger axis.
        g.ex = std::max(radius * std::max(s.x, s.y) * kToWorld, kMinExtent);
    }
    // Scale keeps its sign here, unlike in the extents: a mirrored object has its collider's
    // offset mirrored too.
    g.cx = centre.x * scale.x * kToWorld;
    g.cy = centre.y * scale.y * kToWorld;
    return g;
}

b2Body* PhysicsWorld::CreateB2Body(b2World& into, b2BodyType type, const Pose& p, Rigidbody2D* rb) {
    b2BodyDef def;
    def.type = type;
    def.position = ToWorld(p.pos);
    def.angle = p.rot * kDegToRad;
    if (rb) {
        def.bullet = rb->isBullet;
        def.fixedRotation = rb->freezeRotation;
        // RemoveBody saves the velocity in mVelocity, so a body taken out and added again moves on
        // as before.
        def.linearVelocity = ToB2(rb->mVelocity);
        def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    }
    return into.CreateBody(&def);
}

void PhysicsWorld::Attach(Collider& c) {
    if (c.mFixture || !c.mWanted) return;
    Rigidbody2D* rb = OwnerBody(c);
    if (rb && !rb->mBody) return;  // joins when its body enters the world
    Pose pose = DirectPose(c.gameObject());
    b2Body* body = rb ? rb->mBody : CreateB2Body(*world, b2_staticBody, pose, nullptr);
    // Set for a collider standing alone, null for one on a Rigidbody2D. Detach, Mirror and
    // Unmirror go by this to tell whether the Box2D body goes with the collider.
    c.mOwnBody = rb ? nullptr : body;
    c.mRigidbody = rb;
    c.mSyncedPos = pose.pos;
    c.mSyncedRot = pose.rot;
    c.mLayer = c.gameObject()->Layer();
    c.mSensor = c.isTrigger;
    c.mGeometry = GeometryOf(c, pose.scale);

    // Both shapes are declared outside the branches because def.shape points at one of them until
    // CreateFixture clones it.
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (c.mKind == Collider::Kind::Box) {
        box.SetAsBox(c.mGeometry.ex, c.mGeometry.ey, {c.mGeometry.cx, c.mGeometry.cy}, 0);
        def.shape = &box;
    } else {
        circle.m_p = {c.mGeometry.cx, c.mGeometry.cy};
        circle.m_radius = c.mGeometry.ex;
        def.shape = &circle;
    }
    def.friction = 0;
    def.restitution = 1;
    def.restitutionThreshold = 0;  // bounce at any speed, or shallow hits end up sliding
    def.density = 1;
    def.isSensor = c.mSensor;
    def.filter = FilterOf(c.mLayer);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // Must be set, like mOwnBody and mRigidbody, before Mirror, which copies from it.
    c.mFixture = body->CreateFixture(&def);
    if (body->GetType() != b2_dynamicBody)
        for (Spread& s : spreads) Mirror(s, c);
    c.mIndex = static_cast<int>(colliders.size());
    colliders.push_back(&c);
    if (c.mSensor) AddTrigger(c);
    if (body->GetType() != b2_dynamicBody) stillMoved = true;
}

void PhysicsWorld::Detach(Collider& c) {
    if (!c.mFixture) return;
    if (c.mSensor) RemoveTrigger(c);
    // Comes before mOwnBody and the fixture are cleared, since the copies are made out from them.
    Unmirror(c);
    if (c.mOwnBody)
        world->DestroyBody(c.mOwnBody);
    else
        c.mFixture->GetBody()->DestroyFixture(c.mFixture);
    Forget(c);
    // The last collider fills the gap: taking A out of {A, B, C} leaves {C, B}. mIndex becomes -1
    // only afterwards, as c may itself be the last one.
    Collider* last = colliders.back();
    colliders[c.mIndex] = last;
    last->mIndex = c.mIndex;
    colliders.pop_back();
    c.mIndex = -1;
    c.mFixture = nullptr;
    c.mOwnBody = nullptr;
    c.mRigidbody = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb.mBody) return;
    Pose pose = DirectPose(rb.gameObject());
    const b2BodyType type = TypeOf(rb.bodyType);
    // mBody has to be in place, and any copies made, before the colliders attach below: Attach
    // turns away a collider whose body isn't in the world, and Mirror looks the copied body up.
    rb.mBody = CreateB2Body(*WorldFor(rb, type), type, pose, &rb);
    if (type != b2_dynamicBody)
        for (Spread& s : spreads) MirrorBody(s, rb);
    rb.mSyncedPos = pose.pos;
    rb.mSyncedRot = pose.rot;
    rb.mIndex = static_cast<int>(bodies.size());
    bodies.push_back(&rb);
    if (rb.bodyType != BodyType::Dynamic) stillMoved = true;
    // Colliders already standing alone move onto the body.
    for (auto& comp : rb.gameObject()->Components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->mWanted) {
            Detach(*c);
            Attach(*c);
        }
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (!rb.mBody) return;
    // While a body is driven, its Box2D velocity is the steering one, so mVelocity already holds
    // the one to keep.
    if (!rb.mDriven) rb.mVelocity = FromB2(rb.mBody->GetLinearVelocity());
    rb.mDriven = false;
    while (b2Fixture* f = rb.mBody->GetFixtureList()) Detach(*Of(f));
    // Copies go after the colliders, whose Unmirror still uses the copied bodies' fixtures;
    // Unspread needs mBody to find its world, so it precedes the destruction.
    UnmirrorBody(rb);
    Unspread(rb);
    rb.mBody->GetWorld()->DestroyBody(rb.mBody);
    rb.mBody = nullptr;
    Rigidbody2D* last = bodies.back();
    bodies[rb.mIndex] = last;
    last->mIndex = rb.mIndex;
    bodies.pop_back();
    rb.mIndex = -1;
}

void PhysicsWorld::ReleaseBody(Rigidbody2D& rb) {
    RemoveBody(rb);
    for (auto& comp : rb.gameObject()->Components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->mWanted) Attach(*c);
}

void PhysicsWorld::SyncIn(bool query) {
    frames.Clear();
    // A destroyed object lingers until the end of the frame, but a broken brick must not
    // bounce the next ball meanwhile. Looked for only when something was marked since.
    if (World::Dooms() != seenDooms) {
        seenDooms = World::Dooms();
        // Backwards, because removal moves the last entry into the gap, and that one has been
        // looked at already.
        for (size_t i = bodies.size(); i-- > 0;)
            if (Doomed(bodies[i]->gameObject())) RemoveBody(*bodies[i]);
        for (size_t i = colliders.size(); i-- > 0;)
            if (Doomed(colliders[i]->gameObject())) Detach(*colliders[i]);
    }

    // A body changing type while worlds are spread may belong in another world, or need copies
    // made or dropped: it goes into the world anew.
    rehome.clear();
    // Collected first, since RemoveBody and AddBody reorder bodies. With no spread worlds
    // involved, the type is changed in place further down.
    for (Rigidbody2D* rb : bodies)
        if (rb->mBody->GetType() != TypeOf(rb->bodyType) && (rb->mSpread || !spreads.empty()))
            rehome.emplace_back(rb);
    for (auto& rb : rehome) {
        RemoveBody(*rb);
        AddBody(*rb);
    }

    for (Rigidbody2D* rb : bodies) {
        b2Body* body = rb->mBody;
        if (body->GetType() != TypeOf(rb->bodyType)) {
            body->SetType(TypeOf(rb->bodyType));
            stillMoved = true;
            spreadChecked = false;
        }
        if (body->IsBullet() != rb->isBullet) body->SetBullet(rb->isBullet);
        if (body->IsFixedRotation() != rb->freezeRotation)
            body->SetFixedRotation(rb->freezeRotation);
        Pose p = PoseOf(rb->gameObject());
        // SyncOut records what the simulation moved, so a difference here comes from outside it. A
        // query is followed by no step, so it puts even a kinematic body straight at its
        // transform.
        if (Moved(p, rb->mSyncedPos, rb->mSyncedRot)) {
            b2Vec2 target = ToWorld(p.pos);
            float angle = p.rot * kDegToRad;
            b2Vec2 step = target - body->GetPosition();
            // Steered rather than teleported, so what a moving board meets feels it move.
            if (rb->bodyType == BodyType::Kinematic && !query && step.Length() < kMaxSteer) {
                // One step at this velocity lands on the target: 0.12 world units at dt = 1/120
                // needs 14.4 a second. mDriven tells SyncOut to put the body's own velocity back.
                body->SetLinearVelocity((1 / dt) * step);
                body->SetAngularVelocity((angle - body->GetAngle()) / dt);
                rb->mDriven = true;
            } else {
                body->SetTransform(target, angle);
            }
            rb->mSyncedPos = p.pos;
            rb->mSyncedRot = p.rot;
            if (rb->bodyType != BodyType::Dynamic) {
                stillMoved = true;
                CopyMotion(*rb);
            }
        }
        // Where the step starts from: KeepOutOfSolids takes a ball back toward it, and SyncOut
        // compares with it to see whether the body moved.
        rb->mFromX = body->GetPosition().x;
        rb->mFromY = body->GetPosition().y;
    }

    for (Collider* c : colliders) {
        if (int layer = c->gameObject()->Layer(); layer != c->mLayer) {
            c->mLayer = layer;
            const b2Filter f = FilterOf(layer);
            c->mFixture->SetFilterData(f);
            ForEachCopy(*c, [&](b2Fixture* copy) { copy->SetFilterData(f); });
            stillMoved = true;
            spreadChecked = false;
        }
        if (c->isTrigger != c->mSensor) {
            c->mSensor = c->isTrigger;
            c->mFixture->SetSensor(c->mSensor);
            ForEachCopy(*c, [&](b2Fixture* copy) { copy->SetSensor(c->mSensor); });
            Forget(*c);
            if (c->mSensor)
                AddTrigger(*c);
            else
                RemoveTrigger(*c);
            stillMoved = true;
        }
        Pose p = PoseOf(c->gameObject());
        Collider::Geometry g = GeometryOf(*c, p.scale);
        if (!(g == c->mGeometry)) Reshape(*c, g);
        // A collider on a Rigidbody2D was moved along with its body above.
        if (c->mOwnBody && Moved(p, c->mSyncedPos, c->mSyncedRot)) {
            c->mOwnBody->SetTransform(ToWorld(p.pos), p.rot * kDegToRad);
            c->mSyncedPos = p.pos;
            c->mSyncedRot = p.rot;
            stillMoved = true;
            CopyMotion(*c);
        }
    }
}

void PhysicsWorld::Reshape(Collider& c, const Collider::Geometry& g) {
    c.mGeometry = g;
    auto reshape = [&](b2Fixture* f) {
        b2Shape* shape = f->GetShape();
        if (c.mKind == Collider::Kind::Box) {
            static_cast<b2PolygonShape*>(shape)->SetAsBox(g.ex, g.ey, {g.cx, g.cy}, 0);
        } else {
            auto* circle = static_cast<b2CircleShape*>(shape);
            circle->m_p = {g.cx, g.cy};
            circle->m_radius = g.ex;
        }
        // Moving the body in place refreshes its broad-phase boxes around the new shape; its
        // contacts stay, so nothing enters anew.
        b2Body* body = f->GetBody();
        body->SetTransform(body->GetPosition(), body->GetAngle());
    };
    reshape(c.mFixture);
    ForEachCopy(c, reshape);
    b2Body* body = c.mFixture->GetBody();
    // Mass follows from the shape's area and density, so a dynamic body has it worked out again;
    // other bodies have none.
    if (body->GetType() == b2_dynamicBody)
        body->ResetMassData();
    else
        stillMoved = true;
}

void PhysicsWorld::SyncOut() {
    for (Rigidbody2D* rb : bodies) {
        b2Body* body = rb->mBody;
        // The transform already holds the pose steered to, so nothing is written back. Without the
        // reset the body would coast on at the steering velocity.
        if (rb->mDriven) {
            rb->mDriven = false;
            body->SetLinearVelocity(ToB2(rb->mVelocity));
            body->SetAngularVelocity(0);
            CopyMotion(*rb);
            continue;
        }
        if (body->GetType() == b2_staticBody) continue;
        if (rb->fixedSpeed > 0 && body->GetType() == b2_dynamicBody) {
            b2Vec2 v = body->GetLinearVelocity();
            float speed = v.Length();
            // Keeps the direction and sets the length: (3, 4) with fixedSpeed 10 becomes (6, 8). A
            // body almost at rest has no usable direction and is left alone.
            if (speed > 1e-6f) body->SetLinearVelocity((rb->fixedSpeed / speed) * v);
        }
        b2Vec2 pos = body->GetPosition();
        float angle = body->GetAngle();
        // Measured from the last angle written out, so a slow turn adds up until it passes the
        // tolerance.
        bool turned = std::abs(angle / kDegToRad - rb->mSyncedRot) > kMoveTolerance;
        if (pos.x == rb->mFromX && pos.y == rb->mFromY && !turned) continue;
        WriteBack(rb->gameObject(), pos, angle, turned);
        rb->mSyncedPos = ToCanvas(pos);
        if (turned) rb->mSyncedRot = angle / kDegToRad;
        if (body->GetType() == b2_kinematicBody) {
            stillMoved = true;
            CopyMotion(*rb);
        }
    }
}

}  // namespace engine
