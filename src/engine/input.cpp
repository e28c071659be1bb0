#include "engine/input.h"

#include <deque>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/modal.h"

namespace engine {
namespace {

enum class EventKind { Down, Move, Up, Key };

struct Event {
    EventKind kind;
    Vec2 position;
    Key key = Key::Back;
};

struct InputState {
    std::deque<Event> queue;
    bool pressed = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
    bool movedThisFrame = false;
    Vec2 position;
    bool backDown = false;
    bool f9Down = false;
    // The modal object that owns the current press, if one does, and whether it took the
    // press over this frame (those under it see the press cancelled).
    bool captured = false;
    Ref<GameObject> captor;
    bool canceledThisFrame = false;
    const Component* reader = nullptr;
};

InputState& S() {
    static InputState s;
    return s;
}

bool Under(const GameObject* o, const GameObject* root) {
    for (; o; o = o->Parent())
        if (o == root) return true;
    return false;
}

// Outside the top modal object, or marked for removal (gone from the screen already).
bool ReaderOutsideModal() {
    const Component* r = S().reader;
    return r && (!Modal::Reaches(r->gameObject()) || r->gameObject()->IsDoomed());
}

// Whether the current reader is kept from the pointer.
bool PointerWithheld() {
    const InputState& s = S();
    if (!s.reader) return false;
    if (s.captured)
        return !Under(s.reader->gameObject(), s.captor.Get()) || s.reader->gameObject()->IsDoomed();
    return ReaderOutsideModal();
}

bool RawTouching() { return S().pressed || S().upThisFrame; }

}  // namespace

int Input::TouchCount() {
    if (PointerWithheld()) return S().canceledThisFrame ? 1 : 0;
    return RawTouching() ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    const InputState& s = S();
    Touch t;
    if (index != 0 || TouchCount() == 0) return t;
    t.position = s.position;
    if (PointerWithheld())
        t.phase = TouchPhase::Canceled;
    else if (s.downThisFrame)
        t.phase = TouchPhase::Began;
    else if (s.upThisFrame)
        t.phase = TouchPhase::Ended;
    else if (s.movedThisFrame)
        t.phase = TouchPhase::Moved;
    else
        t.phase = TouchPhase::Stationary;
    return t;
}

bool Input::GetMouseButton(int button) { return button == 0 && S().pressed && !PointerWithheld(); }
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().downThisFrame && !PointerWithheld();
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().upThisFrame && !PointerWithheld();
}
Vec2 Input::MousePosition() { return S().position; }

bool Input::GetKeyDown(Key key) {
    // F9 is the developer's, over whatever is open.
    if (key == Key::F9) return S().f9Down;
    return S().backDown && !ReaderOutsideModal();
}

Input::Pointer Input::RawPointer() {
    const InputState& s = S();
    return {s.pressed, s.downThisFrame, s.upThisFrame, s.position};
}

void Input::QueueDown(Vec2 p) { S().queue.push_back({EventKind::Down, p}); }
void Input::QueueMove(Vec2 p) { S().queue.push_back({EventKind::Move, p}); }
void Input::QueueUp(Vec2 p) { S().queue.push_back({EventKind::Up, p}); }
void Input::QueueKey(Key key) { S().queue.push_back({EventKind::Key, {}, key}); }

void Input::BeginFrame() {
    InputState& s = S();
    if (s.upThisFrame) s.pressed = false;
    s.downThisFrame = s.upThisFrame = s.movedThisFrame = s.backDown = s.f9Down = false;
    s.canceledThisFrame = false;
    while (!s.queue.empty()) {
        Event e = s.queue.front();
        if (e.kind == EventKind::Down) {
            if (s.pressed) {  // a second press without a release: treat as a move
                s.queue.pop_front();
                s.position = e.position;
                s.movedThisFrame = true;
                continue;
            }
            if (s.upThisFrame) break;
            s.pressed = true;
            s.downThisFrame = true;
            s.position = e.position;
        } else if (e.kind == EventKind::Move) {
            // A move right behind a press waits a frame, so the press is seen where it happened.
            if (s.upThisFrame || s.downThisFrame) break;
            if (s.pressed) s.movedThisFrame = !s.downThisFrame;
            s.position = e.position;
        } else if (e.kind == EventKind::Up) {
            if (!s.pressed) {
                s.queue.pop_front();
                continue;
            }
            if (s.downThisFrame) break;
            s.upThisFrame = true;
            s.position = e.position;
        } else if (e.key == Key::Back) {
            s.backDown = true;
        } else {
            s.f9Down = true;
        }
        s.queue.pop_front();
    }
    // Who owns the press: decided as it begins, or when a modal object opens over it.
    GameObject* top = Modal::Top();
    if (s.downThisFrame) {
        s.captured = top != nullptr;
        s.captor = top;
    } else if (s.pressed && !s.captured && top) {
        s.captured = true;
        s.captor = top;
        s.canceledThisFrame = true;
    } else if (!s.pressed) {
        s.captured = false;
        s.captor.Reset();
    }
}

void Input::Reset() { S() = InputState{}; }

void Input::SetReader(const Component* reader) { S().reader = reader; }

}  // namespace engine
