/*
 * Reduces a moving shape to a circle dragged along a straight segment, so that touching a target
 * becomes one distance compared with a sum of radii. Set supplies the path and SetShape the
 * circle; Bounds and Touches only read what those two stored, so both must be up to date first.
 * The circle's offset from the body origin is the same at both ends, which means rotation during
 * the step is not modelled.
 */
#include "engine/physics_sweep.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTouch = 10 * b2_epsilon;  // the slack b2TestOverlap allows

float PointSegmentDistance(b2Vec2 p, b2Vec2 a, b2Vec2 b) {
    b2Vec2 ab = b - a;
    float len2 = b2Dot(ab, ab);
    // A zero-length segment counts as the point a. For a=(0,0), b=(4,0), p=(6,0), t is 24/16,
    // clamped to 1, giving distance 2.
    float t = len2 > 0 ? std::clamp(b2Dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return b2Distance(p, a + t * ab);
}

float SegmentDistance(b2Vec2 a, b2Vec2 b, b2Vec2 c, b2Vec2 d) {
    float o1 = b2Cross(b - a, c - a), o2 = b2Cross(b - a, d - a);
    float o3 = b2Cross(d - c, a - c), o4 = b2Cross(d - c, b - c);
    // Endpoint distances alone miss a crossing: two centred segments of length 2 forming a plus
    // would report 1.
    if (o1 * o2 < 0 && o3 * o4 < 0) return 0;  // they cross
    return std::min({PointSegmentDistance(a, c, d), PointSegmentDistance(b, c, d),
                     PointSegmentDistance(c, a, b), PointSegmentDistance(d, a, b)});
}

bool Inside(const b2PolygonShape& poly, b2Vec2 p) {
    for (int i = 0; i < poly.m_count; ++i)
        if (b2Dot(poly.m_normals[i], p - poly.m_vertices[i]) > 0) return false;
    return true;
}

// Distance from segment ab to the polygon's core (its skin not included); zero inside.
float PolygonDistance(const b2PolygonShape& poly, b2Vec2 a, b2Vec2 b) {
    // A segment wholly inside crosses no edge, so the loop below would give it a positive
    // distance.
    if (Inside(poly, a) || Inside(poly, b)) return 0;
    float best = b2_maxFloat;
    for (int i = 0; i < poly.m_count; ++i) {
        b2Vec2 v1 = poly.m_vertices[i], v2 = poly.m_vertices[(i + 1) % poly.m_count];
        best = std::min(best, SegmentDistance(a, b, v1, v2));
    }
    return best;
}

}  // namespace

void SweptPath::SetShape(const b2Shape& shape, const b2Rot& rot) {
    if (shape.GetType() == b2Shape::e_circle) {
        mOffset = b2Mul(rot, static_cast<const b2CircleShape&>(shape).m_p);
        mRadius = shape.m_radius;
        return;
    }
    // Anything else moves as its bounding circle: generous, never blind.
    b2AABB box;
    // With the body placed at the origin, the box centre is already the rotated offset.
    shape.ComputeAABB(&box, b2Transform(b2Vec2_zero, rot), 0);
    mOffset = box.GetCenter();
    mRadius = box.GetExtents().Length();
}

b2AABB SweptPath::Bounds() const {
    b2Vec2 r(mRadius, mRadius);
    b2AABB box;
    box.lowerBound = b2Min(mFrom, mTo) + mOffset - r;
    box.upperBound = b2Max(mFrom, mTo) + mOffset + r;
    return box;
}

bool SweptPath::Touches(const b2Shape& target, const b2Transform& xf) const {
    // Into the target's frame, where its shape is defined.
    b2Vec2 a = b2MulT(xf, mFrom + mOffset);
    b2Vec2 b = b2MulT(xf, mTo + mOffset);
    // Stays this large for a target that is neither circle nor polygon, so the result is false.
    float d = b2_maxFloat;
    if (target.GetType() == b2Shape::e_circle)
        d = PointSegmentDistance(static_cast<const b2CircleShape&>(target).m_p, a, b);
    else if (target.GetType() == b2Shape::e_polygon)
        d = PolygonDistance(static_cast<const b2PolygonShape&>(target), a, b);
    return d < mRadius + target.m_radius + kTouch;
}

}  // namespace engine
