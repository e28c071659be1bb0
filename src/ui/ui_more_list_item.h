#pragma once
// One row of the more-games board: the app's icon, title, description and one button, to
// install the app or to collect its reward.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/button.h"
#include "engine/graphics.h"
#include "engine/text.h"
#include "promo/ad_reward_save.h"

class UIMoreListItem : public engine::Component {
  public:
    static constexpr int APP_STATE_NOT_INTALL = AdRewardSave::APP_STATE_NOT_INTALL;
    static constexpr int APP_STATE_INSTALLED = AdRewardSave::APP_STATE_INSTALLED;
    static constexpr int APP_STATE_REWARED = AdRewardSave::APP_STATE_REWARED;

    engine::Sprite mSprit;  // icon shown while the app has no downloaded icon
    engine::Ref<engine::Button> mBtn;
    engine::Ref<engine::Image> mImg;
    engine::Ref<engine::Text> mTitle, mDesc;
    engine::Ref<engine::Text> mRewardDownload, mRewardColect;
    engine::Ref<engine::GameObject> mBtnDownload, mBtnCollect;
    /// Handed in by the list: takes a collected row off it.
    std::function<void(UIMoreListItem*)> removeItem;
    int mRate = 1;
    std::shared_ptr<AdRewardSave> mRewardsave;  // shared with the board

    /// A row from "Prefabs/UIMoreListItem" under parent, named after the record's app id.
    static UIMoreListItem* Create(std::function<void(UIMoreListItem*)> removeItem,
                                  engine::GameObject* parent,
                                  std::shared_ptr<AdRewardSave> rewardsave);

    void ShowState();
    void RefreshState() { ShowState(); }
    void SetRate(int rate) { mRate = rate; }
    int GetPriority() const { return mRewardsave ? mRewardsave->reward : 0; }

    void OnDisable() override;

  private:
    void OnClick();
    bool mBound = false;
    std::optional<std::string> mShownIcon;  // the icon path set on mImg; none before the first
    std::optional<engine::CoroutineId> mIconLoad;
};
