/*
 * Drives the video ad network through its static SDK calls. Readiness is asked of the SDK each
 * time and never stored; a shown video ends in HandleShowResult, which alone decides whether the
 * stored reward callback runs.
 */
#include "ads/ad_u3d.h"

#include "core/utils.h"
#include "engine/bind.h"
#include "engine/log.h"

using platform::u3d::Ads;
using platform::u3d::ShowResult;

void AdU3d::OnInit() {
    if (!Ads::IsSupported())
        engine::Log::Warning("AdSdk " + ToString() +
                             " the video ad network is not supported on this platform");
    else if (Ads::IsInitialized())
        engine::Log::Info("AdSdk " + ToString() + " the video ad network is already initialised");
    else
        Ads::Initialize(appKey, false);
    // Runs on every branch, also when the network is unsupported or was already initialised.
    AdBase::OnInit();
}

bool AdU3d::IsInterstitalLoaded() { return Ads::IsReady(idInterstitail); }

bool AdU3d::IsVideoLoaded() { return Ads::IsReady(idVideo); }

void AdU3d::ShowInterstitial() {
    bool ready = IsInterstitalLoaded();
    engine::Log::Info("AdSdk " + ToString() + " ShowInterstitial: " + Utils::TrueFalse(ready));
    if (ready) Ads::Show(idInterstitail);
}

void AdU3d::ShowVideo(Callback<> callback) {
    bool ready = IsVideoLoaded();
    engine::Log::Info("AdSdk " + ToString() + " ShowVideo: " + Utils::TrueFalse(ready));
    // With no video ready the callback is dropped and never called.
    if (!ready) return;
    // Stored before Show, so the result handler finds it however soon the result arrives.
    videoFinishCallback = std::move(callback);
    Ads::Show(idVideo, {engine::Bind(this, &AdU3d::HandleShowResult)});
}

// Only Finished pays; Skipped and Failed just log.
void AdU3d::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Finished:
            engine::Log::Info("AdSdk " + ToString() + " video finished: reward");
            Invoke(videoFinishCallback);
            break;
        case ShowResult::Skipped:
            engine::Log::Warning("AdSdk " + ToString() + " video skipped: no reward");
            break;
        case ShowResult::Failed:
            engine::Log::Error("AdSdk " + ToString() + " video failed to show: no reward");
            break;
    }
}
