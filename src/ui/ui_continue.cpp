#include "ui/ui_continue.h"

#include "ads/ad_sdk.h"
#include "core/data_statistics.h"
#include "core/data_user.h"
#include "ui/ui_game.h"
#include "ui/ui_home.h"
#include "ui/ui_root.h"

void UIContinue::Continue() {
    UIRoot* root = UIRoot::Get();
    if (!root) return;
    if (DataUser::Instance()->GetDataUser().coins < kContinueCost) {
        root->ShowNoStars();
        return;
    }
    engine::Ref<UIGame> game = root->uiGame;
    afterCloseCallback = [game] {
        if (game) game->GameContinue();
    };
    Close(true);
}

void UIContinue::Retry() {
    UIRoot* root = UIRoot::Get();
    if (!root) return;
    engine::Ref<UIGame> game = root->uiGame;
    afterCloseCallback = [game] {
        if (!game) return;
        game->GameGiveUp();
        game->startNewGame();
    };
    Close(true);
}

void UIContinue::BackHome() {
    UIRoot* root = UIRoot::Get();
    if (!root) return;
    engine::Ref<UIGame> game = root->uiGame;
    afterJumpToCallback = [game] {
        if (game) game->GameGiveUp();
        if (AdSdk* ads = AdSdk::Instance())
            ads->ShowSmartInterstitial(DataStatistics::Instance()->playTimes());
    };
    DoJumpTo(root->uiHome.Get());
}

void UIContinue::FreeVideo() {
    if (UIRoot* root = UIRoot::Get()) root->OfferVideo();
}

void UIQuitWindow::Exit() {
    Close(true);
    if (AdSdk* ads = AdSdk::Instance()) ads->SentToBack();
}
