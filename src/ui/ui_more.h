#pragma once
// The more-games board: one row per promoted app of the install-reward board, each offering to
// install the app or, once it is installed, to collect its coin reward.
#include <vector>

#include "engine/game_object.h"
#include "ui/ui_dialog.h"

class UIMoreListItem;

class UIMore : public UIFloatDialog {
  public:
    engine::Ref<engine::GameObject> mParent;  // the list's content: rows go here
    int rewardRate = 1;                       // multiplies every row's reward; 0 counts as 1
    std::vector<engine::Ref<UIMoreListItem>> moreItemList;  // rows shown, in creation order

    void BeforeShow() override;
    void DoAfterClose() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    void RemoveItem(UIMoreListItem* item);
    /// Builds the rows, at most three a frame.
    engine::Task AsyncLoadItem();
};
