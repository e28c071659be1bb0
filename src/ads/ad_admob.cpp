/*
 * Loads and shows a banner and an interstitial through AdMob, and passes the ad objects' callbacks
 * on as load results and ad events. Each Request call builds a new ad object, binds its handlers
 * and then starts the load. The Show calls do nothing unless the matching loaded check passes.
 * Closing an interstitial starts the next load on the same object.
 */
#include "ads/ad_admob.h"

#include "core/utils.h"
#include "engine/bind.h"
#include "engine/log.h"

using platform::admob::AdRequest;

AdRequest AdAdmob::CreateAdRequest() {
    AdRequest::Builder builder;
    // Without a configuration the request is still built, just with no keywords.
    if (adConf)
        for (auto& [key, value] : adConf->GetAdBuildOpts()) {
            // Several "keyword" entries add up; options under other keys are ignored here.
            if (key != "keyword") continue;
            if (auto pieces = Utils::SplitStr(value))
                for (const std::string& piece : *pieces) builder.AddKeyword(piece);
        }
    return builder.Build();
}

void AdAdmob::RequestBanner() {
    Note(AdFormat::Banner, AdLogEvent::What::Request);
    // A retry replaces the old view, which takes itself off the screen.
    bannerView = std::make_unique<platform::admob::BannerView>(
        idBanner, platform::admob::AdSize::Banner, platform::admob::AdPosition::Bottom);
    // Bound before LoadAd, so a result reported during that call still reaches its handler.
    bannerView->onAdLoaded = engine::Bind(this, &AdAdmob::HandleBannerLoaded);
    bannerView->onAdFailedToLoad = engine::Bind(this, &AdAdmob::HandleBannerFailed);
    bannerView->LoadAd(CreateAdRequest());
}

void AdAdmob::RequestInterstitial() {
    Note(AdFormat::Interstitial, AdLogEvent::What::Request);
    interstitial = std::make_unique<platform::admob::InterstitialAd>(idInterstitail);
    interstitial->onAdLoaded = engine::Bind(this, &AdAdmob::HandleInterstitialLoaded);
    interstitial->onAdFailedToLoad = engine::Bind(this, &AdAdmob::HandleInterstitialFailed);
    interstitial->onAdOpening = engine::Bind(this, &AdAdmob::HandleInterstitialOpening);
    interstitial->onAdClosed = engine::Bind(this, &AdAdmob::HandleInterstitialClosed);
    interstitial->LoadAd(CreateAdRequest());
}

void AdAdmob::ShowBanner() {
    engine::Log::Info("AdAdmob ShowBanner");
    if (IsBannerLoaded()) bannerView->Show();
}

void AdAdmob::HideBanner() {
    engine::Log::Info("AdAdmob HideBanner");
    // Needs only a view, not a finished load, so a banner still loading can be hidden too.
    if (bannerView) bannerView->Hide();
}

void AdAdmob::ShowInterstitial() {
    engine::Log::Info("AdAdmob ShowInterstitial");
    if (IsInterstitalLoaded()) interstitial->Show();
}

void AdAdmob::HandleBannerLoaded() { BannerLoadSucceeded(); }

void AdAdmob::HandleBannerFailed(const std::string& message) {
    engine::Log::Info("RequestBanner OnAdFailedToLoad error: " + message);
    BannerLoadFailed(message);
}

void AdAdmob::HandleInterstitialLoaded() {
    engine::Log::Info("Admob interstitial OnAdLoaded");
    InterstitialLoadSucceeded();
}

void AdAdmob::HandleInterstitialFailed(const std::string& message) {
    engine::Log::Info("Admob interstitial OnAdFailedToLoad error: " + message);
    InterstitialLoadFailed(message);
}

void AdAdmob::HandleInterstitialOpening() { SafeCallback(AdEvent::interstitial_opened); }

void AdAdmob::HandleInterstitialClosed() {
    engine::Log::Info("Admob interstitial OnAdClosed");
    // Cleared before LoadAd, so that a success reported during that call is not wiped out
    // afterwards.
    interstitialLoaded = false;
    Note(AdFormat::Interstitial, AdLogEvent::What::Request);
    // The object is kept, so the handlers bound in RequestInterstitial serve this load too.
    interstitial->LoadAd(CreateAdRequest());
    SafeCallback(AdEvent::interstitial_closed);
}
