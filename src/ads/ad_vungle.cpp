/*
 * Connects the ad base to the Vungle SDK, whose events drive most of the flow. OnInit subscribes
 * three handlers; the initialised event requests both placements, playability changes are noted as
 * fills, and the finished event settles the reward. ShowVideo and HandleAdFinished share
 * mVideoShowing, mVideoPlacement and videoFinishCallback, which describe the one view that may
 * pay.
 */
#include "ads/ad_vungle.h"

#include "core/utils.h"
#include "engine/bind.h"
#include "engine/log.h"

using platform::vungle::Sdk;

// The SDK's events outlive this adapter, and the handlers are bound to this, so they must be
// removed before it goes.
AdVungle::~AdVungle() {
    Sdk::OnAdFinished().Remove(mFinishedListener);
    Sdk::OnPlayabilityChanged().Remove(mPlayableListener);
    Sdk::OnInitialized().Remove(mInitializedListener);
}

void AdVungle::OnInit() {
    Sdk::SetLogEnable(true);
    Sdk::Init(appKey, {idInterstitail, idVideo});
    mFinishedListener = Sdk::OnAdFinished().Add(engine::Bind(this, &AdVungle::HandleAdFinished));
    mPlayableListener =
        Sdk::OnPlayabilityChanged().Add(engine::Bind(this, &AdVungle::HandlePlayabilityChanged));
    mInitializedListener =
        Sdk::OnInitialized().Add(engine::Bind(this, &AdVungle::HandleInitialized));
    AdBase::OnInit();
}

void AdVungle::RequestInterstitial() {
    Note(AdFormat::Interstitial, AdLogEvent::What::Request);
    Sdk::LoadAd(idInterstitail);
}

void AdVungle::RequestVideo() {
    Note(AdFormat::Video, AdLogEvent::What::Request);
    Sdk::LoadAd(idVideo);
}

bool AdVungle::IsInterstitalLoaded() { return Sdk::IsAdvertAvailable(idInterstitail); }

bool AdVungle::IsVideoLoaded() { return Sdk::IsAdvertAvailable(idVideo); }

void AdVungle::ShowInterstitial() {
    bool available = IsInterstitalLoaded();
    engine::Log::Info("AdSdk " + ToString() + " ShowInterstitial: " + Utils::TrueFalse(available));
    if (available) Sdk::PlayAd(idInterstitail);
}

void AdVungle::ShowVideo(Callback<> callback) {
    bool available = IsVideoLoaded();
    engine::Log::Info("AdSdk " + ToString() + " ShowVideo: " + Utils::TrueFalse(available));
    if (!available) return;
    videoFinishCallback = std::move(callback);
    // The flag and placement are set before PlayAd, so a finish event raised during that call
    // already matches.
    mVideoShowing = true;
    mVideoPlacement = idVideo;
    Sdk::PlayAd(idVideo, true);
}

// The first loads start here, once the SDK reports itself ready, and not in OnInit.
void AdVungle::HandleInitialized() {
    engine::Log::Info("AdSdk vungle onInitializeEvent");
    RequestInterstitial();
    RequestVideo();
}

// A placement other than idVideo is noted as an interstitial; an empty one is only logged.
void AdVungle::HandlePlayabilityChanged(const std::string& placement, bool playable) {
    engine::Log::Info("AdSdk vungle ad state changed! placementID " + placement +
                      ". Now: " + Utils::TrueFalse(playable));
    // The network reports a placement becoming playable: that is its fill.
    if (playable && !placement.empty())
        Note(placement == idVideo ? AdFormat::Video : AdFormat::Interstitial,
             AdLogEvent::What::Fill);
}

void AdVungle::HandleAdFinished(const std::string& placement,
                                const platform::vungle::AdFinished& args) {
    if (args.isCompletedView)
        engine::Log::Info("AdSdk vungle videoFinish = true, placementID: " + placement);
    // Only the end of the view ShowVideo started settles its reward, and settles it once:
    // interstitial views and later views never pay.
    if (!mVideoShowing || placement != mVideoPlacement) {
        if (args.isCompletedView)
            engine::Log::Info("AdSdk vungle no reward for placementID: " + placement);
        return;
    }
    // Cleared for an incomplete view too, so a skipped video uses up its chance and a repeated
    // event pays nothing.
    mVideoShowing = false;
    // Taken out of the member before it is invoked, so a reward that calls ShowVideo again can
    // store a new callback without it being wiped.
    Callback<> reward = std::move(videoFinishCallback);
    videoFinishCallback = nullptr;
    if (args.isCompletedView) Invoke(reward);
}
