#pragma once
// One ad source as the mediation controller sees it: readiness queries, show and hide calls,
// and six load / show events. The adapters override what their network supports; the base
// answers "not ready" and does nothing, so a half-supported network is simply never drawn.
#include <string>

#include "ads/ad_config.h"
#include "ads/ad_event_log.h"
#include "core/callback.h"
#include "engine/game_object.h"
#include "engine/object.h"

/// Base of every provider. An engine object only so that network callbacks can be bound weakly
/// to it with engine::Bind; the controller owns each provider for the whole run.
class AdBase : public engine::Object {
  public:
    /// Provider events; the values are fixed. Videos have none: completion goes through the
    /// callback given to ShowVideo.
    enum class AdEvent {
        banner_loaded = 0,
        banner_failed = 1,
        interstitial_loaded = 2,
        interstitial_failed = 3,
        interstitial_opened = 4,
        interstitial_closed = 5,
    };
    using EventCallback = Callback<AdBase*, AdEvent>;

    /// Immediate reloads allowed after consecutive load failures of one kind.
    static constexpr int maxRetryTimes = 3;

    EventCallback eventCallback;
    /// Where requests, fills and failures are noted; the mediation's, which outlives every
    /// provider. None: nothing is noted.
    AdEventLog* eventLog = nullptr;
    int priorityBanner = 0;
    int priorityInterstitial = 0;
    int priorityVideo = 0;

    ~AdBase() override = default;

    /// The adapter name ("admob", "fb", "ironsrc", "u3d2", "vg5", "own"); stable per class.
    virtual std::string ToString() { return {}; }
    virtual void ChangeParent(engine::GameObject* go) { goParent = go; }
    /// Reads weights, unit ids and the app key from the online parameters, then OnInit().
    virtual void Init(engine::GameObject* go, AdConfig* conf, EventCallback callback);
    /// Requests the kinds the show switches want.
    virtual void OnInit();
    virtual void RequestBanner() {}
    virtual void RequestInterstitial() {}
    virtual void RequestVideo() {}
    virtual void AddTestDevice(const std::string& /*deviceId*/) {}
    virtual void SplashScreen() {}
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual void ShowInterstitial() {}
    /// Calls `callback` once the user has earned the reward; never on a failed or skipped video.
    virtual void ShowVideo(Callback<> /*callback*/) {}
    virtual bool IsBannerLoaded() { return false; }
    virtual bool IsInterstitalLoaded() { return false; }
    virtual bool IsVideoLoaded() { return false; }
    virtual void OnPause(bool /*isPaused*/) {}

    /// Raises an event to the controller; dropped when no receiver is set.
    void SafeCallback(AdEvent adEvent);

    // Read-only views for diagnostics (the mediation debugger).
    int BannerFailedTimes() const { return bannerFailedTimes; }
    int InterstitialFailedTimes() const { return interstitialFailedTimes; }
    const std::string& AppKey() const { return appKey; }
    const std::string& IdBanner() const { return idBanner; }
    const std::string& IdInterstitail() const { return idInterstitail; }
    const std::string& IdVideo() const { return idVideo; }

  protected:
    void GetPriority(AdConfig* conf);

    // The load-retry rule for adapters that keep their own loaded flags: a success resets the
    // kind's failure count; a failure reloads at once while fewer than maxRetryTimes failures
    // came before it, then counts and raises. The reload goes out before the event.
    void BannerLoadSucceeded();
    void BannerLoadFailed(const std::string& reason = {});
    void InterstitialLoadSucceeded();
    void InterstitialLoadFailed(const std::string& reason = {});
    /// Notes an event of this provider in the mediation's log.
    void Note(AdFormat format, AdLogEvent::What what, std::string detail = {});

    engine::Ref<engine::GameObject> goParent;
    std::string appKey;
    std::string idBanner;
    std::string idInterstitail;
    std::string idVideo;
    AdConfig* adConf = nullptr;  // owned by the controller, which outlives every provider
    bool bannerLoaded = false;
    bool interstitialLoaded = false;
    Callback<> videoFinishCallback;
    int bannerFailedTimes = 0;
    int interstitialFailedTimes = 0;
};

/// "banner_loaded", ...: the event's own name, for log lines and the debugger.
const char* AdEventName(AdBase::AdEvent adEvent);
