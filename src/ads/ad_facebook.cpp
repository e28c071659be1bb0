/*
 * Loads and shows interstitials, holding one ad object at a time. A request creates the object,
 * its delegates report to the Handle methods, and the load results go on to the retry rule in
 * AdBase, which may call RequestInterstitial again.
 */
#include "ads/ad_facebook.h"

#include "engine/bind.h"
#include "engine/log.h"

void AdFacebook::RequestInterstitial() {
    // Without a unit id nothing is noted and no failure is raised, so the retry rule does not
    // start.
    if (idInterstitail.empty()) {
        engine::Log::Info("AdSdk Facebook RequestBanner interstitail id = null");
        return;
    }
    Note(AdFormat::Interstitial, AdLogEvent::What::Request);
    interstitialAd = std::make_unique<platform::fban::InterstitialAd>(idInterstitail);
    interstitialAd->Register(goParent.Get());
    // Set before LoadAd so that no result can arrive unheard.
    interstitialAd->SetDelegate({engine::Bind(this, &AdFacebook::HandleLoaded),
                                 engine::Bind(this, &AdFacebook::HandleFailed),
                                 engine::Bind(this, &AdFacebook::HandleClicked)});
    interstitialAd->LoadAd();
}

void AdFacebook::AddTestDevice(const std::string& deviceId) {
    platform::fban::AdSettings::AddTestDevice(deviceId);
}

void AdFacebook::ShowInterstitial() {
    if (!IsInterstitalLoaded()) return;
    interstitialAd->Show();
    // One load serves one show; the flag stays false until another load succeeds.
    interstitialLoaded = false;
}

void AdFacebook::HandleLoaded() {
    engine::Log::Info("AdSdk Facebook Interstitial ad loaded.");
    InterstitialLoadSucceeded();
}

void AdFacebook::HandleFailed(const std::string& error) {
    engine::Log::Info("AdSdk Facebook Interstitial ad failed to load with error: " + error);
    InterstitialLoadFailed(error);
}

void AdFacebook::HandleClicked() {
    engine::Log::Info("AdSdk Facebook Interstitial ad clicked.");
    if (interstitialAd) interstitialAd->LoadAd();
}
