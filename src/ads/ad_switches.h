#pragma once
// The remote switches read from the online parameters, each with the default it has when the
// configuration is missing or the entry is absent or unreadable.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_config.h"

class AdSwitches {
  public:
    /// One switch as the game takes it: the value it uses, and whether the parameter text set it
    /// or the value is the default.
    struct Parsed {
        std::string param;  // "ad_opts", ...
        std::string key;    // "banner_on", ...
        std::string value;
        bool fromText = false;
    };

    /// The raw text of one online parameter; empty when the service is not there.
    using ParamSource = std::function<std::string(const std::string&)>;

    /// conf is read whenever a switch is asked, so it may be created or replaced later.
    AdSwitches(const std::shared_ptr<AdConfig>& conf, ParamSource param);

    std::string GetOnlineParam(const std::string& key) const;
    OptionList GetRemoteConfig(const std::string& key) const;
    std::string GetFbShareUrl(const std::string& fallback) const;
    std::vector<int> GetNotificationContent() const;
    int GetRatePopTimes() const;
    bool IsForceRedirect() const;
    std::string GetRedirectUrl() const;
    bool IsFilterIp() const;
    std::string GetCheckUrl() const;
    /// Every switch the game reads, with the values the configuration and the getters above
    /// take; the share link's default is fallback.
    std::vector<Parsed> ParsedSwitches(const std::string& fallback) const;

  private:
    static std::string FirstValue(const OptionList& list, const std::string& key,
                                  bool* found = nullptr);

    const std::shared_ptr<AdConfig>& mConf;
    ParamSource mParam;
};
