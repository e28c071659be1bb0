#include "ads/ad_switches.h"

#include "core/utils.h"
#include "engine/log.h"

AdSwitches::AdSwitches(const std::shared_ptr<AdConfig>& conf, ParamSource param)
    : mConf(conf), mParam(std::move(param)) {}

std::string AdSwitches::GetOnlineParam(const std::string& key) const {
    return mParam ? mParam(key) : std::string();
}

OptionList AdSwitches::GetRemoteConfig(const std::string& key) const {
    if (!mConf) return {};
    return AdConfig::ParserParams(GetOnlineParam(key));
}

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
