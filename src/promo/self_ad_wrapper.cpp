/*
 * Connects the ad layer to the self-ad catalogue: Init passes on the configured URLs,
 * ShowInterstitial takes an ad from the catalogue to the dialog, and opening and closing are
 * reported as events. The dialog is looked up under the canvas object, or created by the first
 * show that finds none, and then reused. Until Init has run selfAd is null, so no interstitial
 * counts as loaded.
 */
#include "promo/self_ad_wrapper.h"

#include "engine/bind.h"
#include "engine/log.h"
#include "promo/self_ad.h"
#include "promo/self_ad_interstitial.h"

namespace {
SelfAdInterstitial* FindInterstitial(engine::GameObject* go) {
    return go ? go->GetComponentInChildren<SelfAdInterstitial>(true) : nullptr;
}
}  // namespace

void SelfAdWrapper::ChangeParent(engine::GameObject* go) {
    AdBase::ChangeParent(go);
    canvasGo = go;
    // Replaces the dialog of the old parent; if the new one holds none, the next show creates it.
    uiInterstitial = FindInterstitial(go);
}

void SelfAdWrapper::Init(engine::GameObject* go, AdConfig* conf, EventCallback callback) {
    std::string confUrl, iconUrl, picUrl;
    if (conf) {
        // Without conf the base class is not initialised and the three URLs stay empty, but the
        // dialog lookup and the catalogue start still run.
        AdBase::Init(go, conf, std::move(callback));
        for (auto& [key, value] : conf->GetOwnOpts()) {  // a later pair wins
            if (key == "conf") confUrl = value;
            if (key == "icon_url") iconUrl = value;
            if (key == "pic_url") picUrl = value;
        }
    }
    canvasGo = go;
    uiInterstitial = FindInterstitial(go);
    engine::Log::Info("AdSdk selfad wrapper Init confUrl: " + confUrl);
    engine::Log::Info("AdSdk selfad wrapper Init iconUrl: " + iconUrl);
    engine::Log::Info("AdSdk selfad wrapper Init picUrl: " + picUrl);
    selfAd = SelfAd::Instance();
    if (selfAd) selfAd->Init(confUrl, iconUrl, picUrl);
}

void SelfAdWrapper::ShowBanner() { engine::Log::Info("SelfAdWrapper ShowBanner"); }

bool SelfAdWrapper::IsInterstitalLoaded() { return selfAd && selfAd->IsShowAd(); }

void SelfAdWrapper::ShowInterstitial() {
    engine::Log::Info("SelfAdWrapper ShowInterstitial");
    ShowInterstitial(selfAd ? selfAd->GetAvaiableAd("interstitial", false) : std::nullopt);
}

void SelfAdWrapper::ShowInterstitial(const std::optional<SelfAdUnit>& adUnit) {
    bool created = false;
    if (!uiInterstitial) {
        engine::Log::Info("uiInterstitial == null create one!");
        uiInterstitial = UIDialog::Create<SelfAdInterstitial>(canvasGo.Get(), "UIAdsWindow");
        created = true;
    }
    if (!adUnit) {
        engine::Log::Info("adUnit == null!!!!");
        // Not left on screen unshown; the next ad reuses it.
        if (created && uiInterstitial) uiInterstitial->gameObject()->SetActive(false);
        return;
    }
    if (!uiInterstitial) return;
    // The ad goes in before the sequence starts, because ShowSequence loads a picture only when
    // adUnit is set.
    uiInterstitial->SetAd(adUnit);
    uiInterstitial->ShowAdInterstitial(engine::Bind(this, &SelfAdWrapper::OnInterstitialClosed));
    SafeCallback(AdEvent::interstitial_opened);
}

void SelfAdWrapper::OnInterstitialClosed() { SafeCallback(AdEvent::interstitial_closed); }
