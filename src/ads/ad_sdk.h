#pragma once
// The single entry point of the advertising layer: connects to the analytics and online-
// parameter service, waits for the ad configuration, runs the filter check, creates the
// providers, picks one per request by a weighted draw among those with an ad ready, paces
// interstitials and videos, and offers the quit dialog, the store page and the analytics events.
// Requests made while no configuration exists (off the device, or before the parameters arrive)
// return at once; requests made before providers exist find nothing ready.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_base.h"
#include "ads/ad_config.h"
#include "core/singleton.h"
#include "engine/game_object.h"
#include "platform/java_bridge.h"

class UIDialog;
class SelfAdIconData;

class AdSdk : public Singleton<AdSdk> {
  public:
    using LocalTime = std::chrono::system_clock::time_point;

    /// The three kinds a draw is made for.
    enum class AdKind { Banner, Interstitial, Video };
    /// One weighted draw, kept for the mediation debugger.
    struct DrawRecord {
        bool made = false;
        long long total = 0;
        long long r = 0;
        std::string chosen;  // empty: nothing chosen
    };
    /// Where the filter check stands.
    enum class FilterState { NotAsked, Waiting, Answered };

    platform::JavaObject activity;
    platform::JavaObject onlineConf;
    bool hasUmengClass = false;                   // the game agent class was reached
    std::vector<std::unique_ptr<AdBase>> adList;  // creation order; only appended to
    engine::Ref<AdBase> currentBanner;
    engine::Ref<AdBase> currentVideo;
    int PopVideoTimes = 0;
    engine::Ref<engine::GameObject> canvasGo;
    std::shared_ptr<AdConfig> adConfg;
    bool showSelfAd = false;
    bool isInited = false;
    LocalTime pauseDT = LocalTime::min();
    LocalTime lastDT = LocalTime::min();
    engine::Ref<UIDialog> uiQuitDialog;  // the self-ad quit dialog once created
    bool uiMoreDialogShow = false;

    // What the mediation debugger shows.
    FilterState filterState = FilterState::NotAsked;
    std::string filterAnswer;
    DrawRecord lastDraw[3];
    std::vector<int> remindersScheduled;  // the hours handed to the reminders this run
    bool remindersSet = false;

    /// The local clock; tests drive it. Empty: the system clock.
    std::function<LocalTime()> localClock;
    LocalTime Now() const;

    void Init(engine::GameObject* go);
    bool IsAdConfInited() const;
    bool IsShowProvider(const std::string& provider) const;
    void OnAdEvent(AdBase* ad, AdBase::AdEvent adEvent);

    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    void ShowSmartInterstitial(int times);
    void ShowRewardedVideo();
    bool canWatchVideo() const;
    bool IsVideoReady() const;
    AdBase* GetCurrentVideo() const { return currentVideo.Get(); }
    void DeleteCurrentVideo() { currentVideo.Reset(); }
    void OnPause();
    void OnResume();
    void ShowSwitchMenuVideo();
    void ShowSelfAd(const SelfAdIconData& iconData);
    void ShowQuit();
    bool IsShowingQuitDialog() const;
    bool IsShowingMoreDialog() const { return uiMoreDialogShow; }
    void SetUIMoreState(bool isshow) { uiMoreDialogShow = isshow; }
    void ShowMore();
    void ShowRate();
    void SentToBack();
    void DebugFunction();

    /// The weighted draw among the providers that have this kind ready; null when none wins.
    AdBase* SelectAd(AdKind kind);
    /// The provider for a key of "ad_provider", or null for an unknown key.
    std::unique_ptr<AdBase> CreateProvider(const std::string& key);

    // Online parameters and remote switches.
    std::string GetOnlineParam(const std::string& key);
    OptionList GetRemoteConfig(const std::string& key);
    std::string GetFbShareUrl();
    std::vector<int> GetNotificationContent();
    int GetRatePopTimes();
    bool IsForceRedirect();
    std::string GetRedirectUrl();
    bool IsFilterIp();
    std::string GetCheckUrl();
    bool IsShowSelfAd();
    bool IsShowRewardBoard();

    // Analytics: on the device only.
    void UmengOnEvent(const std::string& key, const std::string& value);
    void UmengOnEvent(const std::string& key);
    void UmengStartLevel(const std::string& umengid);
    void UmengFinishLevel(const std::string& umengid);
    void UmengFailLevel(const std::string& umengid);

    /// Minutes from a to b, fractional; the minimum time point counts as long ago.
    static double MinutesBetween(LocalTime a, LocalTime b);
    static std::string FormatLocalTime(LocalTime t);
    static bool ParseLocalTime(const std::string& text, LocalTime& out);

    /// The debugger key: F9 in the window, "key ads" in input scripts.
    void Update() override;

  private:
    engine::Task WaitForConfiguration();
    engine::Task InitAds();
    engine::Task DelayShowInterstitial(engine::Ref<AdBase> ad);
    void OnCheckAnswer(std::string text);
    void OnVideoFinish();
    std::string FirstValue(const OptionList& list, const std::string& key, bool* found = nullptr);
    platform::JavaClass UmengClass() const;
};
