#pragma once
// One app on the install-reward board, as saved under "AdRewardSave".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_record.h"

struct AdRewardSave {
    static constexpr int APP_STATE_NOT_INTALL = 1;
    static constexpr int APP_STATE_INSTALLED = 2;
    static constexpr int APP_STATE_REWARED = 3;

    std::string appId;
    int state = APP_STATE_NOT_INTALL;
    std::string version = "1.0";
    std::string title;
    std::string desc;
    std::string url;   // catalogue url + "&utm_source=" + our package + "&utm_campaign=more"
    std::string icon;  // local path of the app's icon; empty while none is cached
    int reward = 0;

    /// Cuts the texts taken from the catalogue to the limits of promo/text_limits.h.
    void CutTexts();

    VOLLEY_RECORD(AdRewardSave, appId, state, version, title, desc, url, icon, reward)
};

/// Reads a saved board record by record. A record that cannot be read (not an object, a wrong
/// type, a state other than 1, 2 or 3) is dropped and named in *dropped; the others keep their
/// states, with their texts cut as new records' are (a board saved by an older build may hold
/// whole catalogue texts). Nullopt, with the reason in *error, when the text is not a JSON array at
/// all.
std::optional<std::vector<AdRewardSave>> ReadAdRewardSaveList(
    std::string_view text, std::string* error = nullptr,
    std::vector<std::string>* dropped = nullptr);
