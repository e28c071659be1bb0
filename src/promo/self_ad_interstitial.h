#pragma once
// The self-ad interstitial: one promotional picture with a random corner tag and a close
// button; a click on the picture opens the app's store link and leaves the dialog open.
#include <optional>
#include <string>
#include <vector>

#include "core/callback.h"
#include "engine/button.h"
#include "engine/graphics.h"
#include "promo/self_ad_unit.h"
#include "ui/ui_dialog.h"

class SelfAdInterstitial : public UIFloatDialog {
  public:
    engine::Ref<engine::Image> uiAdImage;
    engine::Ref<engine::Image> uiAdTag;
    engine::Ref<engine::Button> uiCloseBtn;
    std::vector<std::string> appTagName;
    Callback<> closeCb;
    std::optional<SelfAdUnit> adUnit;

    void Awake() override { Init(); }
    /// Fills the tag names and makes the close button close the dialog.
    void Init();
    void SetAd(const std::optional<SelfAdUnit>& ad);
    /// Loads the picture, then shows the dialog; cb runs once it has closed.
    void ShowAdInterstitial(Callback<> cb);
    void OnAdClick();
    void AfterClose() override;

  private:
    engine::Task ShowSequence();
    void SetParts(bool visible);
};
