/*
 * Wraps a single tween that Build makes once and leaves paused, so the play methods only steer it.
 * They call Build first and therefore also work before Awake has run; later calls find mTween set
 * and reuse it.
 */
#include "engine/tween_animation.h"

#include "engine/bind.h"
#include "engine/game_object.h"

namespace engine {

void TweenAnimation::Awake() { Build(); }

void TweenAnimation::Start() {
    if (autoPlay) DORestart();
}

void TweenAnimation::Build() {
    if (mTween) return;
    Tween& t = Tweens::To(gameObject(), property, axes, to, duration);
    if (from) t.From(*from);
    // Without auto-kill the tween outlives its end and can be played again or backwards.
    t.SetEase(ease).SetLoops(loops).SetAutoKill(false);
    // The field is read when the tween ends, so onComplete may be assigned after Build.
    t.OnComplete(Bind(this, [this] {
        if (onComplete) onComplete();
    }));
    t.OnRewind(Bind(this, [this] {
        if (onRewind) onRewind();
    }));
    t.Pause();
    mTween = &t;
}

void TweenAnimation::DOPlayForward() {
    Build();
    mTween->PlayForward();
}

void TweenAnimation::DOPlayBackwards() {
    Build();
    mTween->PlayBackwards();
}

void TweenAnimation::DORestart() {
    Build();
    mTween->Restart();
}

void TweenAnimation::DORewind() {
    Build();
    mTween->Goto(0);
    mTween->Pause();
}

float TweenAnimation::Duration() const {
    return mTween ? mTween->Duration(true) : duration * loops;
}

bool TweenAnimation::IsPlaying() const { return mTween && mTween->IsPlaying(); }

}  // namespace engine
