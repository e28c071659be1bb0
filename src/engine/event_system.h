#pragma once
// Pointer events for UI: the EventSystem component reads engine::Input once a frame, finds the
// topmost graphic under the pointer and sends press, release, click, exit and drag events to the
// components that implement the handler interfaces below.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class GameObject;

struct PointerEvent {
    Vec2 position;                  // canvas
    Vec2 screenPosition;            // pixels
    Vec2 delta;                     // canvas, since the last event of this press
    Vec2 pressPosition;             // canvas
    GameObject* pressed = nullptr;  // the object that got the press; valid during the call
};

// A component that also derives from one of these receives that event.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent&) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent&) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEvent&) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent&) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEvent&) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEvent&) = 0;
};

/// One per scene (or one in the persistent scene). The most recently enabled one is current and
/// is the only one that processes the pointer.
///
/// A press goes to the first object from the hit one upwards with a down or click handler. Moving
/// further than dragThreshold from the press starts a drag on the first object upwards with a
/// begin-drag handler; the pressed object then gets its pointer-up and no click. Releasing
/// without a drag sends pointer-up, then a click when the pointer is still over the pressed
/// object. Leaving the pressed object while held sends one pointer-exit. Every active and enabled
/// handler component on the receiving object gets the event.
class EventSystem : public Component {
  public:
    static EventSystem* Current();
    /// The topmost object under a canvas point: the last-drawn active Graphic with raycastTarget
    /// whose rect contains it (in draw order: draw_order.h). While a modal object is open only
    /// its subtree is hit; in the background only objects that run there. Objects scaled to
    /// zero are never hit.
    static GameObject* Raycast(Vec2 canvasPoint);

    /// While the app is in the background only objects that run there are hit; the frame loop
    /// says when.
    static void SetHostOnly(bool hostOnly);

    float dragThreshold = 10;  // canvas units before a press becomes a drag

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    struct Press {
        bool held = false;
        bool dragChecked = false;  // the threshold was crossed and a drag target looked for
        bool dragging = false;
        bool exited = false;
        Vec2 pressPosition, lastPosition;
        Ref<GameObject> hit, pressed, dragTarget;
    };
    PointerEvent MakeEvent(Vec2 screen, Vec2 canvas) const;
    void Down(Vec2 screen, Vec2 canvas);
    /// False when a handler removed this event system.
    bool Move(Vec2 screen, Vec2 canvas);
    void Release(Vec2 screen, Vec2 canvas);

    Press mPress;
};

}  // namespace engine
