/*
 * Holds the start-up and load-retry logic that the ad adapters share. Init takes ids and weights
 * from the configuration and ends in OnInit, which sends the first requests through the virtual
 * Request methods. An adapter reports each result to a LoadSucceeded or LoadFailed method, which
 * notes it, updates the loaded flag and failure count, and raises the event to the receiver given
 * to Init.
 */
#include "ads/ad_base.h"

#include "core/utils.h"
#include "engine/log.h"

// The receiver, the parent and the ids are in place before OnInit, since the requests it sends may
// need them. With a null configuration OnInit still runs, but ids and weights keep their earlier
// values.
void AdBase::Init(engine::GameObject* go, AdConfig* conf, EventCallback callback) {
    eventCallback = std::move(callback);
    bannerFailedTimes = 0;
    interstitialFailedTimes = 0;
    bannerLoaded = false;
    interstitialLoaded = false;
    goParent = go;
    adConf = conf;
    GetPriority(conf);
    // The name builds the parameter and its keys: "admob" reads "admob_ids" and looks there for
    // "admob_b", "admob_f", "admob_v" and the unprefixed "app_key".
    const std::string name = ToString();
    if (conf) {
        // The last non-empty entry of a key wins; empty values change nothing.
        for (auto& [key, value] : conf->GetAdConfiguration(name + "_ids")) {
            if (value.empty()) continue;
            if (key == name + "_b")
                idBanner = value;
            else if (key == name + "_f")
                idInterstitail = value;
            else if (key == name + "_v")
                idVideo = value;
            else if (key == "app_key")
                appKey = value;
        }
        engine::Log::Info("AdSdk Init " + name +
                          ", conf.showBanner: " + Utils::TrueFalse(conf->showBanner) +
                          "\nconf.showInterstitial: " + Utils::TrueFalse(conf->showInterstitial) +
                          "\nconf.showVideo: " + Utils::TrueFalse(conf->showVideo) +
                          "\nconf.showRewardedVideo: " + Utils::TrueFalse(conf->showRewardedVideo));
    }
    OnInit();
}

// Each weight comes from its own parameter, under the same suffixed keys as the unit ids. A
// provider that is not listed keeps the weight it had, 0 in a new object, and a repeated key takes
// its last value.
void AdBase::GetPriority(AdConfig* conf) {
    if (!conf) return;
    const std::string name = ToString();
    for (auto& [key, value] : conf->GetBannerOpts())
        if (key == name + "_b") priorityBanner = Utils::ParserInt(value, 0);
    for (auto& [key, value] : conf->GetInterstitialOpts())
        if (key == name + "_f") priorityInterstitial = Utils::ParserInt(value, 0);
    for (auto& [key, value] : conf->GetVideoOpts())
        if (key == name + "_v") priorityVideo = Utils::ParserInt(value, 0);
    engine::Log::Info("AdSdk GetPriority " + name +
                      " priorityBanner = " + std::to_string(priorityBanner) +
                      ", priorityInterstitial = " + std::to_string(priorityInterstitial) +
                      ", priorityVideo = " + std::to_string(priorityVideo));
}

void AdBase::OnInit() {
    engine::Log::Info("AdSdk Init " + ToString() + ", appKey: " + appKey +
                      ", idInterstitail: " + idInterstitail + ", idVideo: " + idVideo);
    if (!adConf) return;
    if (adConf->showBanner) RequestBanner();
    if (adConf->showInterstitial) RequestInterstitial();
    // Plain and rewarded videos share one request, so either switch is enough.
    if (adConf->showVideo || adConf->showRewardedVideo) RequestVideo();
}

void AdBase::SafeCallback(AdEvent adEvent) {
    if (eventCallback) eventCallback(this, adEvent);
}

void AdBase::Note(AdFormat format, AdLogEvent::What what, std::string detail) {
    if (eventLog) eventLog->Add(ToString(), format, what, std::move(detail));
}

void AdBase::BannerLoadSucceeded() {
    Note(AdFormat::Banner, AdLogEvent::What::Fill);
    bannerFailedTimes = 0;
    // Set before the event goes out, so a receiver that asks an adapter answering from this flag
    // already sees the banner as loaded.
    bannerLoaded = true;
    SafeCallback(AdEvent::banner_loaded);
}

void AdBase::BannerLoadFailed(const std::string& reason) {
    Note(AdFormat::Banner, AdLogEvent::What::Fail, reason);
    bannerLoaded = false;
    // The count is compared before it grows: a failure that finds 0, 1 or 2 reloads, while one
    // that finds 3 or more only raises the event, until a success or Init sets the count back to
    // 0.
    if (bannerFailedTimes < maxRetryTimes) RequestBanner();
    ++bannerFailedTimes;
    SafeCallback(AdEvent::banner_failed);
}

void AdBase::InterstitialLoadSucceeded() {
    Note(AdFormat::Interstitial, AdLogEvent::What::Fill);
    interstitialFailedTimes = 0;
    interstitialLoaded = true;
    SafeCallback(AdEvent::interstitial_loaded);
}

// Works on its own count, so failing banners do not use up the interstitial reloads.
void AdBase::InterstitialLoadFailed(const std::string& reason) {
    Note(AdFormat::Interstitial, AdLogEvent::What::Fail, reason);
    interstitialLoaded = false;
    if (interstitialFailedTimes < maxRetryTimes) RequestInterstitial();
    ++interstitialFailedTimes;
    SafeCallback(AdEvent::interstitial_failed);
}

const char* AdEventName(AdBase::AdEvent adEvent) {
    switch (adEvent) {
        case AdBase::AdEvent::banner_loaded:
            return "banner_loaded";
        case AdBase::AdEvent::banner_failed:
            return "banner_failed";
        case AdBase::AdEvent::interstitial_loaded:
            return "interstitial_loaded";
        case AdBase::AdEvent::interstitial_failed:
            return "interstitial_failed";
        case AdBase::AdEvent::interstitial_opened:
            return "interstitial_opened";
        case AdBase::AdEvent::interstitial_closed:
            return "interstitial_closed";
    }
    return "?";
}
