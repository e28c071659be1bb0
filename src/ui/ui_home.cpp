/*
 * Connects the title screen's buttons to the root, the game screen and the ads, and shows the
 * saved checkpoint.
 */
#include "ui/ui_home.h"

#include <string>

#include "ads/ad_controller.h"
#include "core/data_user.h"
#include "ui/ui_game.h"
#include "ui/ui_root.h"

void UIHome::ShowGame() {
    UIRoot* root = UIRoot::Get();
    if (!root || !root->uiGame) return;
    // Must come before Close, which reads the son link at its end to decide which screen to show.
    SetSonDialog(root->uiGame.Get());
    Close(true);
}

void UIHome::ShowOption() {
    if (UIRoot* root = UIRoot::Get()) root->ShowOption();
}

void UIHome::WatchAds() {
    if (UIRoot* root = UIRoot::Get()) root->OfferVideo();
}

void UIHome::DoClose() {
    if (!floatSonDialog.empty()) return;
    if (AdController* ads = AdController::Get()) ads->ShowQuit();
}

void UIHome::BeforeShow() {
    if (!mCheckpointText) return;
    int c = DataUser::Instance()->GetCheckPoint();
    mCheckpointText->text = c == 0 ? "No Checkpoint" : "Level " + std::to_string(c) + " Checkpoint";
}
