/*
 * Holds one promoted unit for a dialog: SetAd stores it, and LoadAdPicture and OnAdClick then use
 * it, doing nothing while no unit is set.
 */
#include "promo/self_ad_dialog.h"

#include "core/utils.h"
#include "engine/log.h"
#include "platform/link_opener.h"

void SelfAdDialog::SetAd(const std::optional<SelfAdUnit>& ad) {
    engine::Log::Info("SetAd adUnit = " + (ad ? ad->assetName : std::string()));
    adUnit = ad;
}

void SelfAdDialog::OnAdClick() {
    if (adUnit) platform::OpenURL(adUnit->url);
}

void SelfAdDialog::AfterClose() { Invoke(closeCb); }

engine::Task SelfAdDialog::LoadAdPicture() {
    if (adUnit && uiAdImage) co_await Utils::SetTexture(uiAdImage.Get(), adUnit->texutre);
}
