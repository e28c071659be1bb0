/*
 * Carries a share from request to outcome: Share hands the link to the social SDK, and OnShareLink
 * later sorts the answer into error, success or cancel. Success and cancel each send an analytics
 * event, while an error is only logged. Success also sets shareSuccess, which stays set until
 * FinishTodayShareTask.
 */
#include "services/fb_sdk.h"

#include "ads/ad_controller.h"
#include "engine/bind.h"
#include "engine/log.h"
#include "platform/app_info.h"

namespace {

void SendShareEvent(const std::string& value) {
    if (AdController* ads = AdController::Get()) ads->UmengOnEvent("FaceBookShare", value);
}

}  // namespace

void FBSdk::Awake() { Init(); }

void FBSdk::Init() {
    platform::SocialSdk* social = platform::GetSocialSdk();
    // The test lets Init be called again without initialising the SDK twice.
    if (social && !social->IsInitialized()) social->Init();
}

bool FBSdk::IsInitialized() const {
    platform::SocialSdk* social = platform::GetSocialSdk();
    return social && social->IsInitialized();
}

void FBSdk::Share() {
    AdController* ads = AdController::Get();
    const std::string url = ads ? ads->GetFbShareUrl() : platform::GetAppInfo().defaultShareUrl;
    if (platform::SocialSdk* social = platform::GetSocialSdk())
        social->ShareLink(url, "", "", "", engine::Bind(this, &FBSdk::OnShareLink));
    else
        engine::Log::Warning("FBSdk: no social SDK on this device, " + url + " not shared");
    // Sent also when there is no social SDK, so it counts requests rather than completed shares.
    SendShareEvent("Enter");
}

void FBSdk::OnShareLink(const platform::ShareLinkResult& result) {
    // Tested first, so an answer with both an error and cancelled set counts as an error.
    if (!result.error.empty()) {
        engine::Log::Error("ShareLink error: " + result.error);
        ShareOnError("ShareLink error!");
    } else if (!result.cancelled) {
        engine::Log::Info("ShareLink success!");
        ShareOnSuccess("ShareLink success!");
    } else {
        engine::Log::Info("ShareLink cancelled!");
        ShareOnCancel("ShareLink cancelled!");
    }
}

void FBSdk::ShareOnSuccess(const std::string& /*msg*/) {
    shareSuccess = true;
    SendShareEvent("Success");
}

void FBSdk::ShareOnCancel(const std::string& /*msg*/) { SendShareEvent("Cancel"); }

void FBSdk::ShareOnError(const std::string& msg) {
    engine::Log::Error("ShareOnError msg = " + msg);
}
