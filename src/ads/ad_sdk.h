#pragma once
// The single entry point of the advertising layer: connects to the analytics and online-
// parameter service, waits for the ad configuration, paces interstitials and videos, and
// offers the quit dialog, the store page and the analytics events. Requests made while no
// configuration exists (off the device, or before the parameters arrive) return at once.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_config.h"
#include "core/singleton.h"
#include "engine/game_object.h"
#include "platform/java_bridge.h"

class AdSdk : public Singleton<AdSdk> {
public:
    using LocalTime = std::chrono::system_clock::time_point;

    platform::JavaObject activity;
    platform::JavaObject onlineConf;
    bool hasUmengClass = false;  // the game agent class was reached
    int PopVideoTimes = 0;
    engine::Ref<engine::GameObject> canvasGo;
    std::shared_ptr<AdConfig> adConfg;
    bool showSelfAd = false;
    bool isInited = false;
    LocalTime pauseDT = LocalTime::min();
    LocalTime lastDT = LocalTime::min();
    bool uiMoreDialogShow = false;

    void Init(engine::GameObject* go);
    bool IsAdConfInited() const;
    bool IsShowProvider(const std::string& provider) const;

    void ShowInterstitial();
    void ShowSmartInterstitial(int times);
    void ShowRewardedVideo();
    bool canWatchVideo() const;
    bool IsVideoReady() const;
    void OnPause();
    void OnResume();
    void ShowSwitchMenuVideo();
    void ShowQuit();
    bool IsShowingMoreDialog() const { return uiMoreDialogShow; }
    void SetUIMoreState(bool isshow) { uiMoreDialogShow = isshow; }
    void ShowRate();
    void SentToBack();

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

private:
    engine::Task WaitForConfiguration();
    std::string FirstValue(const OptionList& list, const std::string& key, bool* found = nullptr);
    platform::JavaClass UmengClass() const;
};
