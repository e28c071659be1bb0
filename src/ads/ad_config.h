#pragma once
// The parsed ad configuration: the providers switched on, the show switches and the pacing
// numbers, all read from the online parameters.
#include <functional>
#include <string>
#include <utility>
#include <vector>

/// Ordered (key, value) pairs of one parameter text; keys may repeat.
using OptionList = std::vector<std::pair<std::string, std::string>>;

struct AdConfig {
    /// Where every parameter text comes from; the mediation controller hands itself in when it
    /// starts. Empty: every parameter reads as empty.
    static inline std::function<std::string(const std::string&)> onlineParams;

    std::vector<std::string> providers;
    bool showBanner = false;
    bool showInterstitial = false;
    bool showVideo = false;
    bool showRewardedVideo = false;
    int showInterval = 0;
    int showVideoTimes = 0;
    int menuVideoInterval = 0;
    int delay = 0;
    bool isInit = false;

    void Init();
    void ParseProvider();
    void ParseAdOpts();
    /// "a=1;b=2" -> (a, 1), (b, 2); entries without exactly one "=" are skipped, nothing trimmed.
    static OptionList ParserParams(const std::string& paramStr);

    OptionList GetAdConfiguration(const std::string& provider);
    OptionList GetBannerOpts();
    OptionList GetInterstitialOpts();
    OptionList GetVideoOpts();
    OptionList GetAdBuildOpts();
    OptionList GetOwnOpts();
    OptionList GetFBShareOpts();
    OptionList GetNotification();
    OptionList GetAppOpts();
    OptionList GetIpFilterOpts();
};
