#pragma once
// The mediation: the providers, the weighted draw among those with an ad ready, the banner in
// place, the interstitial pacing and delay, the video cap and the video reward.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_base.h"
#include "ads/ad_config.h"
#include "ads/ad_draw_record.h"
#include "ads/ad_event_log.h"
#include "core/callback.h"
#include "engine/coroutine.h"
#include "engine/object.h"

struct AdSnapshot;

class AdMediation {
  public:
    /// The three kinds a draw is made for.
    using AdKind = AdFormat;
    /// A draw that is to pick one provider, by its name, instead of drawing.
    struct Force {
        AdKind kind;
        std::string provider;
    };
    using DrawRecord = AdDrawRecord;
    /// The coins a completed rewarded video is worth, published on "GET_GIFTS".
    static constexpr int kVideoRewardCoins = 5;

    /// conf is read at every request, so it may be created later; bannerBlocked says when a
    /// page over the game keeps the banner away.
    AdMediation(const std::shared_ptr<AdConfig>& conf, std::function<bool()> bannerBlocked);

    std::vector<std::unique_ptr<AdBase>> providers;  // creation order; only appended to
    engine::Ref<AdBase> currentBanner;
    engine::Ref<AdBase> currentVideo;
    int videosShown = 0;
    DrawRecord lastDraw[3];
    AdEventLog events;
    /// The next draw of its kind picks this provider (or nothing when it has no ad ready),
    /// draws no random number, and clears the force.
    std::optional<Force> force;
    /// The number of games from which the interstitial interval counts; 0 until a reset.
    int interstitialCountFrom = 0;

    /// The weighted draw among the providers that have this kind ready; null when none wins.
    AdBase* SelectAd(AdKind kind);
    void OnAdEvent(AdBase* ad, AdBase::AdEvent adEvent);

    void ShowBanner();
    void HideBanner();
    /// True when the games played since interstitialCountFrom are a multiple of the interval.
    bool IsInterstitialDue(int times) const;
    /// The drawn interstitial, to be shown after ShowAfterDelay; null when none is ready.
    AdBase* DrawInterstitial();
    /// Waits a random whole number of seconds below delay (or one frame), then shows ad.
    engine::Task ShowAfterDelay(engine::Ref<AdBase> ad, int delay);
    /// Shows one provider's ad of a kind at once, outside pacing and the cap (the debugger).
    void ShowNow(AdBase& ad, AdKind kind, Callback<> finished);
    /// Asks one provider to load an ad of a kind (the debugger).
    static void LoadNow(AdBase& ad, AdKind kind);
    /// Shows a drawn video while under the cap; finished runs when it has been watched.
    void ShowRewardedVideo(Callback<> finished);
    static void GrantVideoReward();
    bool canWatchVideo() const;
    bool IsVideoReady() const;
    void LogProviders() const;
    /// The providers, the banner in place, the last draws and the video count.
    void Fill(AdSnapshot& snapshot) const;

  private:
    // Expires with the mediation: callbacks handed to the networks check it.
    std::shared_ptr<const bool> mAlive = std::make_shared<const bool>(true);
    /// The forced draw of kind, when one is pending: the force is used up either way.
    std::optional<AdBase*> TakeForced(AdKind kind);
    /// Notes a show by hand, or a failure when the provider has nothing of the kind ready.
    bool NoteShow(AdBase& ad, AdKind kind);
    /// finished, noting the reward first.
    Callback<> RewardNoted(std::string provider, Callback<> finished);

    const std::shared_ptr<AdConfig>& mConf;
    std::function<bool()> mBannerBlocked;
};
