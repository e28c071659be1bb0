/*
 * Turns the online parameters into the values the game acts on, with a default wherever the
 * configuration or an entry is missing. Option lists and plain fields come from the shared
 * AdConfig, raw texts from the ParamSource callback. ParsedSwitches gathers the getters' results
 * into one table and looks in the raw texts to tell set values from defaults. Nothing is cached
 * here, so a getter reflects the configuration as it stands at the call.
 */
#include "ads/ad_switches.h"

#include "core/utils.h"
#include "engine/log.h"

// mConf is a reference to the caller's pointer, not a copy of it, so that pointer must outlive
// this object.
AdSwitches::AdSwitches(const std::shared_ptr<AdConfig>& conf, ParamSource param)
    : mConf(conf), mParam(std::move(param)) {}

std::string AdSwitches::GetOnlineParam(const std::string& key) const {
    return mParam ? mParam(key) : std::string();
}

OptionList AdSwitches::GetRemoteConfig(const std::string& key) const {
    if (!mConf) return {};
    return AdConfig::ParserParams(GetOnlineParam(key));
}

// The first match wins: with rate_pop=3 before rate_pop=5 the result is "3". An absent key and an
// empty value both return an empty string; only found tells them apart.
std::string AdSwitches::FirstValue(const OptionList& list, const std::string& key, bool* found) {
    for (auto& [k, v] : list)
        if (k == key) {
            if (found) *found = true;
            return v;
        }
    if (found) *found = false;
    return {};
}

std::string AdSwitches::GetFbShareUrl(const std::string& fallback) const {
    if (!mConf) return fallback;
    std::string url = fallback;
    for (auto& [k, v] : mConf->GetFBShareOpts())
        if (k == "url") url = v;  // the last entry wins, even an empty one
    return url;
}

// Entries are taken in list order, so a timespan counts only after an exe of "1", and a later good
// timespan replaces an earlier one. When switched off, the result is still the default 24, 72,
// 120, not an empty list.
std::vector<int> AdSwitches::GetNotificationContent() const {
    std::vector<int> hours{24, 72, 120};
    if (!mConf) return hours;
    bool enabled = false;
    for (auto& [k, v] : mConf->GetNotification()) {
        if (k == "exe") enabled = v == "1";
        if (enabled && k == "timespan") {
            // Built aside and taken only whole, so a bad piece never leaves half a schedule.
            std::vector<int> parsed;
            bool ok = true;
            for (const std::string& piece :
                 Utils::SplitStr(v).value_or(std::vector<std::string>{})) {
                // The fallback -1 makes an unreadable piece look negative, so one test refuses
                // both; 0 passes.
                int n = Utils::ParserInt(piece, -1);
                if (n < 0) ok = false;
                parsed.push_back(n);
            }
            if (ok && !parsed.empty())
                hours = parsed;
            else
                engine::Log::Warning("GetNotificationContent: timespan '" + v + "' ignored");
        }
    }
    return hours;
}

int AdSwitches::GetRatePopTimes() const {
    if (!mConf) return 0;
    return Utils::ParserInt(FirstValue(mConf->GetAppOpts(), "rate_pop"), 0);
}

bool AdSwitches::IsForceRedirect() const {
    if (!mConf) return false;
    return Utils::ParserInt(FirstValue(mConf->GetAppOpts(), "force_redirect"), 0) == 1;
}

std::string AdSwitches::GetRedirectUrl() const {
    if (!mConf) return {};
    return FirstValue(mConf->GetAppOpts(), "redirect_url");
}

// On by default, unlike IsForceRedirect. Once the entry is present only "1" keeps it on, so an
// empty value turns it off.
bool AdSwitches::IsFilterIp() const {
    if (!mConf) return true;
    bool found = false;
    std::string v = FirstValue(mConf->GetIpFilterOpts(), "exe", &found);
    return !found || v == "1";
}

std::string AdSwitches::GetCheckUrl() const {
    if (!mConf) return {};
    return FirstValue(mConf->GetIpFilterOpts(), "check");
}

std::vector<AdSwitches::Parsed> AdSwitches::ParsedSwitches(const std::string& fallback) const {
    std::vector<Parsed> out;
    if (!mConf) return out;
    // Whether a parameter's text sets a key is read off the same option list the game parses.
    auto set = [this](const std::string& param, const std::string& key) {
        bool found = false;
        FirstValue(AdConfig::ParserParams(GetOnlineParam(param)), key, &found);
        return found;
    };
    auto add = [&](const char* param, const char* key, std::string value) {
        out.push_back({param, key, std::move(value), set(param, key)});
    };
    auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    const AdConfig& conf = *mConf;
    add("ad_opts", "banner_on", flag(conf.showBanner));
    add("ad_opts", "full_on", flag(conf.showInterstitial));
    add("ad_opts", "video_on", flag(conf.showVideo));
    add("ad_opts", "rewardedvideo_on", flag(conf.showRewardedVideo));
    add("full_opts_extra", "times", std::to_string(conf.showInterval));
    add("full_opts_extra", "video_cap", std::to_string(conf.showVideoTimes));
    add("full_opts_extra", "video_menu", std::to_string(conf.menuVideoInterval));
    add("full_opts_extra", "delay", std::to_string(conf.delay));
    std::string hours;
    for (int h : GetNotificationContent()) hours += (hours.empty() ? "" : ",") + std::to_string(h);
    // No getter exposes this flag, so it is read here from the text, last entry winning. Without
    // any notification entries the table shows exe "0" beside timespan "24,72,120".
    bool notify = false;
    for (auto& [k, v] : AdConfig::ParserParams(GetOnlineParam("notification")))
        if (k == "exe") notify = v == "1";
    add("notification", "exe", flag(notify));
    add("notification", "timespan", hours);
    add("app_opts", "rate_pop", std::to_string(GetRatePopTimes()));
    add("app_opts", "force_redirect", flag(IsForceRedirect()));
    add("app_opts", "redirect_url", GetRedirectUrl());
    add("ip_filter", "exe", flag(IsFilterIp()));
    add("ip_filter", "check", GetCheckUrl());
    add("fb_share", "url", GetFbShareUrl(fallback));
    return out;
}
