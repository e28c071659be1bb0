#pragma once
// A viewport (this object's rect) whose content follows drags, clamped so the content always
// covers the viewport. No inertia and no clipping: listeners on onEndDrag can snap to pages.
#include <functional>
#include <vector>

#include "engine/event_system.h"

namespace engine {

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    bool horizontal = true, vertical = false;
    Ref<GameObject> content;  // moved by drags, clamped to the viewport (this object's rect)
    std::vector<std::function<void()>> onBeginDrag, onEndDrag;
    std::function<void(Vec2)> onValueChanged;  // normalised position 0..1

    /// 0 shows the content's left (bottom) end, 1 its right (top) end. On an axis where the
    /// content fits the viewport it sits at the left (top): x reads 0, y reads 1.
    Vec2 normalizedPosition() const;
    /// Moves the content on the axes that scroll; values are clamped to 0..1.
    void SetNormalizedPosition(Vec2 p);

    void OnBeginDrag(const PointerEvent&) override;
    void OnDrag(const PointerEvent&) override;
    void OnEndDrag(const PointerEvent&) override;
    void OnDisable() override;

  private:
    /// The content's rect in this object's local space.
    Rect ContentBounds() const;
    Vec2 ContentPivot() const;
    /// Moves the content by offset (local space), limited to the scrolling axes and the
    /// viewport, and reports a change of position.
    void MoveContent(Vec2 offset);

    bool mDragging = false;
    Vec2 mPointerStart, mContentStart;
};

}  // namespace engine
