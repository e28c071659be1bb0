#pragma once
// The quit dialog with a promotional picture: leave (the app goes to the background) or stay.
#include <optional>

#include "core/callback.h"
#include "engine/graphics.h"
#include "promo/self_ad_unit.h"
#include "ui/ui_dialog.h"

class SelfAdQuitDialog : public UIFloatDialog {
  public:
    engine::Ref<engine::Image> uiAdImage;
    engine::Ref<engine::Image> uiAdTag;  // placed in the template; not changed here
    Callback<> closeCb;
    Callback<> exitCb;  // sends the app to the background; handed in by whoever opens the dialog
    std::optional<SelfAdUnit> adUnit;
    engine::Ref<engine::GameObject> uiChild;  // the visible content, hidden while the picture loads

    void SetAd(const std::optional<SelfAdUnit>& ad);
    /// Hides the content, loads the picture, then shows the dialog; cb runs once it has closed.
    void ShowQuitDialog(Callback<> cb);
    void OnAdClick();
    void OnExitBtn();
    void onCancelBtn();
    void AfterClose() override;

  private:
    engine::Task LoadPicture();
};
