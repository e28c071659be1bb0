#include "promo/self_ad_catalogue.h"

#include <cctype>
#include <charconv>

#include "core/utils.h"
#include "engine/json_record.h"
#include "promo/json_self_ad.h"

namespace {

using engine::Json;

// A decimal integer, blanks around it allowed. Negative values read as 0 (never picked).
bool ReadPriority(std::string_view text, int& out, int& negatives) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (value < 0) {
        ++negatives;
        value = 0;
    }
    out = value;
    return true;
}

// "name[,priority[,id]]": the pieces of one icon or picture entry.
struct Entry {
    std::string name;
    int priority = 1;
    std::string id;
};

bool ReadEntry(const std::string& text, Entry& entry, int& negatives) {
    std::vector<std::string> parts = Utils::SplitStr(text).value_or(std::vector<std::string>{""});
    entry.name = parts[0];
    if (parts.size() > 1 && !ReadPriority(parts[1], entry.priority, negatives)) return false;
    if (parts.size() > 2) entry.id = parts[2];
    return true;
}

template <class T>
bool ReadRecord(const Json& j, T& out) {
    try {
        engine::record_detail::Read(j, out);
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

}  // namespace

SelfAdCatalogue ReadSelfAdCatalogue(std::string_view text, const std::string& iconBaseUrl,
                                    const std::string& picBaseUrl) {
    SelfAdCatalogue cat;
    if (!engine::JsonDepthWithin(text)) {
        cat.stopReason = "nested too deep";
        return cat;
    }
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        cat.stopReason = "not a JSON object";
        return cat;
    }
    cat.isJson = true;
    // Any other value, or another type, leaves the self ads off.
    if (auto show = root.find("show"); show != root.end() && show->is_string())
        cat.show = *show == "true";

    auto icons = root.find("icon");
    if (icons == root.end() || !icons->is_array()) {
        cat.stopReason = "no \"icon\" array";
        return cat;
    }
    for (size_t i = 0; i < icons->size(); ++i) {
        std::string line;
        Entry entry;
        if (!ReadRecord((*icons)[i], line) || !ReadEntry(line, entry, cat.negativePriorities)) {
            cat.stopReason = "icon [" + std::to_string(i) + "] cannot be read";
            return cat;
        }
        auto icon = std::make_shared<SelfAdIconData>();
        icon->icon = entry.name;
        icon->iconUrl = iconBaseUrl + entry.name;
        icon->priority = entry.priority;
        icon->id = entry.id;
        cat.icons.push_back(std::move(icon));
    }

    auto apps = root.find("app");
    if (apps == root.end() || !apps->is_array()) {
        cat.stopReason = "no \"app\" array";
        return cat;
    }
    for (size_t i = 0; i < apps->size(); ++i) {
        const Json& a = (*apps)[i];
        JsonSelfAdJsonApp record;
        const std::string where = "app [" + std::to_string(i) + "]";
        if (!ReadRecord(a, record)) {
            cat.stopReason = where + " cannot be read";
            return cat;
        }
        if (!a.contains("portrait_pic")) {
            cat.stopReason = where + " has no \"portrait_pic\" array";
            return cat;
        }
        auto unit = std::make_shared<SelfAdUnitData>();
        unit->url = record.url;
        unit->priority = record.priority;
        if (unit->priority < 0) {
            ++cat.negativePriorities;
            unit->priority = 0;
        }
        unit->id = record.id;
        unit->title = record.title;
        unit->desc = record.desc;
        unit->reward = record.reward;
        for (size_t p = 0; p < record.portrait_pic.size(); ++p) {
            Entry entry;
            if (!ReadEntry(record.portrait_pic[p], entry, cat.negativePriorities)) {
                cat.stopReason = where + " picture [" + std::to_string(p) + "] cannot be read";
                return cat;
            }
            auto asset = std::make_shared<SelfAdUnitAsset>();
            asset->assetName = entry.name;
            asset->assetUrl = picBaseUrl + entry.name;
            asset->priority = entry.priority;
            unit->assetsPortrait.push_back(std::move(asset));
        }
        cat.apps.push_back(std::move(unit));
    }
    cat.complete = true;
    return cat;
}
