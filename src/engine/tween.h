#pragma once
// Tweens: move, anchored move and scale of an object over a duration with an easing, loops and
// a completion callback. A tween belongs to its target and dies with it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/coroutine.h"
#include "engine/ease.h"
#include "engine/game_object.h"
#include "engine/recycled.h"

namespace engine {

namespace Tweens {
void Update(float dt);
}

enum class TweenProperty { Position, LocalPosition, AnchoredPosition, Scale };

/// Which components of the value a tween drives.
enum class Axes { XY, X, Y };

class Tween final : public Object, public Recycled<Tween> {
  public:
    Tween& SetEase(Ease ease) {
        mEase = ease;
        return *this;
    }
    /// loops < 0 repeats forever; each repetition restarts from the start value.
    Tween& SetLoops(int loops) {
        mLoops = loops == 0 ? 1 : loops;
        return *this;
    }
    Tween& OnComplete(std::function<void()> cb) {
        mOnComplete = std::move(cb);
        return *this;
    }
    Tween& OnRewind(std::function<void()> cb) {
        mOnRewind = std::move(cb);
        return *this;
    }
    /// A tween that is not auto-killed stays after it ends, ready to play again.
    Tween& SetAutoKill(bool autoKill) {
        mAutoKill = autoKill;
        return *this;
    }
    /// Replaces the start value (taken from the target when the tween was made).
    Tween& From(Vec2 from) {
        mFrom = from;
        return *this;
    }

    /// Removes the tween; complete = jump to the end value and call the completion first.
    void Kill(bool complete = false);
    void PlayForward();
    void PlayBackwards();
    /// Back to the start value and plays forward.
    void Restart();
    void Pause() { mPlaying = false; }
    /// Jumps to a point of the whole timeline (loops included) and applies it.
    void Goto(float elapsed);

    /// One loop's duration, or the whole timeline with every loop (endless: infinity).
    float Duration(bool includeLoops = true) const;
    float Elapsed() const { return mElapsed; }
    bool IsPlaying() const { return mPlaying; }
    bool IsKilled() const { return mKilled; }
    bool IsBackwards() const { return mDirection < 0; }
    GameObject* Target() const { return mTarget.Get(); }
    Vec2 StartValue() const { return mFrom; }
    Vec2 EndValue() const { return mTo; }

    Tween(GameObject* target, TweenProperty property, Axes axes, Vec2 from, Vec2 to,
          float duration);

  private:
    friend struct TweenRunner;
    friend void Tweens::Update(float dt);
    friend struct TweenAwaiter;
    void Advance(float dt);
    void Apply();
    /// Marks the tween dead; completed runs the completion, then resumes the sequences
    /// awaiting it. Killed without completing, those sequences are stopped instead.
    void Finish(bool completed);

    Ref<GameObject> mTarget;
    TweenProperty mProperty;
    Axes mAxes;
    Vec2 mFrom, mTo;
    float mDuration;
    Ease mEase = Ease::Default;
    int mLoops = 1;
    float mElapsed = 0;
    int mDirection = 1;
    bool mPlaying = true;
    bool mAutoKill = true;
    bool mKilled = false;
    std::function<void()> mOnComplete, mOnRewind;
    // The sequences waiting on it, in the order they came: nearly always one, held in place.
    CoroutineId mWaiter = 0;
    std::vector<CoroutineId> mMoreWaiters;
    void AddWaiter(CoroutineId id) {
        if (!mWaiter && mMoreWaiters.empty())
            mWaiter = id;
        else
            mMoreWaiters.push_back(id);
    }
};

/// `co_await tween` inside a sequence resumes it when the tween completes. A tween killed
/// before it completes stops the sequences waiting on it, so none is left hanging.
struct TweenAwaiter {
    Ref<Tween> tween;
    bool await_ready() const noexcept {
        return !tween || tween->IsKilled() ||
               (!tween->IsPlaying() && tween->Elapsed() >= tween->Duration());
    }
    void await_suspend(std::coroutine_handle<> h) const {
        if (CoroutineId id = Scheduler::Park(h)) tween->AddWaiter(id);
    }
    void await_resume() const noexcept {}
};
inline TweenAwaiter operator co_await(Tween& tween) { return {Ref<Tween>(&tween)}; }

namespace Tweens {
/// Reads the property's current value.
Vec2 Read(GameObject* target, TweenProperty property);

Tween& To(GameObject* target, TweenProperty property, Axes axes, Vec2 to, float duration);
inline Tween& Move(GameObject* t, Vec2 to, float d) {
    return To(t, TweenProperty::Position, Axes::XY, to, d);
}
inline Tween& MoveX(GameObject* t, float x, float d) {
    return To(t, TweenProperty::Position, Axes::X, {x, 0}, d);
}
inline Tween& LocalMove(GameObject* t, Vec2 to, float d) {
    return To(t, TweenProperty::LocalPosition, Axes::XY, to, d);
}
inline Tween& LocalMoveY(GameObject* t, float y, float d) {
    return To(t, TweenProperty::LocalPosition, Axes::Y, {0, y}, d);
}
inline Tween& AnchorPos(GameObject* t, Vec2 to, float d) {
    return To(t, TweenProperty::AnchoredPosition, Axes::XY, to, d);
}
inline Tween& AnchorPosY(GameObject* t, float y, float d) {
    return To(t, TweenProperty::AnchoredPosition, Axes::Y, {0, y}, d);
}
inline Tween& Scale(GameObject* t, Vec2 to, float d) {
    return To(t, TweenProperty::Scale, Axes::XY, to, d);
}

/// Kills every tween of target (complete = jump each to its end first).
void KillAll(GameObject* target, bool complete = false);
/// Advances every playing tween; the frame loop calls it once a frame.
void Update(float dt);
int Count();
void Clear();
}  // namespace Tweens

}  // namespace engine
