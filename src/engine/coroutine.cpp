/*
 * Keeps the started sequences in one list and resumes each when its wait comes due. Start takes
 * the frame over from its Task and runs the first step; while a step runs, State::current names
 * its entry, and the wait awaiters record there where and why the sequence stopped. Resume, given
 * a point of the frame, and Wake continue from that leaf. Stopping only marks an entry; Compact
 * frees the frames once no sequence is running.
 */
#include "engine/coroutine.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/recycled.h"
#include "engine/time.h"

namespace engine {
namespace {

// Free coroutine frames by size, in steps of 64 bytes; larger frames go to the heap.
constexpr std::size_t kFrameStep = 64, kFrameClasses = 32;
struct FreeFrame {
    FreeFrame* next;
};
// Slot c holds free blocks of c * 64 bytes. Being per thread, the lists need no lock.
thread_local FreeFrame* gFreeFrames[kFrameClasses] = {};

struct Entry : Recycled<Entry> {
    CoroutineId id = 0;
    Ref<Component> owner;
    std::coroutine_handle<Task::promise_type> root;
    std::coroutine_handle<> leaf;  // the innermost sequence, where the wait stands
    WaitKind kind = WaitKind::NextFrame;
    double resumeAt = 0;
    bool frameClock = false;  // the owner runs in the background: seconds of the frame clock
    int64_t resumeFrame = 0;
    bool running = false;
    bool stopped = false;
    bool walked = false;  // registered during the current walk: not resumed in it
};

struct State {
    std::vector<std::unique_ptr<Entry>> entries;
    Entry* current = nullptr;
    CoroutineId nextId = 1;
};

State& S() {
    static State s;
    return s;
}

void DestroyEntry(Entry& e) {
    // A nested Task held in this frame is destroyed with it, through ~Task.
    if (e.root) e.root.destroy();
    e.root = {};
}

// Resumes one entry; returns true when it is finished.
bool Step(Entry& e) {
    State& s = S();
    // A sequence may start or wake another, so the outer entry is put back afterwards; otherwise
    // its next wait would find no current entry.
    Entry* previous = s.current;
    s.current = &e;
    e.running = true;
    // Keeps an entry woken during a walk from being resumed again by it, for example when it waits
    // for EndOfFrame during the EndOfFrame walk.
    e.walked = true;
    // With a nested task the root is itself suspended in co_await, so the innermost sequence must
    // be the one resumed.
    e.leaf.resume();
    e.running = false;
    s.current = previous;
    // The sequence may have been stopped during its own step; it still ran on to its next
    // suspension.
    return e.stopped || e.root.done();
}

void Compact() {
    State& s = S();
    if (s.current) return;  // never free entries while one of them is running
    std::erase_if(s.entries, [](const std::unique_ptr<Entry>& e) {
        if (e->running) return false;
        if (e->stopped || !e->root || e->root.done()) {
            DestroyEntry(*e);
            return true;
        }
        return false;
    });
}

}  // namespace

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    // A finished nested sequence passes control straight to its awaiter within the same step; a
    // root has no continuation, so control returns to Step.
    if (auto c = h.promise().continuation) return c;
    return std::noop_coroutine();
}

// The exception ends here: a sequence awaiting this one continues as if it had finished normally.
void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::Error(std::string("sequence ended by exception: ") + ex.what());
    } catch (...) {
        Log::Error("sequence ended by an unknown exception");
    }
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) const {
    Entry* e = S().current;
    if (!e) {
        Log::Error("a sequence waited outside StartCoroutine; it will never resume");
        return;
    }
    e->leaf = h;
    e->kind = kind;
    Component* owner = e->owner.Get();
    e->frameClock = owner && owner->gameObject()->RunsInBackground();
    // The clock choice is stored because Resume must compare against the same one. At 12.0 s a
    // wait of 0.5 gives 12.5.
    e->resumeAt = (e->frameClock ? Time::unscaledTime : Time::time) + seconds;
    e->resumeFrame = Time::frameCount + 1;
}

namespace Scheduler {

CoroutineId Start(Component* owner, Task task) {
    // On each early return the Task still owns its frame and destroys it without running it.
    if (!task.Valid()) return 0;
    if (!owner || !owner->gameObject() || !owner->gameObject()->ActiveInHierarchy()) {
        Log::Error("StartCoroutine on an inactive object: the sequence is not started");
        return 0;
    }
    State& s = S();
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.id = s.nextId++;
    e.owner = owner;
    e.root = task.Release();
    e.leaf = e.root;
    s.entries.push_back(std::move(entry));
    // Copied now, since Compact may free e. A sequence that finishes in its first step still
    // returns its id.
    CoroutineId id = e.id;
    // Entries live in unique_ptrs, so e stays valid while the first step adds more entries.
    if (Step(e)) {
        e.stopped = true;
        Compact();
    }
    return id;
}

void Stop(CoroutineId id) {
    for (auto& e : S().entries)
        if (e->id == id) e->stopped = true;
    Compact();
}

void StopOwner(const Component* owner) {
    for (auto& e : S().entries) {
        Component* o = e->owner.Get();
        // Entries whose owner is already gone are stopped along the way.
        if (o == owner || !o) e->stopped = true;
    }
    Compact();
}

void StopInactiveOwners() {
    for (auto& e : S().entries) {
        Component* o = e->owner.Get();
        if (!o || !o->gameObject()->ActiveInHierarchy()) e->stopped = true;
    }
    Compact();
}

void Resume(WaitKind phase, bool backgroundOnly) {
    State& s = S();
    for (auto& e : s.entries) e->walked = false;
    // Walk by index over a snapshot of the count: sequences started during the walk wait
    // for the next one.
    size_t count = s.entries.size();
    // Compact does nothing during a step, so entries are only appended here and the indices hold.
    for (size_t i = 0; i < count && i < s.entries.size(); ++i) {
        Entry& e = *s.entries[i];
        if (e.stopped || e.walked || !e.root || e.root.done()) continue;
        Component* owner = e.owner.Get();
        if (!owner || !owner->gameObject()->ActiveInHierarchy()) {
            e.stopped = true;
            continue;
        }
        if (backgroundOnly && !owner->gameObject()->RunsInBackground()) continue;
        bool due = false;
        switch (e.kind) {
            case WaitKind::NextFrame:
                // A wait begun in Update of frame 10 has resumeFrame 11, so the walk later in
                // frame 10 passes it over.
                due = phase == WaitKind::NextFrame && Time::frameCount >= e.resumeFrame;
                break;
            case WaitKind::Seconds:
                // The small tolerance absorbs rounding in the summed clock: ten additions of 0.1
                // end just below 1.0.
                due = phase == WaitKind::NextFrame &&
                      (e.frameClock ? Time::unscaledTime : Time::time) >= e.resumeAt - 1e-9;
                break;
            case WaitKind::EndOfFrame:
                due = phase == WaitKind::EndOfFrame;
                break;
            case WaitKind::FixedStep:
                due = phase == WaitKind::FixedStep;
                break;
            case WaitKind::Woken:
                break;  // only Wake resumes it
        }
        if (due && Step(e)) e.stopped = true;
    }
    Compact();
}

CoroutineId Park(std::coroutine_handle<> h) {
    Entry* e = S().current;
    if (!e) {
        Log::Error("a sequence waited outside StartCoroutine; it will never resume");
        return 0;
    }
    e->leaf = h;
    e->kind = WaitKind::Woken;
    return e->id;
}

void Wake(CoroutineId id) {
    State& s = S();
    for (size_t i = 0; i < s.entries.size(); ++i) {
        Entry& e = *s.entries[i];
        if (e.id != id) continue;
        // Resuming a coroutine that is not suspended is undefined, hence the running test. The
        // kind test ignores a late Wake once the sequence has moved on to another wait.
        if (e.stopped || e.running || e.kind != WaitKind::Woken || !e.root || e.root.done()) return;
        Component* owner = e.owner.Get();
        if (!owner || !owner->gameObject()->ActiveInHierarchy()) {
            e.stopped = true;
        } else if (Step(e)) {
            e.stopped = true;
        }
        Compact();
        return;
    }
}

int RunningCount() {
    int n = 0;
    for (auto& e : S().entries)
        if (!e->stopped && e->root && !e->root.done()) ++n;
    return n;
}

void Clear() {
    for (auto& e : S().entries) e->stopped = true;
    Compact();
}

}  // namespace Scheduler
void* Task::promise_type::operator new(std::size_t size) {
    // Rounds up: 200 bytes give class 4, a 256-byte block that fits any frame of 193 to 256 bytes.
    const std::size_t c = (size + kFrameStep - 1) / kFrameStep;
    if (c >= kFrameClasses) return ::operator new(size);
    if (FreeFrame* f = gFreeFrames[c]) {
        gFreeFrames[c] = f->next;
        return f;
    }
    return ::operator new(c* kFrameStep);
}

void Task::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = (size + kFrameStep - 1) / kFrameStep;
    if (c >= kFrameClasses) return ::operator delete(frame);
    auto* f = static_cast<FreeFrame*>(frame);
    // The link overwrites the start of the dead frame, so a free block needs no extra memory.
    f->next = gFreeFrames[c];
    gFreeFrames[c] = f;
}

}  // namespace engine
