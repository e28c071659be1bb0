/*
 * Brings the advertising up in stages and then passes requests on to its parts. On Android, Init
 * connects the services and starts WaitForConfiguration, which polls until the configuration is
 * ready, sets the reminders and sends the filter check; an accepted answer starts InitAds, which
 * creates the providers one by one. The providers live in the mediation's list, seen here as
 * adList, and adConfg is shared with the switches, the mediation and the menu video.
 */
#include "ads/ad_sdk.h"

#include "ads/ad_provider_factory.h"
#include "ads/ad_snapshot.h"
#include "core/download_limits.h"
#include "core/play_record.h"
#include "engine/bind.h"
#include "engine/event_bus.h"
#include "engine/input.h"
#include "engine/log.h"
#include "platform/android_host.h"
#include "platform/app_info.h"
#include "platform/device.h"
#include "platform/emulated_analytics.h"
#include "platform/link_opener.h"
#include "promo/ad_reward_board.h"
#include "promo/asset_downloader.h"
#include "promo/self_ad.h"
#include "services/alarm_receiver.h"
#include "ui/dialog_events.h"

AdController* AdController::Get() { return AdSdk::Instance(); }

void AdSdk::Awake() {
    // Looks the instance up at each call instead of capturing this, so the hook can outlive the
    // object and then gives an empty string.
    AdConfig::onlineParams = [](const std::string& key) {
        AdSdk* ads = AdSdk::Instance();
        return ads ? ads->GetOnlineParam(key) : std::string();
    };
    engine::EventBus::Get().AddListener(kDialogShownEvent, this,
                                        engine::Bind(this, &AdSdk::ShowSwitchMenuVideo));
}

void AdSdk::Init(engine::GameObject* go) {
    // A repeated Init only moves the existing providers under the new parent; the connections, the
    // configuration and the waiting coroutine are started once.
    if (isInited) {
        engine::Log::Info("Already init adsdk!");
        for (auto& ad : adList) ad->ChangeParent(go);
        return;
    }
    isInited = true;
    canvasGo = go;
    if (platform::IsAndroid()) {
        activity = platform::JavaClass(platform::AndroidHost::kPlayerClass)
                       .GetStatic<platform::JavaObject>("currentActivity");
        mAnalytics.Connect(activity);
        onlineConf = platform::JavaClass(platform::kOnlineConfigClass)
                         .CallStatic<platform::JavaObject>("getInstance");
        onlineConf.Call("updateOnlineConfig", activity);
        onlineConf.Call("setDebugMode", true);
        // Must exist before the coroutine starts, which reads it without a check. Off Android it
        // stays null, and that is what turns the ad requests away.
        adConfg = std::make_shared<AdConfig>();
        StartCoroutine(WaitForConfiguration());
    }
    // So that the reminders exist on or off the device, with the schedule they are to read.
    if (AlarmReceiver* alarms = AlarmReceiver::Instance())
        alarms->schedule = [ads = engine::Ref<AdSdk>(this)] {
            AdSdk* live = ads.Get();
            return live ? live->GetNotificationContent() : std::vector<int>();
        };
}

engine::Task AdSdk::WaitForConfiguration() {
    while (!adConfg->isInit) {
        // Waits before the first parse too, then tries again each second with no limit on the
        // tries.
        co_await engine::WaitForSeconds(1);
        adConfg->ParseProvider();
        adConfg->ParseAdOpts();
    }
    // The schedule is read once, by the reminders; the debugger shows what they took, so a
    // bad "timespan" is reported once.
    if (AlarmReceiver* alarms = AlarmReceiver::Instance()) {
        alarms->SetNotifications();
        remindersScheduled = alarms->ScheduledHours();
        PlayRecord::Get().remindersAt = PlayRecord::Now();
        PlayRecord::Get().reminderHours = remindersScheduled;
    }
    // Set even when there is no AlarmReceiver; remindersScheduled is then empty.
    remindersSet = true;
    if (!IsFilterIp() || GetCheckUrl().empty()) co_return;  // ads stay off for this run
    mFilter.Ask(AdFilterCheck::RequestUrl(GetCheckUrl(), platform::GetAppInfo().packageName));
    // The downloader calls back only on success: no answer leaves the ads off.
    if (AssetDownloader* downloader = AssetDownloader::Instance())
        downloader->DownloadContent(mFilter.url, 0, 3, engine::Bind(this, &AdSdk::OnCheckAnswer),
                                    download_limits::kCheckAnswerBytes);
}

void AdSdk::OnCheckAnswer(std::string text) {
    if (mFilter.OnAnswer(text)) StartCoroutine(InitAds());
}

engine::Task AdSdk::InitAds() {
    // A copy: the list is the configuration's, and the walk spans many frames.
    const std::vector<std::string> keys = adConfg->providers;
    for (const std::string& key : keys) {
        engine::Log::Info("AdSdk InitAds ad = " + key);
        if (std::unique_ptr<AdBase> ad = CreateProvider(key)) {
            // Set before Init so that the provider has the log during its own set-up. It can be
            // drawn only after Init returns, when it joins adList.
            ad->eventLog = &mMediation.events;
            ad->Init(canvasGo.Get(), adConfg.get(), engine::Bind(this, &AdSdk::OnAdEvent));
            adList.push_back(std::move(ad));
        }
        // Spreads the set-up over time, with the pause taken for skipped keys as well; providers
        // already in adList can be drawn meanwhile.
        co_await engine::WaitForSeconds(0.1f);
    }
}

std::unique_ptr<AdBase> AdSdk::CreateProvider(const std::string& key) {
    if (key == "own") {
        showSelfAd = true;
        return pages.createSelfAdProvider ? pages.createSelfAdProvider() : nullptr;
    }
    return AdProviderFactory::Create(key);
}

bool AdSdk::IsAdConfInited() const { return adConfg && adConfg->isInit; }

bool AdSdk::IsShowProvider(const std::string& provider) const {
    if (!IsAdConfInited()) return false;
    // Asks the configured keys, not adList, so it can be true before the provider has been
    // created.
    for (const std::string& p : adConfg->providers)
        if (p == provider) return true;
    return false;
}

void AdSdk::ShowSmartInterstitial(int times) {
    if (mMediation.IsInterstitialDue(times)) ShowInterstitial();
}

void AdSdk::ShowInterstitial() {
    // The delay is read without a check because DrawInterstitial gives null when there is no
    // configuration.
    if (AdBase* drawn = mMediation.DrawInterstitial())
        StartCoroutine(mMediation.ShowAfterDelay(drawn, adConfg->delay));
}

void AdSdk::ShowRewardedVideo() {
    mMediation.ShowRewardedVideo(engine::Bind(this, &AdSdk::OnVideoFinish));
}

void AdSdk::OnPause() {
    mAnalytics.OnPause();
    mMenuVideo.OnPause();
}

void AdSdk::OnResume() {
    mAnalytics.OnResume();
    if (mMenuVideo.IsDueAfterPause()) ShowSwitchMenuVideo();
}

void AdSdk::ShowSwitchMenuVideo() {
    // Readiness goes in as a callable, so the providers are asked only if TakeTurn runs it. The
    // video then takes the ordinary path: it counts toward the cap and earns the same reward.
    if (mMenuVideo.TakeTurn([this] { return IsVideoReady(); })) {
        PlayRecord::Get().menuVideoTimes.push_back(PlayRecord::Now());
        ShowRewardedVideo();
    }
}

void AdSdk::ShowQuit() {
    if (pages.showQuit) pages.showQuit(*this);
}

void AdSdk::ShowRate() {
    platform::OpenURL(platform::StoreLinkFor(platform::GetAppInfo().packageName));
}

void AdSdk::SentToBack() {
    if (!activity.IsNull()) activity.Call<bool>("moveTaskToBack", true);
}

bool AdSdk::IsShowingQuitDialog() const {
    // An empty page reads as no dialog, so it does not keep the banner away.
    return pages.isShowingQuitDialog && pages.isShowingQuitDialog(*this);
}

void AdSdk::ShowSelfAd(const SelfAdIconData& iconData) {
    SelfAd* selfAd = SelfAd::Instance();
    std::optional<SelfAdUnit> unit = selfAd ? selfAd->GetAvaiableAd(iconData, true) : std::nullopt;
    if (!unit) return;
    // Goes straight to the self-ad provider, past the draw and the pacing. Until InitAds has
    // created it, the request ends without effect.
    for (auto& ad : adList)
        if (ad->ToString() == "own") {
            if (pages.showSelfAdInterstitial) pages.showSelfAdInterstitial(*ad, unit);
            return;
        }
}

void AdSdk::ShowMore() {
    if (pages.showMore) pages.showMore();
}

void AdSdk::Update() {
    if (engine::Input::GetKeyDown(engine::Key::F9) && pages.toggleDebugger) pages.toggleDebugger();
}

AdSnapshot AdSdk::Snapshot() {
    AdSnapshot snapshot;
    // Copied, so the snapshot does not follow later changes; without a configuration conf stays
    // empty.
    if (adConfg) snapshot.conf = *adConfg;
    snapshot.filter = mFilter;
    mMediation.Fill(snapshot);
    snapshot.lastMenuVideo = mMenuVideo.LastShown();
    snapshot.now = Now();
    snapshot.remindersSet = remindersSet;
    snapshot.reminders = remindersScheduled;
    return snapshot;
}

std::string AdSdk::ReadParam(const std::string& key) {
    // Holds off Android and before Init, so parameters read as empty instead of calling into Java.
    if (onlineConf.IsNull()) return {};
    return onlineConf.Call<std::string>("getConfigParams", activity, key);
}

std::vector<AdSwitches::Parsed> AdSdk::ParsedSwitches() {
    return mSwitches.ParsedSwitches(platform::GetAppInfo().defaultShareUrl);
}

std::string AdSdk::GetFbShareUrl() {
    return mSwitches.GetFbShareUrl(platform::GetAppInfo().defaultShareUrl);
}

bool AdSdk::IsShowRewardBoard() {
    if (!IsShowProvider("own")) return false;
    SelfAd* selfAd = SelfAd::Instance();
    AdRewardBoard* board = AdRewardBoard::Instance();
    return selfAd && selfAd->inited() && board && board->inited();
}

bool AdSdk::IsShowSelfAd() {
    if (!adConfg || !IsShowProvider("own")) return false;
    SelfAd* selfAd = SelfAd::Instance();
    return selfAd && selfAd->IsShowAd();
}
