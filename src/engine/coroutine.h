#pragma once
// Timed sequences as C++20 coroutines. A sequence is started on a component, runs its first
// step inside the starting call and then resumes at the point of the frame its wait names:
//   co_await WaitForSeconds(0.1f);  co_await NextFrame();  co_await EndOfFrame();
//   co_await NextFixedStep();       co_await OtherTask();  (runs a nested sequence to its end)
#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

class Component;
using CoroutineId = uint64_t;

class Task {
  public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // the sequence awaiting this one, if nested

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        /// Frames come from free lists kept by size, so starting a sequence (a ball sliding
        /// home, a pop) allocates nothing once the game has run a little.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> h) : mHandle(h) {}
    Task(Task&& o) noexcept : mHandle(std::exchange(o.mHandle, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (mHandle) mHandle.destroy();
            mHandle = std::exchange(o.mHandle, {});
        }
        return *this;
    }
    ~Task() {
        if (mHandle) mHandle.destroy();
    }

    bool Valid() const { return static_cast<bool>(mHandle); }
    std::coroutine_handle<promise_type> Release() { return std::exchange(mHandle, {}); }

    // Awaiting a task runs it nested: the awaiting sequence continues when it ends.
    bool await_ready() const noexcept { return !mHandle || mHandle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        mHandle.promise().continuation = awaiting;
        return mHandle;
    }
    void await_resume() const noexcept {}

  private:
    std::coroutine_handle<promise_type> mHandle;
};

enum class WaitKind { NextFrame, Seconds, EndOfFrame, FixedStep, Woken };

/// Base of the wait awaitables: records the wait on the sequence being run.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

inline WaitAwaiter WaitForSeconds(double seconds) { return {WaitKind::Seconds, seconds}; }
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0}; }
inline WaitAwaiter NextFixedStep() { return {WaitKind::FixedStep, 0}; }

namespace Scheduler {
CoroutineId Start(Component* owner, Task task);
void Stop(CoroutineId id);
/// Stops every sequence owned by this component.
void StopOwner(const Component* owner);
/// Stops the sequences whose owner's object is no longer active in the hierarchy.
void StopInactiveOwners();
/// Resumes the sequences waiting for this point of the frame; backgroundOnly: only those whose
/// owner runs in the background (the app is paused). Such owners wait seconds of the frame
/// clock, which goes on in the background, instead of the game clock.
void Resume(WaitKind phase, bool backgroundOnly = false);
/// Parks the sequence being run at h until Wake(id); returns its id (0 outside a sequence).
CoroutineId Park(std::coroutine_handle<> h);
/// Resumes a parked sequence now, inside the caller, if it and its owner are still alive.
void Wake(CoroutineId id);
int RunningCount();
void Clear();
}  // namespace Scheduler

}  // namespace engine
