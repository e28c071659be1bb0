#include "promo/self_ad_quit_dialog.h"

#include "core/utils.h"
#include "engine/log.h"
#include "platform/link_opener.h"

void SelfAdQuitDialog::SetAd(const std::optional<SelfAdUnit>& ad) {
    engine::Log::Info("SetAd adUnit = " + (ad ? ad->assetName : std::string()));
    adUnit = ad;
}

void SelfAdQuitDialog::ShowQuitDialog(Callback<> cb) {
    closeCb = std::move(cb);
    if (uiChild) uiChild->SetActive(false);
    StartCoroutine(LoadPicture());
}

engine::Task SelfAdQuitDialog::LoadPicture() {
    if (adUnit && uiAdImage) co_await Utils::SetTexture(uiAdImage.Get(), adUnit->texutre);
    if (uiChild) uiChild->SetActive(true);
    Show(true);
}

void SelfAdQuitDialog::OnAdClick() {
    if (adUnit) platform::OpenURL(adUnit->url);
}

void SelfAdQuitDialog::OnExitBtn() {
    Close(true);
    Invoke(exitCb);
}

void SelfAdQuitDialog::onCancelBtn() { Close(true); }

void SelfAdQuitDialog::AfterClose() { Invoke(closeCb); }
