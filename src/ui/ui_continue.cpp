/*
 * Each way out of a lost run stores its follow-up as a callback before it closes or jumps, so the
 * action is in place when the dialog has gone. Continue carries the run on, while Retry and
 * BackHome give it up.
 */
#include "ui/ui_continue.h"

#include "ads/ad_controller.h"
#include "core/data_statistics.h"
#include "core/data_user.h"
#include "core/play_record.h"
#include "engine/bind.h"
#include "ui/ui_game.h"
#include "ui/ui_home.h"
#include "ui/ui_root.h"

void UIContinue::Continue() {
    UIRoot* root = UIRoot::Get();
    if (!root) return;
    // 30 coins are enough; 29 lead to ShowNoStars, and this dialog is not closed.
    if (DataUser::Instance()->GetDataUser().coins < kContinueCost) {
        root->ShowNoStars();
        return;
    }
    ++PlayRecord::Get().continuesBought;
    afterCloseCallback = engine::Bind(root->uiGame.Get(), &UIGame::GameContinue);
    Close(true);
}

void UIContinue::Retry() {
    UIRoot* root = UIRoot::Get();
    if (!root) return;
    UIGame* game = root->uiGame.Get();
    afterCloseCallback = engine::Bind(game, [game] {
        game->GameGiveUp();
        game->startNewGame();
    });
    Close(true);
}

void UIContinue::BackHome() {
    UIRoot* root = UIRoot::Get();
    if (!root) return;
    afterJumpToCallback = [giveUp = engine::Bind(root->uiGame.Get(), &UIGame::GameGiveUp)] {
        giveUp();
        // playTimes is read inside the callback, after the give-up, so a change GameGiveUp makes
        // to it is included.
        if (AdController* ads = AdController::Get())
            ads->ShowSmartInterstitial(DataStatistics::Instance()->playTimes());
    };
    DoJumpTo(root->uiHome.Get());
}

void UIContinue::FreeVideo() {
    if (UIRoot* root = UIRoot::Get()) root->OfferVideo();
}

void UIQuitWindow::Exit() {
    Close(true);
    if (AdController* ads = AdController::Get()) ads->SentToBack();
}
