/*
 * Moves a content object with the pointer and limits it against this object's rect, working in
 * this object's local space. A drag notes where the pointer and the content's pivot were at the
 * start, and each move asks for the offset from the present pivot to where the pointer has taken
 * it. SetNormalizedPosition goes through MoveContent as well, so both obey the same axis switches
 * and limits and report through onValueChanged.
 */
#include "engine/scroll_rect.h"

#include <algorithm>

#include "engine/game_object.h"

namespace engine {
namespace {

struct Span {
    float lo, hi;
};
Span XSpan(Rect r) { return {r.x, r.x + r.w}; }
Span YSpan(Rect r) { return {r.y, r.y + r.h}; }

// Offset along one axis that keeps the content covering the view, or pinned at start (low or
// high end) when it is the smaller one.
float ClampAxis(float offset, Span content, Span view, bool startLow) {
    if (content.hi - content.lo <= view.hi - view.lo)
        return startLow ? view.lo - content.lo : view.hi - content.hi;
    // Content 0..300 in a view 0..100 may move by -200..0, so an offset of 50 becomes 0. The
    // return above keeps the lower bound below the upper one, as std::clamp requires.
    return std::clamp(offset, view.hi - content.hi, view.lo - content.lo);
}

// Content at -50..250 in a view 0..100 has 200 of room and reads 50 / 200 = 0.25. Without room
// there is nothing to divide by, and whenFits is returned.
float NormalizedAxis(Span content, Span view, float whenFits) {
    float room = (content.hi - content.lo) - (view.hi - view.lo);
    return room > 0 ? (view.lo - content.lo) / room : whenFits;
}

}  // namespace

// All four corners are converted, because the content may be rotated or scaled against the
// viewport; the result is the upright box around them.
Rect ScrollRect::ContentBounds() const {
    const Transform& c = content->GetTransform();
    const Transform& v = transform();
    Rect r = c.LocalRect();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 corner :
         {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
        Vec2 p = v.WorldToLocal(c.LocalToWorld(corner));
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 ScrollRect::ContentPivot() const {
    return transform().WorldToLocal(content->GetTransform().Position());
}

Vec2 ScrollRect::normalizedPosition() const {
    if (!content) return {0, 1};
    Rect c = ContentBounds(), v = transform().LocalRect();
    return {NormalizedAxis(XSpan(c), XSpan(v), 0), NormalizedAxis(YSpan(c), YSpan(v), 1)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    if (!content) return;
    Rect c = ContentBounds(), v = transform().LocalRect();
    // Where the content's low edge goes for p, as an offset from where it is.
    Vec2 offset{v.x - std::clamp(p.x, 0.f, 1.f) * (c.w - v.w) - c.x,
                v.y - std::clamp(p.y, 0.f, 1.f) * (c.h - v.h) - c.y};
    MoveContent(offset);
}

void ScrollRect::MoveContent(Vec2 offset) {
    if (!content) return;
    Rect c = ContentBounds(), v = transform().LocalRect();
    // A locked axis gets 0 and is not even pinned. On a scrolling axis, content that fits is
    // pinned left or at the top.
    offset.x = horizontal ? ClampAxis(offset.x, XSpan(c), XSpan(v), true) : 0;
    offset.y = vertical ? ClampAxis(offset.y, YSpan(c), YSpan(v), false) : 0;
    if (offset == Vec2{}) return;
    Vec2 before = normalizedPosition();
    content->GetTransform().SetPosition(transform().LocalToWorld(ContentPivot() + offset));
    Vec2 after = normalizedPosition();
    // Content that fits reads the same before and after being pinned, so that move is not
    // reported.
    if (!(after == before) && onValueChanged) {
        auto notify = onValueChanged;  // may replace itself or remove this component
        notify(after);
    }
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    mDragging = true;
    // From the press, so the content stays under the finger across the drag threshold.
    mPointerStart = transform().WorldToLocal(e.pressPosition);
    if (content) mContentStart = ContentPivot();
    // Runs over a copy, so a listener may change the list while it is being called.
    auto listeners = onBeginDrag;
    for (auto& fn : listeners)
        if (fn) fn();
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!mDragging || !content) return;
    Vec2 moved = transform().WorldToLocal(e.position) - mPointerStart;
    // Measured from the start of the drag, not summed up: with the pivot starting at 10, the
    // pointer moved by 30 and the pivot now at 25, the offset is 15. Overshooting a limit and
    // coming back therefore leaves no drift.
    MoveContent(mContentStart + moved - ContentPivot());
}

// A drag cut short by OnDisable has already cleared the flag, so its listeners are not called
// here.
void ScrollRect::OnEndDrag(const PointerEvent&) {
    if (!mDragging) return;
    mDragging = false;
    auto listeners = onEndDrag;
    for (auto& fn : listeners)
        if (fn) fn();
}

void ScrollRect::OnDisable() { mDragging = false; }

}  // namespace engine
