#pragma once
// The self-ad interstitial: one promotional picture with a random corner tag and a close
// button; a click on the picture opens the app's store link and leaves the dialog open.
#include <string>
#include <vector>

#include "engine/button.h"
#include "promo/self_ad_dialog.h"

class SelfAdInterstitial : public SelfAdDialog {
  public:
    engine::Ref<engine::Button> uiCloseBtn;
    std::vector<std::string> appTagName;

    void Awake() override { Init(); }
    /// Fills the tag names and makes the close button close the dialog.
    void Init();
    /// Loads the picture, then shows the dialog; cb runs once it has closed.
    void ShowAdInterstitial(Callback<> cb);

  private:
    engine::Task ShowSequence();
    void SetParts(bool visible);
};
