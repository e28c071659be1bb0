#include "ui/ui_more_list_item.h"

#include "ads/ad_controller.h"
#include "core/utils.h"
#include "engine/bind.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "promo/ad_reward_board.h"
#include "ui/ui_root.h"

UIMoreListItem* UIMoreListItem::Create(std::function<void(UIMoreListItem*)> removeItem,
                                       engine::GameObject* parent,
                                       std::shared_ptr<AdRewardSave> rewardsave) {
    engine::GameObject* o = engine::Templates::Instantiate("Prefabs/UIMoreListItem", parent);
    if (!o || !rewardsave) return nullptr;
    // Scripts reach a row by its app id: "com.torvane.example/BtnCollect".
    o->SetName(rewardsave->appId);
    o->GetTransform().localPosition = {};
    o->GetTransform().localScale = {1, 1};
    auto* item = o->GetComponent<UIMoreListItem>();
    if (!item) return nullptr;
    item->removeItem = std::move(removeItem);
    item->mRewardsave = std::move(rewardsave);
    engine::Log::Info("UIMoreListItem Create rewardsave: " + item->mRewardsave->icon);
    return item;
}

void UIMoreListItem::ShowState() {
    if (!mRewardsave) return;
    const AdRewardSave& r = *mRewardsave;
    // Every refresh sets the icon again: only a new path reloads it, so the row does not flicker.
    if (mImg && r.icon != mShownIcon) {
        mShownIcon = r.icon;
        if (mIconLoad) StopCoroutine(*mIconLoad);  // an older file must not land over the new one
        mIconLoad.reset();
        // The default shows until the file has loaded, and stays when it is not a picture.
        mImg->sprite = mSprit;
        if (!r.icon.empty()) mIconLoad = StartCoroutine(Utils::SetTexture(mImg.Get(), r.icon));
    }
    if (mBtn && !mBound) {
        mBtn->AddListener(engine::Bind(this, &UIMoreListItem::OnClick));
        mBound = true;
    }
    if (mTitle) mTitle->text = r.title;
    if (mDesc) mDesc->text = r.desc;
    std::string reward = "+" + std::to_string(static_cast<long long>(r.reward) * mRate);
    if (mRewardDownload) mRewardDownload->text = reward;
    if (mRewardColect) mRewardColect->text = reward;
    bool notInstalled = r.state == APP_STATE_NOT_INTALL;
    if (mBtnDownload) mBtnDownload->SetActive(notInstalled);
    if (mBtnCollect) mBtnCollect->SetActive(!notInstalled);
}

// A load stops with the row; the next refresh starts it again.
void UIMoreListItem::OnDisable() {
    mShownIcon.reset();
    mIconLoad.reset();
}

void UIMoreListItem::OnClick() {
    if (!mRewardsave) return;
    std::shared_ptr<AdRewardSave> r = mRewardsave;
    AdRewardBoard* board = AdRewardBoard::Instance();
    AdController* ads = AdController::Get();
    if (r->state == APP_STATE_NOT_INTALL) {
        if (board) board->OpenMarket(r->appId, r->url);
        if (ads) ads->UmengOnEvent("UmengMorePlayNowEvent", r->appId);
        return;
    }
    if (board) board->SetRewardGot(r->appId);
    if (removeItem) removeItem(this);
    engine::Destroy(gameObject());
    if (UIRoot* root = UIRoot::Get()) root->ShowGetGift(mRate * r->reward);
    if (ads) ads->UmengOnEvent("UmengMoreGetGiftEvent", r->appId);
}
