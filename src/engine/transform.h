#pragma once
// Position, rotation and scale of an object relative to its parent, plus the rect layout of UI
// objects. Everything lives in canvas units (the 720 x 1280 reference canvas, origin bottom left).
#include "engine/math.h"

namespace engine {

class GameObject;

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

  private:
    Vec2 AnchorReference() const;
    GameObject* mOwner;
};

}  // namespace engine
