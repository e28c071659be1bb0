/*
 * Turns saved board text into records and trims their texts to the promo limits. Failures of the
 * whole text end the read with nullopt, while a bad record is left out and reported by its
 * position. Each accepted record goes through CutTexts before it joins the list.
 */
#include "promo/ad_reward_save.h"

#include "promo/text_limits.h"

void AdRewardSave::CutTexts() {
    appId = promo::CutToChars(appId, promo::kMaxIdChars);
    title = promo::CutToChars(title, promo::kMaxTitleChars);
    desc = promo::CutToChars(desc, promo::kMaxDescChars);
    url = promo::CutToChars(url, promo::kMaxBoardUrlChars);
}

std::optional<std::vector<AdRewardSave>> ReadAdRewardSaveList(std::string_view text,
                                                              std::string* error,
                                                              std::vector<std::string>* dropped) {
    using engine::Json;
    if (error) error->clear();
    // Checked before parsing, so deeply nested text does not reach the parser.
    if (!engine::JsonDepthWithin(text)) {
        if (error) *error = "nested too deep";
        return std::nullopt;
    }
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error) *error = engine::record_detail::Reason(e);
        return std::nullopt;
    }
    if (!root.is_array()) {
        if (error) *error = std::string("type must be array, but is ") + root.type_name();
        return std::nullopt;
    }
    std::vector<AdRewardSave> list;
    for (size_t i = 0; i < root.size(); ++i) {
        AdRewardSave record;
        std::string reason;
        // The try block sits inside the loop, so a bad record costs only itself.
        try {
            engine::record_detail::Read(root[i], record);
            if (record.state < AdRewardSave::APP_STATE_NOT_INTALL ||
                record.state > AdRewardSave::APP_STATE_REWARED)
                reason = "state " + std::to_string(record.state) + " is not a board state";
        } catch (const Json::exception& e) {
            reason = engine::record_detail::Reason(e);
        }
        if (reason.empty()) {
            record.CutTexts();
            // The index counts positions in the saved array: with good, bad, good the list holds
            // two records and the note starts with [1].
            list.push_back(std::move(record));
        } else if (dropped)
            dropped->push_back("[" + std::to_string(i) + "]: " + reason);
    }
    return list;
}
