/*
 * Turns online parameter texts into switches, numbers and option lists. Param fetches a text
 * through the onlineParams hook, ParseWithPositions splits it at ";" and then at "=", and
 * ParserParams keeps just the pairs. Init stores its results in the object, while the Get methods
 * store nothing and parse the text again on each call.
 */
#include "ads/ad_config.h"

#include <string_view>

#include "core/utils.h"
#include "engine/log.h"

namespace {

std::string Param(const std::string& key) {
    // Calling an empty std::function throws, so the hook is tested first.
    return AdConfig::onlineParams ? AdConfig::onlineParams(key) : std::string();
}

// A label and a parameter's text as one log line. Logged once a second while the settings
// have not come, so it is put together in a buffer kept for it rather than a new string.
void LogParam(std::string_view label, const std::string& text) {
    thread_local std::string line;
    line.assign(label).append(text);
    engine::Log::Info(line);
}

// Every piece between separators with where it begins, empty ones included.
std::vector<std::pair<std::string, size_t>> SplitAll(const std::string& text, char sep) {
    // With ";" as separator, "a=1;b=2" gives "a=1" at 0 and "b=2" at 4. A trailing separator adds
    // an empty last piece, and an empty text still gives one empty piece.
    std::vector<std::pair<std::string, size_t>> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        pieces.emplace_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start), start);
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

}  // namespace

OptionList AdConfig::ParserParams(const std::string& paramStr) {
    return ParseWithPositions(paramStr).options;
}

ParsedParams AdConfig::ParseWithPositions(const std::string& paramStr) {
    ParsedParams parsed;
    if (paramStr.empty()) return parsed;
    for (auto& [entry, at] : SplitAll(paramStr, ';')) {
        auto parts = SplitAll(entry, '=');
        // Two parts mean exactly one "=", and either side may be empty: "a=" is kept with an empty
        // value. "a=b=c" makes three parts and is dropped with equals 2.
        if (parts.size() == 2) {
            parsed.options.emplace_back(parts[0].first, parts[1].first);
            // Pushed together with the option, so offsets[i] belongs to options[i].
            parsed.offsets.push_back(at);
        } else if (!entry.empty()) {
            parsed.dropped.push_back({at, entry, static_cast<int>(parts.size()) - 1});
        }
    }
    return parsed;
}

void AdConfig::Init() {
    ParseProvider();
    ParseAdOpts();
}

void AdConfig::ParseProvider() {
    std::string text = Param("ad_provider");
    LogParam("ParseProvider providerStr = ", text);
    // Returning here leaves isInit unset, which tells settings that have not come from settings
    // that switch no provider on.
    if (text.empty()) return;
    for (auto& [key, value] : ParserParams(text))
        if (value == "1") providers.push_back(key);
    isInit = true;
}

void AdConfig::ParseAdOpts() {
    std::string opts = Param("ad_opts");
    LogParam("ParseAdOpts adOptStr = ", opts);
    for (auto& [key, value] : ParserParams(opts)) {
        // A value other than "1" switches off, while a missing key leaves its switch as it was.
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
    LogParam("ParseAdOpts adOptExtraStr = ", extra);
    for (auto& [key, value] : ParserParams(extra)) {
        // The numbers passed below matter only when the key is present: without "times",
        // showInterval keeps what it held, 0 in a new object.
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
