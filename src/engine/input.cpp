#include "engine/input.h"

#include <deque>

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
};

InputState& S() {
    static InputState s;
    return s;
}

std::function<bool(Key)>& KeyHandler() {
    static std::function<bool(Key)> handler;
    return handler;
}

}  // namespace

int Input::TouchCount() {
    const InputState& s = S();
    return s.pressed || s.upThisFrame ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    const InputState& s = S();
    Touch t;
    if (index != 0 || TouchCount() == 0) return t;
    t.position = s.position;
    if (s.downThisFrame)
        t.phase = TouchPhase::Began;
    else if (s.upThisFrame)
        t.phase = TouchPhase::Ended;
    else if (s.movedThisFrame)
        t.phase = TouchPhase::Moved;
    else
        t.phase = TouchPhase::Stationary;
    return t;
}

bool Input::GetMouseButton(int button) { return button == 0 && S().pressed; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().downThisFrame; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().upThisFrame; }
Vec2 Input::MousePosition() { return S().position; }
bool Input::GetKeyDown(Key key) { return key == Key::Back ? S().backDown : S().f9Down; }

void Input::QueueDown(Vec2 p) { S().queue.push_back({EventKind::Down, p}); }
void Input::QueueMove(Vec2 p) { S().queue.push_back({EventKind::Move, p}); }
void Input::QueueUp(Vec2 p) { S().queue.push_back({EventKind::Up, p}); }
void Input::QueueKey(Key key) { S().queue.push_back({EventKind::Key, {}, key}); }

void Input::BeginFrame() {
    InputState& s = S();
    if (s.upThisFrame) s.pressed = false;
    s.downThisFrame = s.upThisFrame = s.movedThisFrame = s.backDown = s.f9Down = false;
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
        } else if (e.key != Key::Back) {
            s.f9Down = true;
        } else if (!KeyHandler() || !KeyHandler()(e.key)) {
            s.backDown = true;
        }
        s.queue.pop_front();
    }
}

void Input::Reset() { S() = InputState{}; }

void Input::SetKeyHandler(std::function<bool(Key)> handler) { KeyHandler() = std::move(handler); }

}  // namespace engine
