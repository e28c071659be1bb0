#pragma once
// The single entry point of the advertising layer. It connects to the analytics and online-
// parameter service, waits for the ad configuration, runs the filter check and creates the
// providers; everything else it hands on to a part of its own: the remote switches
// (AdSwitches), the analytics events (AdAnalytics), the draws and pacing (AdMediation), the
// menu-switch video's clock (MenuVideo) and the filter check (AdFilterCheck). What lives above
// the ad layer (the self-ad provider, the quit dialogs, the more-games board, the debugger)
// it reaches through the AdPages the app hands in at start-up. The screens and services ask it
// through AdController, so only the app's wiring and the tests of the face include this header.
// Requests made while no configuration exists (off the device, or before the parameters arrive)
// return at once; requests made before providers exist find nothing ready.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_analytics.h"
#include "ads/ad_controller.h"
#include "ads/ad_filter_check.h"
#include "ads/ad_mediation.h"
#include "ads/ad_pages.h"
#include "ads/ad_switches.h"
#include "ads/menu_video.h"
#include "core/singleton.h"
#include "engine/game_object.h"

struct AdSnapshot;
class UIDialog;
class SelfAdIconData;

class AdSdk : public Singleton<AdSdk>, public AdController {
  public:
    using LocalTime = MenuVideo::LocalTime;
    using AdKind = AdMediation::AdKind;
    using DrawRecord = AdMediation::DrawRecord;
    using FilterState = AdFilterCheck::State;

    /// Handed in by the app at start-up, kept across relaunches of the scene.
    static inline AdPages pages;

    std::shared_ptr<AdConfig> adConfg;
    platform::JavaObject onlineConf;

  private:
    // The parts own their state; the references below keep the controller's own names for it,
    // so they are declared after the parts.
    AdAnalytics mAnalytics;
    AdSwitches mSwitches{adConfg, [this](const std::string& key) { return ReadParam(key); }};
    AdMediation mMediation{adConfg, [this] { return IsShowingQuitDialog() || uiMoreDialogShow; }};
    MenuVideo mMenuVideo{adConfg};
    AdFilterCheck mFilter;

  public:
    platform::JavaObject& activity = mAnalytics.activity;
    bool& hasUmengClass = mAnalytics.connected;
    std::vector<std::unique_ptr<AdBase>>& adList = mMediation.providers;
    engine::Ref<AdBase>& currentBanner = mMediation.currentBanner;
    engine::Ref<AdBase>& currentVideo = mMediation.currentVideo;
    int& PopVideoTimes = mMediation.videosShown;
    engine::Ref<engine::GameObject> canvasGo;
    bool showSelfAd = false;
    bool isInited = false;
    LocalTime& pauseDT = mMenuVideo.pauseDT;
    LocalTime& lastDT = mMenuVideo.lastDT;
    engine::Ref<UIDialog> uiQuitDialog;  // the self-ad quit dialog once created
    bool uiMoreDialogShow = false;

    // What the mediation debugger shows.
    FilterState& filterState = mFilter.state;
    std::string& filterAnswer = mFilter.answer;
    DrawRecord (&lastDraw)[3] = mMediation.lastDraw;
    std::vector<int> remindersScheduled;  // the hours handed to the reminders this run
    bool remindersSet = false;

    /// The local clock; tests drive it. Empty: the device's.
    std::function<LocalTime()>& localClock = mMenuVideo.clock;
    LocalTime Now() const { return mMenuVideo.Now(); }

    void Init(engine::GameObject* go) override;
    bool IsAdConfInited() const;
    bool IsShowProvider(const std::string& provider) const;
    void OnAdEvent(AdBase* ad, AdBase::AdEvent adEvent) { mMediation.OnAdEvent(ad, adEvent); }

    void ShowBanner() override { mMediation.ShowBanner(); }
    void HideBanner() override { mMediation.HideBanner(); }
    void ShowInterstitial();
    void ShowSmartInterstitial(int times) override;
    void ShowRewardedVideo() override;
    bool canWatchVideo() const override { return mMediation.canWatchVideo(); }
    bool IsVideoReady() const override { return mMediation.IsVideoReady(); }
    int GetPopVideoTimes() const override { return PopVideoTimes; }
    AdBase* GetCurrentVideo() const { return currentVideo.Get(); }
    void DeleteCurrentVideo() { currentVideo.Reset(); }
    void OnPause() override;
    void OnResume() override;
    void ShowSwitchMenuVideo();
    void ShowSelfAd(const SelfAdIconData& iconData) override;
    void ShowQuit() override;
    bool IsShowingQuitDialog() const;
    bool IsShowingMoreDialog() const override { return uiMoreDialogShow; }
    void SetUIMoreState(bool isshow) override { uiMoreDialogShow = isshow; }
    void ShowMore() override;
    void ShowRate();
    void SentToBack() override;
    void DebugFunction() { mMediation.LogProviders(); }
    /// What the parts are doing now, for the mediation debugger.
    AdSnapshot Snapshot() override;
    /// The parts the mediation debugger acts on.
    AdMediation& Mediation() { return mMediation; }
    MenuVideo& MenuVideoClock() { return mMenuVideo; }
    std::vector<AdSwitches::Parsed> ParsedSwitches();

    /// The weighted draw among the providers that have this kind ready; null when none wins.
    AdBase* SelectAd(AdKind kind) { return mMediation.SelectAd(kind); }
    /// The provider for a key of "ad_provider", or null for an unknown key.
    std::unique_ptr<AdBase> CreateProvider(const std::string& key);

    // Online parameters and remote switches.
    std::string GetOnlineParam(const std::string& key) { return mSwitches.GetOnlineParam(key); }
    OptionList GetRemoteConfig(const std::string& key) { return mSwitches.GetRemoteConfig(key); }
    std::string GetFbShareUrl() override;
    std::vector<int> GetNotificationContent() { return mSwitches.GetNotificationContent(); }
    int GetRatePopTimes() override { return mSwitches.GetRatePopTimes(); }
    bool IsForceRedirect() { return mSwitches.IsForceRedirect(); }
    std::string GetRedirectUrl() { return mSwitches.GetRedirectUrl(); }
    bool IsFilterIp() { return mSwitches.IsFilterIp(); }
    std::string GetCheckUrl() { return mSwitches.GetCheckUrl(); }
    bool IsShowSelfAd() override;
    bool IsShowRewardBoard() override;

    // Analytics: on the device only.
    void UmengOnEvent(const std::string& key, const std::string& value) override {
        mAnalytics.OnEvent(key, value);
    }
    void UmengOnEvent(const std::string& key) { mAnalytics.OnEvent(key); }
    void UmengStartLevel(const std::string& umengid) { mAnalytics.StartLevel(umengid); }
    void UmengFinishLevel(const std::string& umengid) { mAnalytics.FinishLevel(umengid); }
    void UmengFailLevel(const std::string& umengid) { mAnalytics.FailLevel(umengid); }

    /// Minutes from a to b, fractional; the minimum time point counts as long ago.
    static double MinutesBetween(LocalTime a, LocalTime b) {
        return MenuVideo::MinutesBetween(a, b);
    }
    static std::string FormatLocalTime(LocalTime t) { return MenuVideo::FormatLocalTime(t); }
    static bool ParseLocalTime(const std::string& text, LocalTime& out) {
        return MenuVideo::ParseLocalTime(text, out);
    }

    void Awake() override;
    /// The debugger key: F9 in the window, "key ads" in input scripts.
    void Update() override;

  private:
    engine::Task WaitForConfiguration();
    engine::Task InitAds();
    void OnCheckAnswer(std::string text);
    void OnVideoFinish() { AdMediation::GrantVideoReward(); }
    std::string ReadParam(const std::string& key);
};
