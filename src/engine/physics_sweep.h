#pragma once
// The swept trigger test: the segment a moving shape covered in one step against a trigger.
// Overlap tests at the ends of a step miss a fast ball that only grazes a trigger in between.
#include <box2d/box2d.h>

namespace engine {

class SweptPath {
  public:
    /// The body origin's path through the step, world units.
    void Set(b2Vec2 from, b2Vec2 to) {
        mFrom = from;
        mTo = to;
    }
    /// The moving shape, seen as a circle around its centre; rot is the body's rotation.
    void SetShape(const b2Shape& shape, const b2Rot& rot);

    /// Everything the shape swept over.
    b2AABB Bounds() const;
    /// True when the shape touched target (at xf) anywhere on the way, skins included as
    /// Box2D's own overlap test counts them.
    bool Touches(const b2Shape& target, const b2Transform& xf) const;

  private:
    b2Vec2 mFrom{0, 0}, mTo{0, 0};
    b2Vec2 mOffset{0, 0};
    float mRadius = 0;
};

}  // namespace engine
