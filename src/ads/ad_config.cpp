#include "ads/ad_config.h"

#include "core/utils.h"
#include "engine/log.h"

namespace {

std::string Param(const std::string& key) {
    return AdConfig::onlineParams ? AdConfig::onlineParams(key) : std::string();
}

std::vector<std::string> SplitAll(const std::string& text, char sep) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        pieces.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

}  // namespace

OptionList AdConfig::ParserParams(const std::string& paramStr) {
    OptionList list;
    if (paramStr.empty()) return list;
    for (const std::string& entry : SplitAll(paramStr, ';')) {
        std::vector<std::string> parts = SplitAll(entry, '=');
        if (parts.size() == 2) list.emplace_back(parts[0], parts[1]);
    }
    return list;
}

void AdConfig::Init() {
    ParseProvider();
    ParseAdOpts();
}

void AdConfig::ParseProvider() {
    std::string text = Param("ad_provider");
    engine::Log::Info("ParseProvider providerStr = " + text);
    if (text.empty()) return;
    for (auto& [key, value] : ParserParams(text))
        if (value == "1") providers.push_back(key);
    isInit = true;
}

void AdConfig::ParseAdOpts() {
    std::string opts = Param("ad_opts");
    engine::Log::Info("ParseAdOpts adOptStr = " + opts);
    for (auto& [key, value] : ParserParams(opts)) {
        bool on = value == "1";
        if (key == "banner_on")
            showBanner = on;
        else if (key == "full_on")
            showInterstitial = on;
        else if (key == "video_on")
            showVideo = on;
        else if (key == "rewardedvideo_on")
            showRewardedVideo = on;
    }
    std::string extra = Param("full_opts_extra");
    engine::Log::Info("ParseAdOpts adOptExtraStr = " + extra);
    for (auto& [key, value] : ParserParams(extra)) {
        if (key == "times")
            showInterval = Utils::ParserInt(value, 3);
        else if (key == "video_cap")
            showVideoTimes = Utils::ParserInt(value, 100);
        else if (key == "video_menu")
            menuVideoInterval = Utils::ParserInt(value, 10);
        else if (key == "delay")
            delay = Utils::ParserInt(value, 0);
    }
}

OptionList AdConfig::GetAdConfiguration(const std::string& provider) {
    return ParserParams(Param(provider));
}
OptionList AdConfig::GetBannerOpts() { return ParserParams(Param("banner_opts")); }
OptionList AdConfig::GetInterstitialOpts() { return ParserParams(Param("full_opts")); }
OptionList AdConfig::GetVideoOpts() { return ParserParams(Param("video_opts")); }
OptionList AdConfig::GetAdBuildOpts() { return ParserParams(Param("ad_build")); }
OptionList AdConfig::GetOwnOpts() { return ParserParams(Param("own_opts")); }
OptionList AdConfig::GetFBShareOpts() { return ParserParams(Param("fb_share")); }
OptionList AdConfig::GetNotification() { return ParserParams(Param("notification")); }
OptionList AdConfig::GetAppOpts() { return ParserParams(Param("app_opts")); }

OptionList AdConfig::GetIpFilterOpts() {
    std::string text = Param("ip_filter");
    engine::Log::Info("GetIpFilterOpts adConfStr: " + text);
    return ParserParams(text);
}
