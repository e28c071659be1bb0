#pragma once
// One turn: drag to aim, release to fire the volley, balls launched 0.1 s apart, and when the
// last one is back the launcher moves to where the first one landed and the board advances.
// A new volley can be aimed only once the previous one has fully ended.
#include <vector>

#include "core/callback.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/line_renderer.h"
#include "engine/text.h"
#include "engine/tween.h"
#include "engine/tween_animation.h"

class Board;
class NewBall;

class Player : public engine::Component {
  public:
    // Set by the scene.
    engine::Ref<engine::GameObject> mGun;
    engine::Ref<engine::GameObject> mBall;
    engine::Ref<engine::Text> mBallsNumText;
    engine::Ref<engine::GameObject> mLine;
    engine::Ref<engine::LineRenderer> mLineRenderer;
    engine::Ref<engine::TweenAnimation> mBtnSpeedUp;
    engine::Ref<Board> mBoard;
    /// The field's inside in the parent's coordinates; a ball in flight found outside it is
    /// taken as landed. Empty (min == max): no check.
    engine::Vec2 mFieldMin, mFieldMax;

    std::vector<engine::Ref<NewBall>> mBalls;
    std::vector<engine::Ref<NewBall>> mShootedBalls;
    std::vector<engine::Ref<NewBall>> mRecycleBalls;
    bool mPause = false;
    engine::Vec2 beginDragPosition;
    engine::Vec2 endDragPosition;

    void Update() override;

    void StarNewGame();
    void ReadyToShoot(float angle);
    void Shoot(float angle);
    engine::Vec2 GetBalllVelocity(float angle);
    engine::Vec2 GetNewBalllVelocity(float angle);
    void GoNextFloor(NewBall* ball);
    void PauseGame();
    void ContinueGame();
    void CreateFakerBall(NewBall* ball);
    /// Puts in the pool every ball a volley of n can need, clones included, so that the
    /// volley's frames make none: called as the board is laid out and as a volley starts.
    void ReadyPool(int n);
    void DestroyAllBalls();
    void ClickSpeedUp();
    void ShowSpeedUp();
    void CloseSpeedUp();
    void DrawLine(const std::vector<engine::Vec2>& positions);

    /// The shot angle, 10 to 170 degrees, used for a raw drag angle.
    static float ClampAngle(float angle);
    /// Whether the launcher takes a drag now: the last volley has fully ended, not paused.
    bool CanAim() const { return mTurn == Turn::Aiming && !mPause; }

  private:
    enum class Turn { Aiming, Volley, Ending };

    engine::Task DoShootBalls();
    engine::Task CountDownTimeToShowSoeedUp(int time);
    /// Started by the last landing of a volley: the slides end, the launcher moves, the board
    /// advances and saves, in that order.
    engine::Task EndOfVolley(engine::Ref<NewBall> anchor, float anchorX,
                             engine::Ref<engine::Tween> firstSlide);
    /// A landed ball slides under the anchor and goes back to the pool (the anchor stays).
    engine::Task SlideHome(engine::Ref<NewBall> ball, engine::Ref<NewBall> anchor,
                           engine::Ref<engine::Tween> slide);
    void LandStrays();
    /// What a ball of this volley calls when it lands.
    Callback<NewBall*> LandedCallback();
    bool DragIsLongEnough() const;
    float DragAngle() const;
    int BallSpeed() const;
    /// The game screen's ball count, or unwired when no screen is wired.
    int BallsNum(int unwired) const;
    /// "x" and the game screen's ball count under the resting ball.
    void ShowBallsNum();

    Turn mTurn = Turn::Aiming;
    engine::CoroutineId mEnding = 0;
    /// The volley's slides still running, oldest first.
    std::vector<engine::Ref<engine::Tween>> mSlides;
};
