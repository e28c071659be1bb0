/*
 * Runs the playing screen: each showing starts a fresh run or resumes the saved one, and the board
 * and player are driven from here. A loss goes through GameOver, which opens the continue dialog,
 * and gameOverFloorIndex marks it as pending until GameContinue, GameGiveUp or a new start resets
 * it to -1. Play is held while floating dialogs are signed in or a full-screen device page is
 * open. The coin text follows a listener that is held from OnEnable to OnDisable.
 */
#include "ui/ui_game.h"

#include <string>

#include "ads/ad_controller.h"
#include "core/data_statistics.h"
#include "core/data_user.h"
#include "core/play_record.h"
#include "core/utils.h"
#include "engine/bind.h"
#include "engine/input.h"
#include "engine/log.h"
#include "game/board.h"
#include "game/player.h"
#include "game/speaker.h"
#include "game/widget_pool.h"
#include "platform/device.h"
#include "platform/device_overlay.h"
#include "services/rate_controller.h"
#include "ui/ui_root.h"

void UIGame::BeforeShow() {
    if (mDragGuide) mDragGuide->SetActive(true);
}

void UIGame::AfterShow() {
    startNewGame();
    DataStatistics::Instance()->StartBattle();
}

void UIGame::startNewGame() {
    UpdateState(0);
    UpdateDataState();
    gameOverFloorIndex = -1;
    DataUser* user = DataUser::Instance();
    BoardRows saved = *user->GetDataUser().boardList;
    engine::Log::Info("Last time boardList.Count = " + std::to_string(saved.size()));
    if (saved.empty()) {
        // A saved checkpoint is used up by the run it starts. A checkpoint of 5 gives four rows of
        // zeros and 5 balls, while 0 and 1 both give no rows and 1 ball. The ball number is stored
        // first because mCurrentBallsNum is read back from the save.
        int c = user->GetCheckPoint();
        BoardRows rows;
        for (int i = 0; i < c - 1; ++i) rows.emplace_back(kColumns, 0);
        user->SetBallNum(c == 0 ? 1 : c);
        mCurrentBallsNum = user->GetDataUser().ballNum;
        if (mBoard) mBoard->StartCheckPointNewGame(rows);
        if (mPlayer) mPlayer->StarNewGame();
        user->SetCheckPoint(0);
    } else {
        // A resumed board keeps its saved ball number, and the checkpoint stays stored for a later
        // run.
        mCurrentBallsNum = user->GetDataUser().ballNum;
        if (mBoard) mBoard->StartNewGame(saved);
        if (mPlayer) mPlayer->StarNewGame();
    }
    // A run that starts under a dialog or a device page (a video that opened as the screen
    // showed) waits for it like a run in progress would.
    if (mPlayer && (!floatSonDialog.empty() || platform::DeviceOverlay::IsFullScreenOpen()))
        mPlayer->PauseGame();
}

void UIGame::UpdateState(int currentFloor) {
    // Floors count from 0, so index 11 shows as 12. GameGiveUp reads this text back as the score,
    // so it must stay a bare number.
    if (mScore) mScore->text = std::to_string(currentFloor + 1);
}

void UIGame::UpdateDataState() {
    const DataUserSave& save = DataUser::Instance()->GetDataUser();
    if (mBestScore) mBestScore->text = "Best Score : " + std::to_string(save.bestScore);
    if (mCoin) mCoin->text = std::to_string(save.coins);
}

void UIGame::OnEnable() {
    DataUser* user = DataUser::Instance();
    if (!user) return;
    // The object that was subscribed to is remembered, so OnDisable removes the listener from that
    // same one without asking for the instance again.
    mCoinsUser = user;
    mCoinsListener = user->AddCoinsListener(engine::Bind(this, [this](int) { UpdateDataState(); }));
    // Coin changes made while the screen was disabled were not heard, so the text is refreshed by
    // hand.
    if (mCoin) mCoin->text = std::to_string(user->GetDataUser().coins);
}

void UIGame::OnDisable() {
    if (DataUser* user = mCoinsUser.Get()) user->RemoveCoinsListener(mCoinsListener);
    mCoinsUser.Reset();
}

// Debris still flying leaves with the run's screen, not over the next one.
void UIGame::AfterClose() {
    if (WidgetPool* pool = WidgetPool::Instance()) pool->RecallEffects();
}

void UIGame::CloseDragGuide() {
    if (mDragGuide && mDragGuide->ActiveSelf()) mDragGuide->SetActive(false);
}

void UIGame::ShowCheckPoint() {
    if (mBoard && mBoard->ShowCheckPoint()) StartCoroutine(CheckPointBanner());
}

engine::Task UIGame::CheckPointBanner() {
    if (Speaker* s = Speaker::Instance()) s->PlayNewCheckPoint();
    if (mCheckpointAnim) mCheckpointAnim->DORestart();
    co_await engine::WaitForSeconds(2);
    // Tested again because the animation may have been destroyed during the two-second wait.
    if (mCheckpointAnim) mCheckpointAnim->DOPlayBackwards();
}

void UIGame::GameOver(int overFloorIndex) {
    // Every brick of the row that reaches the dead line reports it: one loss is one game over.
    if (gameOverFloorIndex != -1) return;
    if (Speaker* s = Speaker::Instance()) s->PlayGameLose();
    // Stored before the dialog opens, so further reports from the same row are already turned
    // away. The continue step later needs this index to tell the board where the loss happened.
    gameOverFloorIndex = overFloorIndex;
    engine::Log::Info("GameOver!");
    if (AdController* ads = AdController::Get())
        ads->UmengOnEvent("GameOver", std::to_string(gameOverFloorIndex));
    UIRoot* root = UIRoot::Get();
    if (!root) return;
    root->ShowContinue();
    PlayRecord::Get().GameLost(gameOverFloorIndex);
    RateController* rate = RateController::Instance();
    if (rate && rate->IsShowRate()) {
        PlayRecord::Get().ratePromptTimes.push_back(PlayRecord::Now());
        root->ShowRate();
    }
}

void UIGame::GameContinue() {
    if (Speaker* s = Speaker::Instance()) s->PlayCleanBrick();
    DataUser::Instance()->ReduceCoins(30);
    if (gameOverFloorIndex != -1) {
        if (mBoard) mBoard->ContinueGame(gameOverFloorIndex);
        // Reset only after the board has been given the index. Without the reset, the next loss
        // would be ignored by GameOver.
        gameOverFloorIndex = -1;
    }
}

void UIGame::GameGiveUp() {
    if (Speaker* s = Speaker::Instance()) s->PlayCleanBrick();
    gameOverFloorIndex = -1;
    if (mBoard) mBoard->DestroyAllChild();
    if (mPlayer) mPlayer->DestroyAllBalls();
    DataUser* user = DataUser::Instance();
    // The score comes from the label, not from a counter, so it has to be taken before anything
    // rewrites that text.
    user->SetBestScore(Utils::ParserInt(mScore ? mScore->text : std::string(), 0));
    user->ClearData();
}

void UIGame::PauseGame() {
    if (UIRoot* root = UIRoot::Get()) root->ShowPause();
}

void UIGame::BallsSpeedUp() {
    if (mPlayer) mPlayer->ClickSpeedUp();
}

void UIGame::SignInFloatSonDialog(UIFloatDialog* floatson) {
    // The pause comes with every sign-in, not just the first, so a second dialog also finds play
    // stopped.
    if (mPlayer) mPlayer->PauseGame();
    UIDialog::SignInFloatSonDialog(floatson);
}

// Play resumes only when the last dialog leaves: with two signed in, closing one leaves the list
// at one entry and the game still paused.
void UIGame::SignOutFloatSonDialog(UIFloatDialog* floatson) {
    UIDialog::SignOutFloatSonDialog(floatson);
    // Play stays still while a device screen (an ad) still covers the game.
    if (floatSonDialog.empty() && mPlayer && !platform::DeviceOverlay::IsFullScreenOpen())
        mPlayer->ContinueGame();
}

// Replaces the base rule, so the back key opens the pause dialog here and does not close the
// screen. With a floating dialog up, the key is left to that dialog.
void UIGame::BackKeyRule() {
    if (platform::IsAndroid() && engine::Input::GetKeyDown(engine::Key::Back) &&
        floatSonDialog.empty())
        PauseGame();
}
