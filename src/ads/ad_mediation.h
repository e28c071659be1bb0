#pragma once
// The mediation: the providers, the weighted draw among those with an ad ready, the banner in
// place, the interstitial pacing and delay, the video cap and the video reward.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_base.h"
#include "ads/ad_config.h"
#include "ads/ad_draw_record.h"
#include "core/callback.h"
#include "engine/coroutine.h"
#include "engine/object.h"

struct AdSnapshot;

class AdMediation {
  public:
    /// The three kinds a draw is made for.
    enum class AdKind { Banner, Interstitial, Video };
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

    /// The weighted draw among the providers that have this kind ready; null when none wins.
    AdBase* SelectAd(AdKind kind);
    void OnAdEvent(AdBase* ad, AdBase::AdEvent adEvent);

    void ShowBanner();
    void HideBanner();
    /// True when the number of games played is a multiple of the configured interval.
    bool IsInterstitialDue(int times) const;
    /// The drawn interstitial, to be shown after ShowAfterDelay; null when none is ready.
    AdBase* DrawInterstitial();
    /// Waits a random whole number of seconds below delay (or one frame), then shows ad.
    static engine::Task ShowAfterDelay(engine::Ref<AdBase> ad, int delay);
    /// Shows a drawn video while under the cap; finished runs when it has been watched.
    void ShowRewardedVideo(Callback<> finished);
    static void GrantVideoReward();
    bool canWatchVideo() const;
    bool IsVideoReady() const;
    void LogProviders() const;
    /// The providers, the banner in place, the last draws and the video count.
    void Fill(AdSnapshot& snapshot) const;

  private:
    const std::shared_ptr<AdConfig>& mConf;
    std::function<bool()> mBannerBlocked;
};
