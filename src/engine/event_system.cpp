#include "engine/event_system.h"

#include <vector>

#include "engine/draw_order.h"
#include "engine/game_object.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/modal.h"
#include "engine/scene.h"
#include "engine/screen.h"

namespace engine {
namespace {

Ref<EventSystem> gCurrent;
bool gHostOnly = false;

// Marked objects are no longer drawn, so they take no more events either.
bool Receives(const Component& c) { return c.IsActiveAndEnabled() && !c.gameObject()->IsDoomed(); }

template <class... H>
bool Handles(const Component& c) {
    return ((dynamic_cast<const H*>(&c) != nullptr) || ...) && Receives(c);
}

/// The object itself or its nearest ancestor with a component handling one of H.
template <class... H>
GameObject* FindUp(GameObject* o) {
    for (; o; o = o->Parent())
        for (auto& c : o->Components())
            if (Handles<H...>(*c)) return o;
    return nullptr;
}

/// Calls fn on every handler of H on the target. Works on a snapshot of handles, since a
/// handler may add, remove or destroy components (its own object and this system included).
template <class H, class Fn>
void Send(const Ref<GameObject>& target, Fn&& fn) {
    GameObject* o = target.Get();
    if (!o) return;
    std::vector<Ref<Component>> handlers;
    for (auto& c : o->Components())
        if (dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        if (c && Receives(*c)) fn(*dynamic_cast<H*>(c));
    }
}

bool Over(Vec2 canvas, const GameObject* target) {
    for (GameObject* o = EventSystem::Raycast(canvas); o; o = o->Parent())
        if (o == target) return true;
    return false;
}

// The rect a graphic draws in its object's local space.
Rect DrawnRect(const Graphic& g) {
    if (auto* s = dynamic_cast<const SpriteRenderer*>(&g)) {
        Vec2 pivot = s->sprite ? s->sprite.pivot : Vec2{0.5f, 0.5f};
        return {-pivot.x * s->size.x, -pivot.y * s->size.y, s->size.x, s->size.y};
    }
    return g.transform().LocalRect();
}

bool Hits(const Graphic& g, Vec2 canvas) {
    const Transform& t = g.transform();
    // A zero scale (a dialog before its opening tween) has no inverse; it covers nothing.
    Vec2 scale = t.LossyScale();
    if (scale.x == 0 || scale.y == 0) return false;
    Rect r = DrawnRect(g);
    return r.w > 0 && r.h > 0 && r.Contains(t.WorldToLocal(canvas));
}

bool HitsAny(GameObject& o, Vec2 canvas) {
    for (auto& c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->raycastTarget && g->IsActiveAndEnabled() && Hits(*g, canvas)) return true;
    }
    return false;
}

}  // namespace

EventSystem* EventSystem::Current() {
    if (EventSystem* e = gCurrent.Get(); e && e->IsActiveAndEnabled()) return e;
    gCurrent.Reset();
    for (EventSystem* e : FindObjectsOfType<EventSystem>())
        if (e->IsActiveAndEnabled()) gCurrent = e;
    return gCurrent.Get();
}

GameObject* EventSystem::Raycast(Vec2 canvasPoint) {
    GameObject* top = nullptr;
    // In the background only the host's own objects are there to be touched.
    const bool background = gHostOnly;
    auto enter = [&](GameObject& o) {
        if (HitsAny(o, canvasPoint) && (!background || o.RunsInBackground())) top = &o;
        return true;
    };
    auto leave = [](GameObject&) {};
    // The last hit in draw order is the one drawn on top; a modal object hides all under it.
    if (GameObject* modal = Modal::Top())
        VisitInDrawOrder(*modal, enter, leave);
    else
        VisitInDrawOrder(enter, leave);
    return top;
}

void EventSystem::SetHostOnly(bool hostOnly) { gHostOnly = hostOnly; }

void EventSystem::OnEnable() { gCurrent = this; }

void EventSystem::OnDisable() {
    if (gCurrent == this) gCurrent.Reset();
    mPress = {};
}

void EventSystem::Update() {
    if (Current() != this) return;
    const Input::Pointer pointer = Input::RawPointer();
    Vec2 screen = pointer.position;
    Vec2 canvas = Screen::ScreenToCanvas(screen);
    // Input never lands a press and a release in the same frame.
    if (pointer.down) {
        Down(screen, canvas);
        return;
    }
    if (!mPress.held) return;
    if (!(canvas == mPress.lastPosition) && !Move(screen, canvas)) return;
    if (pointer.up) Release(screen, canvas);
}

PointerEvent EventSystem::MakeEvent(Vec2 screen, Vec2 canvas) const {
    return {canvas, screen, canvas - mPress.lastPosition, mPress.pressPosition,
            mPress.pressed.Get()};
}

void EventSystem::Down(Vec2 screen, Vec2 canvas) {
    mPress = {};
    mPress.held = true;
    mPress.pressPosition = mPress.lastPosition = canvas;
    GameObject* hit = Raycast(canvas);
    mPress.hit = hit;
    mPress.pressed = FindUp<IPointerDownHandler, IPointerClickHandler>(hit);
    PointerEvent e = MakeEvent(screen, canvas);
    Ref<GameObject> pressed = mPress.pressed;
    Send<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

bool EventSystem::Move(Vec2 screen, Vec2 canvas) {
    Ref<EventSystem> self(this);
    PointerEvent e = MakeEvent(screen, canvas);
    mPress.lastPosition = canvas;

    if (!mPress.dragChecked && (canvas - mPress.pressPosition).Length() > dragThreshold) {
        mPress.dragChecked = true;
        if (GameObject* target = FindUp<IBeginDragHandler>(mPress.hit.Get())) {
            mPress.dragging = true;
            mPress.dragTarget = target;
            // The drag takes over: the pressed object is released without a click.
            Ref<GameObject> pressed = mPress.pressed;
            mPress.pressed.Reset();
            Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            if (!self) return false;
            Ref<GameObject> dragTarget = mPress.dragTarget;
            Send<IBeginDragHandler>(dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            if (!self) return false;
        }
    }
    if (mPress.dragging) {
        Ref<GameObject> dragTarget = mPress.dragTarget;
        Send<IDragHandler>(dragTarget, [&](IDragHandler& h) { h.OnDrag(e); });
        return bool(self);
    }
    if (mPress.pressed && !mPress.exited && !Over(canvas, mPress.pressed.Get())) {
        mPress.exited = true;
        Ref<GameObject> pressed = mPress.pressed;
        Send<IPointerExitHandler>(pressed, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
        return bool(self);
    }
    return true;
}

void EventSystem::Release(Vec2 screen, Vec2 canvas) {
    PointerEvent e = MakeEvent(screen, canvas);
    // Taken out first: handlers may remove this system or press again through a script.
    Press press = mPress;
    mPress = {};
    if (press.dragging) {
        Send<IEndDragHandler>(press.dragTarget, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        return;
    }
    Send<IPointerUpHandler>(press.pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    if (press.pressed && !press.pressed->IsDoomed() && Over(canvas, press.pressed.Get()))
        Send<IPointerClickHandler>(press.pressed,
                                   [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}

}  // namespace engine
