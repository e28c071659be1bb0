#pragma once
// What the ad layer is doing at one moment, as its parts give it, for the mediation debugger.
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_config.h"
#include "ads/ad_draw_record.h"
#include "ads/ad_event_log.h"
#include "ads/ad_filter_check.h"
#include "ads/menu_video.h"

struct AdSnapshot {
    struct Provider {
        std::string name;
        bool bannerLoaded = false, interstitialLoaded = false, videoLoaded = false;
        int weightBanner = 0, weightInterstitial = 0, weightVideo = 0;
        int bannerFailures = 0, interstitialFailures = 0;
    };

    std::optional<AdConfig> conf;  // empty: no configuration
    AdFilterCheck filter;
    std::vector<Provider> providers;
    std::string currentBanner;       // empty: none
    AdDrawRecord draws[3];           // banner, interstitial, video
    std::vector<AdLogEvent> events;  // the newest first
    std::optional<AdFormat> forcedKind;
    std::string forcedProvider;
    int interstitialCountFrom = 0;
    int videosShown = 0;
    bool mayWatchVideo = false;
    MenuVideo::LocalTime lastMenuVideo = MenuVideo::LocalTime::min();  // min: never
    MenuVideo::LocalTime now;
    bool remindersSet = false;
    std::vector<int> reminders;
};
