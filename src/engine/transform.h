#pragma once
// Position, rotation and scale of an object relative to its parent, plus the rect layout of UI
// objects. Everything lives in canvas units (the 720 x 1280 reference canvas, origin bottom left).
#include <cstdint>

#include "engine/math.h"

namespace engine {

class GameObject;

/// A world transform: world = m * local + t, with m = {a, b; c, d}.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1;
    Vec2 t;
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + t.x, c * p.x + d * p.y + t.y}; }
};

class Transform {
  public:
    explicit Transform(GameObject* owner) : mOwner(owner) {}

    // Local values, relative to the parent's pivot.
    Vec2 localPosition;
    float localRotation = 0;  // degrees, counter-clockwise
    Vec2 localScale{1, 1};

    // Rect layout (meaningful for UI objects; plain objects keep the defaults and a zero size).
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta;

    /// The pivot's offset from the anchor reference point in the parent's rect.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    /// Width and height after stretching anchors are applied.
    Vec2 Size() const;
    /// The rect in local space: its bottom-left corner relative to the pivot, and its size.
    Rect LocalRect() const;

    /// World (canvas) position of the pivot, and the world-space transform of points.
    Vec2 Position() const;
    void SetPosition(Vec2 world);
    float Rotation() const;
    Vec2 LossyScale() const;
    Vec2 LocalToWorld(Vec2 local) const;
    Vec2 WorldToLocal(Vec2 world) const;

    /// Sets anchors and pivot at once and keeps the given anchored position and size.
    void SetLayout(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                   Vec2 sizeDelta);

    GameObject* Owner() const { return mOwner; }

    /// For drawing: the world transform and lossy scale, worked out once per draw pass (from
    /// the parent's, itself kept) and reused by every graphic of the object. Nothing moves while
    /// a frame is drawn, so a new pass is all that makes them stale.
    const Affine& DrawWorld() const;
    Vec2 DrawLossyScale() const {
        DrawWorld();
        return mDrawScale;
    }
    /// Starts a draw pass: every kept world transform is stale from here.
    static void BeginDrawPass() { ++sDrawPass; }

  private:
    Vec2 AnchorReference() const;
    GameObject* mOwner;
    mutable Affine mDrawWorld;
    mutable Vec2 mDrawScale{1, 1};
    mutable uint32_t mDrawPass = 0;
    static inline uint32_t sDrawPass = 1;
};

}  // namespace engine
