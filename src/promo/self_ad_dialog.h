#pragma once
// What the self-ad interstitial and the self-ad quit dialog share: the promoted unit, its
// picture and tag, a click that opens the unit's store link, and the callback run once the
// dialog has closed.
#include <optional>

#include "core/callback.h"
#include "engine/coroutine.h"
#include "engine/graphics.h"
#include "promo/self_ad_unit.h"
#include "ui/ui_dialog.h"

class SelfAdDialog : public UIFloatDialog {
  public:
    engine::Ref<engine::Image> uiAdImage;
    engine::Ref<engine::Image> uiAdTag;
    Callback<> closeCb;
    std::optional<SelfAdUnit> adUnit;

    void SetAd(const std::optional<SelfAdUnit>& ad);
    /// Opens the unit's store link; the dialog stays open.
    void OnAdClick();
    void AfterClose() override;

  protected:
    /// Puts the unit's picture on the image; one that cannot be read leaves it as it was.
    engine::Task LoadAdPicture();
};
