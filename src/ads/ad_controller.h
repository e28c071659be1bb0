#pragma once
// The mediation controller as the screens, the services and the debugger see it: the requests
// they make, by the controller's own names. AdSdk answers them; it includes every part it hands
// on to, so whoever only asks reaches it through this face instead of including it.
#include <string>

namespace engine {
class GameObject;
}
struct AdSnapshot;
class SelfAdIconData;

class AdController {
  public:
    /// The controller, created on first use as every manager is; null once the app quits.
    static AdController* Get();

    virtual void Init(engine::GameObject* go) = 0;
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;

    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowSmartInterstitial(int times) = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual bool canWatchVideo() const = 0;
    virtual bool IsVideoReady() const = 0;
    /// The rewarded videos started in this run (PopVideoTimes).
    virtual int GetPopVideoTimes() const = 0;

    virtual void ShowQuit() = 0;
    virtual void SentToBack() = 0;
    virtual void ShowMore() = 0;
    virtual void ShowSelfAd(const SelfAdIconData& iconData) = 0;
    virtual bool IsShowingMoreDialog() const = 0;
    virtual void SetUIMoreState(bool isshow) = 0;

    virtual bool IsShowSelfAd() = 0;
    virtual bool IsShowRewardBoard() = 0;
    virtual std::string GetFbShareUrl() = 0;
    virtual int GetRatePopTimes() = 0;
    virtual void UmengOnEvent(const std::string& key, const std::string& value) = 0;

    /// What the parts are doing now, for the mediation debugger.
    virtual AdSnapshot Snapshot() = 0;

  protected:
    virtual ~AdController() = default;
};
