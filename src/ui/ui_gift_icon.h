#pragma once
// The gift icon on a screen: appears once the promotion data is ready, then opens the
// more-games board (showMoreDialog) or shows a self-ad interstitial for a random app.
#include "engine/button.h"
#include "engine/graphics.h"

class UIGiftIcon : public engine::Component {
  public:
    engine::Ref<engine::GameObject> uiGiftGo;  // the whole icon, a child of this object
    engine::Ref<engine::Image> uiGift;
    engine::Ref<engine::Button> uiGiftBtn;
    bool showMoreDialog = false;
    bool hasShow = false;

    void Awake() override;
    void LateUpdate() override;
    void UpdateGiftIcon();
};
