/*
 * Animates one property of a game object between two values. Tweens::To() reads the start value
 * and puts the tween in a list that owns it; Update() then advances each one, and Apply() turns
 * elapsed time into an eased value and writes it. Killing only marks a tween, and Update() removes
 * marked ones after its loop. Finish() runs the completion callback and then wakes or stops the
 * coroutines waiting on the tween.
 */
#include "engine/tween.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace engine {

struct TweenRunner {
    // The list holds pointers, so a Tween& from To() survives growth of the vector, until the
    // tween is removed.
    static std::vector<std::unique_ptr<Tween>>& List() {
        static std::vector<std::unique_ptr<Tween>> list;
        return list;
    }
};

namespace {

// Replaces only the chosen axes: X with current (10, 20) and value (50, 0) gives (50, 20). Write()
// passes the property's present value, so something else can move the other axis meanwhile.
Vec2 Pick(Axes axes, Vec2 current, Vec2 value) {
    switch (axes) {
        case Axes::X:
            return {value.x, current.y};
        case Axes::Y:
            return {current.x, value.y};
        case Axes::XY:
            break;
    }
    return value;
}

void Write(GameObject* target, TweenProperty property, Axes axes, Vec2 value) {
    Transform& t = target->GetTransform();
    switch (property) {
        case TweenProperty::Position:
            t.SetPosition(Pick(axes, t.Position(), value));
            break;
        case TweenProperty::LocalPosition:
            t.localPosition = Pick(axes, t.localPosition, value);
            break;
        case TweenProperty::AnchoredPosition:
            t.SetAnchoredPosition(Pick(axes, t.AnchoredPosition(), value));
            break;
        case TweenProperty::Scale:
            t.localScale = Pick(axes, t.localScale, value);
            break;
    }
}

}  // namespace

Tween::Tween(GameObject* target, TweenProperty property, Axes axes, Vec2 from, Vec2 to,
             float duration)
    : mTarget(target),
      mProperty(property),
      mAxes(axes),
      mFrom(from),
      mTo(to),
      mDuration(duration < 0 ? 0 : duration) {}

// Three loops of 0.5 s give 1.5 with loops included; a negative loop count means endless.
float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return mDuration;
    if (mLoops < 0) return std::numeric_limits<float>::infinity();
    return mDuration * mLoops;
}

void Tween::Apply() {
    GameObject* target = mTarget.Get();
    if (!target) return;
    float t;
    if (mDuration <= 0) {
        // A zero duration must not reach the divisions below, so the tween jumps to one end,
        // chosen by elapsed time and direction.
        t = mElapsed > 0 || mDirection > 0 ? 1.f : 0.f;
    } else if (mLoops < 0) {
        t = std::fmod(mElapsed, mDuration) / mDuration;
    } else if (mElapsed >= Duration()) {
        // At the very end fmod would give 0 and throw the object back to its start value.
        t = 1;
    } else {
        // Each loop starts over from mFrom: 1.25 s into loops of 0.5 s leaves 0.25, so t is 0.5.
        t = std::fmod(mElapsed, mDuration) / mDuration;
    }
    Write(target, mProperty, mAxes, Vec2::Lerp(mFrom, mTo, Evaluate(mEase, t)));
}

void Tween::Advance(float dt) {
    if (mKilled || !mPlaying) return;
    GameObject* target = mTarget.Get();
    if (!target || target->IsDestroyed()) {
        Finish(false);
        return;
    }
    float full = Duration();
    mElapsed += dt * mDirection;
    if (mDirection > 0 && mElapsed >= full) {
        mElapsed = full;
        Apply();
        mPlaying = false;
        // Marked before the callback runs, so a Kill() from inside it does nothing. Without
        // mAutoKill the tween stays in the list and can be played again.
        if (mAutoKill) mKilled = true;
        Finish(true);
        return;
    }
    if (mDirection < 0 && mElapsed <= 0) {
        mElapsed = 0;
        Apply();
        mPlaying = false;
        // Rewinding is not completion: the tween stays alive and its waiters go on waiting.
        if (mOnRewind) mOnRewind();
        return;
    }
    Apply();
}

void Tween::Kill(bool complete) {
    if (mKilled) return;
    // An endless tween has no final value to jump to, so it is killed without completing, even
    // when complete is true.
    if (complete && mLoops > 0) {
        mElapsed = Duration();
        Apply();
        mKilled = true;
        Finish(true);
        return;
    }
    Finish(false);
}

void Tween::Finish(bool completed) {
    if (!completed) mKilled = true;
    if (completed && mOnComplete) mOnComplete();
    // Taken out first: a resumed sequence may await this tween again or kill it.
    const CoroutineId first = std::exchange(mWaiter, 0);
    std::vector<CoroutineId> more;
    more.swap(mMoreWaiters);
    // Completion resumes the waiting coroutines; a kill or a lost target stops them for good.
    auto end = [&](CoroutineId id) { completed ? Scheduler::Wake(id) : Scheduler::Stop(id); };
    if (first) end(first);
    for (CoroutineId id : more) end(id);
}

void Tween::PlayForward() {
    if (mKilled) return;
    mDirection = 1;
    mPlaying = mElapsed < Duration();
    if (mDuration <= 0 && mPlaying) Advance(0);
}

void Tween::PlayBackwards() {
    if (mKilled) return;
    mDirection = -1;
    mPlaying = mElapsed > 0;
}

void Tween::Restart() {
    if (mKilled) return;
    mElapsed = 0;
    mDirection = 1;
    mPlaying = true;
    Apply();
}

// Clamps to the tween's length and writes the value at once, without callbacks or a change to the
// playing state.
void Tween::Goto(float elapsed) {
    if (mKilled) return;
    float full = Duration();
    mElapsed = elapsed < 0 ? 0 : (elapsed > full ? full : elapsed);
    Apply();
}

namespace Tweens {

Vec2 Read(GameObject* target, TweenProperty property) {
    Transform& t = target->GetTransform();
    switch (property) {
        case TweenProperty::Position:
            return t.Position();
        case TweenProperty::LocalPosition:
            return t.localPosition;
        case TweenProperty::AnchoredPosition:
            return t.AnchoredPosition();
        case TweenProperty::Scale:
            return t.localScale;
    }
    return {};
}

Tween& To(GameObject* target, TweenProperty property, Axes axes, Vec2 to, float duration) {
    Vec2 from = Read(target, property);
    // Pick() gives unselected axes the same start and end value.
    auto tween =
        std::make_unique<Tween>(target, property, axes, from, Pick(axes, from, to), duration);
    Tween& ref = *tween;
    TweenRunner::List().push_back(std::move(tween));
    return ref;
}

void KillAll(GameObject* target, bool complete) {
    // Snapshot: completion callbacks may start new tweens.
    std::vector<Ref<Tween>> mine;
    for (auto& t : TweenRunner::List())
        if (t->Target() == target && !t->IsKilled()) mine.emplace_back(t.get());
    // An earlier callback may have removed this tween, so the reference is tested again.
    for (auto& t : mine)
        if (t) t->Kill(complete);
}

void Update(float dt) {
    auto& list = TweenRunner::List();
    // Callbacks may append tweens while the loop runs. Indexing survives the vector's growth, and
    // the fixed count leaves new tweens for the next update.
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) list[i]->Advance(dt);
    std::erase_if(list, [](const std::unique_ptr<Tween>& t) { return t->IsKilled(); });
}

int Count() {
    int n = 0;
    for (auto& t : TweenRunner::List())
        if (!t->IsKilled()) ++n;
    return n;
}

void Clear() { TweenRunner::List().clear(); }

}  // namespace Tweens
}  // namespace engine
