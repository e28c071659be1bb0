#pragma once
// A component holding one pre-built tween of its own object, to be played forward, backwards or
// restarted (a button sliding in and out, a number pulsing, a dialog opening).
#include <functional>
#include <optional>

#include "engine/component.h"
#include "engine/tween.h"

namespace engine {

class TweenAnimation : public Component {
  public:
    // Set by the template before Awake.
    TweenProperty property = TweenProperty::Scale;
    Axes axes = Axes::XY;
    std::optional<Vec2> from;  // empty: the object's value when the animation is created
    Vec2 to{1, 1};
    float duration = 0.3f;
    Ease ease = Ease::Default;
    int loops = 1;
    bool autoPlay = false;
    std::function<void()> onComplete;  // forward play reached the end
    std::function<void()> onRewind;    // backward play reached the start

    void Awake() override;
    void Start() override;

    void DOPlayForward();
    void DOPlayBackwards();
    void DORestart();
    /// Back to the start value, stopped.
    void DORewind();
    /// Full duration, loops included.
    float Duration() const;
    bool IsPlaying() const;
    Tween* GetTween() const { return mTween.Get(); }

  private:
    void Build();
    Ref<Tween> mTween;
};

}  // namespace engine
