// The promotion's outside input: the catalogue a server sends and the board a damaged store
// may hold. Both readers are pure, so any bytes go straight in.
#include <string>

#include "fuzz_targets.h"
#include "promo/ad_reward_save.h"
#include "promo/self_ad_catalogue.h"
#include "promo/text_limits.h"

namespace {

const std::string kIconBase = "http://127.0.0.1:8787/remote_config/icon/";
const std::string kPicBase = "http://127.0.0.1:8787/remote_config/pic/";

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Within the limit: cutting it again changes nothing.
bool Within(const std::string& text, size_t maxChars) {
    return promo::CutToChars(text, maxChars) == text;
}

}  // namespace

std::string fuzz::SelfAdCatalogueText(std::string_view data) {
    const SelfAdCatalogue c = ReadSelfAdCatalogue(data, kIconBase, kPicBase);
    if (!c.isJson && (!c.icons.empty() || !c.apps.empty()))
        return "items read from text that is no object";
    if (c.negativePriorities < 0) return "a negative count of negative priorities";
    if (c.nullsSkipped < 0) return "a negative count of skipped nulls";
    for (const auto& icon : c.icons) {
        if (!icon) return "an empty icon entry";
        if (icon->priority < 0) return "icon " + icon->icon + " kept a negative priority";
        if (!Within(icon->id, promo::kMaxIdChars)) return "icon " + icon->icon + " kept a long id";
        // Downloads and cache names come from this URL only: it must stay on the icon server.
        if (!StartsWith(icon->iconUrl, kIconBase)) return "icon URL off its base: " + icon->iconUrl;
    }
    for (const auto& app : c.apps) {
        if (!app) return "an empty app entry";
        if (app->priority < 0) return "app " + app->id + " kept a negative priority";
        if (!app->assetsLandscape.empty()) return "landscape pictures read";
        if (!Within(app->id, promo::kMaxIdChars) || !Within(app->url, promo::kMaxUrlChars) ||
            !Within(app->title, promo::kMaxTitleChars) || !Within(app->desc, promo::kMaxDescChars))
            return "app " + app->id.substr(0, 64) + " kept a text over its limit";
        for (const auto& pic : app->assetsPortrait) {
            if (!pic) return "an empty picture entry";
            if (pic->priority < 0) return "picture " + pic->assetName + " kept a negative priority";
            if (!StartsWith(pic->assetUrl, kPicBase))
                return "picture URL off its base: " + pic->assetUrl;
        }
    }
    return {};
}

std::string fuzz::AdRewardSaveText(std::string_view data) {
    std::string error;
    std::vector<std::string> dropped;
    const auto list = ReadAdRewardSaveList(data, &error, &dropped);
    if (!list) return {};
    for (const AdRewardSave& r : *list) {
        if (r.state < AdRewardSave::APP_STATE_NOT_INTALL ||
            r.state > AdRewardSave::APP_STATE_REWARED)
            return "a record kept the state " + std::to_string(r.state);
        if (!Within(r.appId, promo::kMaxIdChars) || !Within(r.title, promo::kMaxTitleChars) ||
            !Within(r.desc, promo::kMaxDescChars) || !Within(r.url, promo::kMaxBoardUrlChars))
            return "a record kept a text over its limit";
    }
    // What is kept saves to a text that reads back whole, record for record.
    const std::string saved = engine::ToJsonText(*list);
    std::vector<std::string> droppedAgain;
    const auto again = ReadAdRewardSaveList(saved, &error, &droppedAgain);
    if (!again || again->size() != list->size() || !droppedAgain.empty())
        return "its own saved text " + saved + " did not read back whole";
    if (engine::ToJsonText(*again) != saved) return "saved " + saved + ", read back differently";
    return {};
}
