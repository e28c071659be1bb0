#pragma once
// One turn: drag to aim, release to fire the volley, balls launched 0.1 s apart, and when the
// last one is back the launcher moves to where the first one landed and the board advances.
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/line_renderer.h"
#include "engine/text.h"
#include "engine/tween_animation.h"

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
    void DestroyAllBalls();
    void ClickSpeedUp();
    void ShowSpeedUp();
    void CloseSpeedUp();
    void DrawLine(const std::vector<engine::Vec2>& positions);

    /// The shot angle, 10 to 170 degrees, used for a raw drag angle.
    static float ClampAngle(float angle);
    /// Whether the launcher would take a drag now (no ball in flight, not paused).
    bool CanAim() const { return mShootedBalls.empty() && !mPause; }

private:
    engine::Task DoShootBalls();
    engine::Task CountDownTimeToShowSoeedUp(int time);
    bool DragIsLongEnough() const;
    float DragAngle() const;
    void EndOfVolley(engine::Ref<NewBall> anchor, int volley);

    // Bumped when the run is reset, so slides still under way from before finish quietly.
    int mVolley = 0;
    bool mVolleyEnding = false;
};
