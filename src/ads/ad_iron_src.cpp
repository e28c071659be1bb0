/*
 * Drives interstitials and rewarded videos through static calls on Agent, so no ad object is held
 * here. OnInit registers for rewards, starts the agent and only then lets AdBase send the first
 * requests. Readiness is asked of Agent each time instead of being read from the loaded flags in
 * AdBase.
 */
#include "ads/ad_iron_src.h"

#include "core/utils.h"
#include "engine/bind.h"
#include "engine/log.h"
#include "platform/ad_networks/iron_src_sdk.h"

using platform::ironsrc::Agent;

AdIronSrc::~AdIronSrc() { Agent::RewardedVideoAdRewarded().Remove(mRewardedListener); }

void AdIronSrc::OnInit() {
    Agent::ReportAppStart();
    Agent::SetClientSideCallbacks(true);
    engine::Log::Info("AdSdk " + ToString() + " advertiser id: " + Agent::GetAdvertiserId());
    // The handle is kept so that the destructor can take this listener off the event again.
    mRewardedListener = Agent::RewardedVideoAdRewarded().Add(
        engine::Bind(this, [this](const platform::ironsrc::Placement&) { HandleRewarded(); }));
    Agent::Init(appKey);
    AdBase::OnInit();
}

void AdIronSrc::RequestInterstitial() {
    Note(AdFormat::Interstitial, AdLogEvent::What::Request);
    Agent::LoadInterstitial();
}

bool AdIronSrc::IsInterstitalLoaded() { return Agent::IsInterstitialReady(); }

bool AdIronSrc::IsVideoLoaded() { return Agent::IsRewardedVideoAvailable(); }

void AdIronSrc::ShowInterstitial() {
    bool ready = IsInterstitalLoaded();
    engine::Log::Info("AdSdk " + ToString() + " ShowInterstitial: " + Utils::TrueFalse(ready));
    if (ready) Agent::ShowInterstitial();
}

void AdIronSrc::ShowVideo(Callback<> callback) {
    bool available = IsVideoLoaded();
    engine::Log::Info("AdSdk " + ToString() + " ShowVideo: " + Utils::TrueFalse(available));
    if (!available) return;
    // Stored before the show so that HandleRewarded finds it; when no video is available, the
    // callback is dropped uncalled.
    videoFinishCallback = std::move(callback);
    Agent::ShowRewardedVideo();
}

void AdIronSrc::HandleRewarded() {
    engine::Log::Info("AdSdk AdIronSrc videoFinish = true");
    Invoke(videoFinishCallback);
}

void AdIronSrc::OnPause(bool isPaused) { Agent::OnApplicationPause(isPaused); }
