/*
 * Runs the interstitial as a coroutine: the parts are hidden, the picture is loaded, a tag is
 * drawn at random, and then the parts appear together with the dialog. Init has to come first,
 * since it fills the list the tag is drawn from. Without an ad the sequence skips picture and tag
 * but still shows the dialog.
 */
#include "promo/self_ad_interstitial.h"

#include "core/utils.h"
#include "engine/bind.h"
#include "engine/log.h"
#include "engine/texture.h"

void SelfAdInterstitial::Init() {
    appTagName = {"ad_tip_hot", "ad_tip_new", "ad_tip_free"};
    if (uiCloseBtn) uiCloseBtn->AddListener(engine::Bind(this, [this] { Close(true); }));
}

void SelfAdInterstitial::ShowAdInterstitial(Callback<> cb) {
    closeCb = std::move(cb);
    gameObject()->SetActive(true);  // a dialog put aside unshown runs its sequence again
    StartCoroutine(ShowSequence());
}

void SelfAdInterstitial::SetParts(bool visible) {
    if (uiAdImage) uiAdImage->gameObject()->SetActive(visible);
    if (uiAdTag) uiAdTag->gameObject()->SetActive(visible);
    if (uiCloseBtn) uiCloseBtn->gameObject()->SetActive(visible);
}

engine::Task SelfAdInterstitial::ShowSequence() {
    SetParts(false);
    engine::Log::Info("SetAd ShowAdInterstitial 2");
    co_await engine::NextFrame();
    if (adUnit) {
        co_await LoadAdPicture();
        co_await engine::NextFrame();
        int index = Utils::GetRandomInt(static_cast<int>(appTagName.size()));
        engine::Log::Info("appTagName.Count = " + std::to_string(appTagName.size()) +
                          ", index = " + std::to_string(index));
        co_await engine::NextFrame();
        // With an empty list an index of 0 fails this test, and the tag keeps the sprite it had.
        if (uiAdTag && index < static_cast<int>(appTagName.size()))
            uiAdTag->sprite = engine::Sprite(engine::Textures::Get("Ads/" + appTagName[index]));
    }
    SetParts(true);
    Show(true);
}
