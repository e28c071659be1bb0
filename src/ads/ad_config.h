#pragma once
// The parsed ad configuration: the providers switched on, the show switches and the pacing
// numbers, all read from the online parameters.
#include <functional>
#include <string>
#include <utility>
#include <vector>

/// Ordered (key, value) pairs of one parameter text; keys may repeat.
using OptionList = std::vector<std::pair<std::string, std::string>>;

/// One parameter text as the grammar reads it, with where each piece stood, for tools that
/// point at a mistake. Offsets count from 0 in the text.
struct ParsedParams {
    struct Dropped {
        size_t at = 0;
        std::string piece;
        int equals = 0;  // how many "=" the piece had: 0, or 2 and more
    };
    OptionList options;
    std::vector<size_t> offsets;   // where each entry of options begins
    std::vector<Dropped> dropped;  // non-empty pieces the grammar skipped
};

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
    /// The same reading, with the position of every entry and the pieces it skipped.
    static ParsedParams ParseWithPositions(const std::string& paramStr);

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
