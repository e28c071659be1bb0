/*
 * Works out sizes, positions and world transforms by walking up the chain of parents. Layout runs
 * on Size(), which feeds LocalRect(), which in turn gives children their anchor reference; only
 * localPosition is stored, and the anchored position is derived from it. Most queries recurse to
 * the root on each call, while DrawWorld() keeps its result for the current draw pass.
 */
#include "engine/transform.h"

#include <cmath>

#include "engine/game_object.h"

namespace engine {
namespace {
const Transform* ParentOf(const Transform& t) {
    GameObject* p = t.Owner()->Parent();
    return p ? &p->GetTransform() : nullptr;
}
}  // namespace

// Without a parent the size is just sizeDelta. Under a parent 720 wide, anchors 0 and 1 with a
// sizeDelta of -40 give 680.
Vec2 Transform::Size() const {
    const Transform* parent = ParentOf(*this);
    Vec2 parentSize = parent ? parent->Size() : Vec2{};
    return sizeDelta + (anchorMax - anchorMin) * parentSize;
}

Rect Transform::LocalRect() const {
    Vec2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// The point is measured from the parent's pivot. With a centred parent 720 wide, anchors 0.25 and
// 0.75 span -180 to 180, and a pivot of 0 picks -180.
Vec2 Transform::AnchorReference() const {
    const Transform* parent = ParentOf(*this);
    if (!parent) return {};
    Rect pr = parent->LocalRect();
    Vec2 lo{pr.x + anchorMin.x * pr.w, pr.y + anchorMin.y * pr.h};
    Vec2 hi{pr.x + anchorMax.x * pr.w, pr.y + anchorMax.y * pr.h};
    return lo + (hi - lo) * pivot;
}

Vec2 Transform::AnchoredPosition() const { return localPosition - AnchorReference(); }

void Transform::SetAnchoredPosition(Vec2 p) { localPosition = p + AnchorReference(); }

void Transform::SetLayout(Vec2 aMin, Vec2 aMax, Vec2 piv, Vec2 anchored, Vec2 size) {
    anchorMin = aMin;
    anchorMax = aMax;
    pivot = piv;
    sizeDelta = size;
    // Has to come last, because the anchor reference is computed from the anchors and pivot set
    // above.
    SetAnchoredPosition(anchored);
}

Vec2 Transform::LocalToWorld(Vec2 local) const {
    Vec2 p = Rotate(local * localScale, localRotation) + localPosition;
    const Transform* parent = ParentOf(*this);
    return parent ? parent->LocalToWorld(p) : p;
}

// Undoes LocalToWorld() in reverse, outermost parent first. An axis scaled to 0 cannot be inverted
// and yields 0.
Vec2 Transform::WorldToLocal(Vec2 world) const {
    const Transform* parent = ParentOf(*this);
    Vec2 p = parent ? parent->WorldToLocal(world) : world;
    p = Rotate(p - localPosition, -localRotation);
    return {localScale.x != 0 ? p.x / localScale.x : 0, localScale.y != 0 ? p.y / localScale.y : 0};
}

Vec2 Transform::Position() const {
    const Transform* parent = ParentOf(*this);
    return parent ? parent->LocalToWorld(localPosition) : localPosition;
}

void Transform::SetPosition(Vec2 world) {
    const Transform* parent = ParentOf(*this);
    localPosition = parent ? parent->WorldToLocal(world) : world;
}

float Transform::Rotation() const {
    const Transform* parent = ParentOf(*this);
    return localRotation + (parent ? parent->Rotation() : 0.f);
}

const Affine& Transform::DrawWorld() const {
    if (mDrawPass == sDrawPass) return mDrawWorld;
    Affine local;
    if (localRotation != 0) {
        const float r = localRotation * 3.14159265358979f / 180.f;
        const float cs = std::cos(r), sn = std::sin(r);
        // Scale first, then rotation: 90 degrees with scale (2, 3) gives about {0, -3; 2, 0}, so
        // (1, 0) lands on (0, 2).
        local = {cs * localScale.x, -sn * localScale.y, sn * localScale.x, cs * localScale.y,
                 localPosition};
    } else {
        local = {localScale.x, 0, 0, localScale.y, localPosition};
    }
    if (const Transform* parent = ParentOf(*this)) {
        const Affine& p = parent->DrawWorld();
        mDrawWorld = {p.a * local.a + p.b * local.c, p.a * local.b + p.b * local.d,
                      p.c * local.a + p.d * local.c, p.c * local.b + p.d * local.d,
                      p.Apply(localPosition)};
        // The parent's mDrawScale is current only because its DrawWorld() ran just above.
        mDrawScale = localScale * parent->mDrawScale;
    } else {
        mDrawWorld = local;
        mDrawScale = localScale;
    }
    mDrawPass = sDrawPass;
    return mDrawWorld;
}

Vec2 Transform::LossyScale() const {
    const Transform* parent = ParentOf(*this);
    return parent ? localScale * parent->LossyScale() : localScale;
}

}  // namespace engine
