#pragma once
// The playing screen: starts or resumes a run each time it is shown, shows floor, best score
// and coins, pauses play under any floating dialog, and runs the loss of a run.
#include "core/data_user.h"
#include "engine/text.h"
#include "engine/tween_animation.h"
#include "ui/ui_dialog.h"

class Board;
class Player;

class UIGame : public UIDialog {
  public:
    engine::Ref<engine::GameObject> mDragGuide;
    engine::Ref<engine::TweenAnimation> mCheckpointAnim;
    engine::Ref<engine::Text> mScore;
    engine::Ref<engine::Text> mBestScore;
    engine::Ref<engine::Text> mCoin;
    engine::Ref<Board> mBoard;
    engine::Ref<Player> mPlayer;
    int mCurrentBallsNum = 0;
    int gameOverFloorIndex = -1;

    void BeforeShow() override;
    void AfterShow() override;
    void SignInFloatSonDialog(UIFloatDialog* floatson) override;
    void SignOutFloatSonDialog(UIFloatDialog* floatson) override;
    void BackKeyRule() override;
    /// While shown, UpdateDataState follows every change of the coins (a continue, a gift, a
    /// pick-up) through the player data's coin notice.
    void OnEnable() override;
    void OnDisable() override;
    void AfterClose() override;

    void startNewGame();
    void UpdateState(int currentFloor);
    void UpdateDataState();
    void CloseDragGuide();
    void ShowCheckPoint();
    void GameOver(int overFloorIndex);
    void GameContinue();
    void GameGiveUp();
    void PauseGame();
    void BallsSpeedUp();

  private:
    engine::Task CheckPointBanner();
    engine::Ref<DataUser> mCoinsUser;
    int mCoinsListener = 0;
};
