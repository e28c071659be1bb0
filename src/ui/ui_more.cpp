/*
 * Fills the board with rows as it opens, redraws them when the app pauses or resumes, and destroys
 * them on close. BeforeShow starts a coroutine that appends to moreItemList; the pause handler,
 * the collect callback and the close all work on that same list. The banner flag raised in
 * BeforeShow is lowered in DoAfterClose or, failing that, in OnDestroy.
 */
#include "ui/ui_more.h"

#include <algorithm>

#include "ads/ad_controller.h"
#include "engine/bind.h"
#include "engine/log.h"
#include "promo/ad_reward_board.h"
#include "ui/ui_more_list_item.h"

void UIMore::BeforeShow() {
    // The banner stays off over the board until its close, also when a banner loads meanwhile.
    if (AdController* ads = AdController::Get()) {
        ads->SetUIMoreState(true);
        ads->HideBanner();
    }
    StartCoroutine(AsyncLoadItem());
}

engine::Task UIMore::AsyncLoadItem() {
    if (rewardRate == 0) rewardRate = 1;
    AdRewardBoard* board = AdRewardBoard::Instance();
    AdRewardBoard::RecordList list = board ? board->GetAdRewardList() : AdRewardBoard::RecordList{};
    engine::Log::Info("rewardsavelist count: " + std::to_string(list.size()));
    int built = 0;
    for (const auto& record : list) {
        engine::Log::Info("UIMore item appId: " + record->appId + ", reward: " +
                          std::to_string(record->reward) + ", rate: " + std::to_string(rewardRate));
        UIMoreListItem* item =
            UIMoreListItem::Create(engine::Bind(this, &UIMore::RemoveItem), mParent.Get(), record);
        if (!item) continue;
        item->SetRate(rewardRate);
        item->ShowState();
        moreItemList.emplace_back(item);
        // Only rows really created count, so a skipped record does not use up the frame's share.
        // Seven rows come as three, three and one, over three frames.
        if (++built % 3 == 0) co_await engine::NextFrame();
    }
}

void UIMore::DoAfterClose() {
    for (auto& item : moreItemList)
        if (item) engine::Destroy(item->gameObject());
    moreItemList.clear();
    if (AdController* ads = AdController::Get()) {
        ads->SetUIMoreState(false);
        ads->ShowBanner();
    }
    UIFloatDialog::DoAfterClose();
}

// A board closed by a jump never reaches its end of close; banners must not stay off for good.
void UIMore::OnDestroy() {
    if (AdController* ads = AdController::Get(); ads && ads->IsShowingMoreDialog())
        ads->SetUIMoreState(false);
}

// The argument is ignored, so both directions refresh. The board goes first because the rows read
// their state from the records they share with it.
void UIMore::OnApplicationPause(bool /*paused*/) {
    if (!IsShow()) return;
    engine::Log::Info("UIMore OnResume");
    if (AdRewardBoard* board = AdRewardBoard::Instance()) board->RefreshAllState();
    for (auto& item : moreItemList)
        if (item) item->ShowState();
}

void UIMore::RemoveItem(UIMoreListItem* item) {
    // A collected row leaves the list before it destroys itself, so the later close does not
    // handle it again.
    auto it =
        std::find(moreItemList.begin(), moreItemList.end(), engine::Ref<UIMoreListItem>(item));
    if (it != moreItemList.end()) moreItemList.erase(it);
}
