/*
 * Turns the catalogue text into icon and app objects, going from a depth check to a parse, then
 * "show", the icons and finally the apps. ReadEntry splits the comma-separated lines that both
 * icons and pictures use, while ReadRecord and WithoutNulls prepare the app objects. Problems are
 * not thrown to the caller but recorded in the result: counters for what was tolerated, stopReason
 * for what ended the reading. Because icons come first, a broken icon means that no app is read.
 */
#include "promo/self_ad_catalogue.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/utils.h"
#include "engine/json_record.h"
#include "promo/json_self_ad.h"
#include "promo/text_limits.h"

namespace {

using engine::Json;

// A decimal integer, blanks around it allowed. Negative values read as 0 (never picked).
bool ReadPriority(std::string_view text, int& out, int& negatives) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars takes a minus sign but no plus, so one plus is removed here. "+5" reads as 5,
    // while "++5" and a lone "+" are refused.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole piece must be used up: "7x" fails although 7 was read, and a number too large for
    // int fails through ec. " -3 " passes, giving 0 and one more negative.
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
    // An entry without a priority keeps this weight.
    int priority = 1;
    std::string id;
};

// "a.png,5,com.a" gives name a.png, priority 5 and id com.a; "a.png" alone gives priority 1 and an
// empty id. Only an unreadable priority makes it fail, and pieces after the third are ignored.
bool ReadEntry(const std::string& text, Entry& entry, int& negatives) {
    // The fallback holds one empty string, so parts[0] exists even when the split yields no value.
    std::vector<std::string> parts = Utils::SplitStr(text).value_or(std::vector<std::string>{""});
    entry.name = parts[0];
    if (parts.size() > 1 && !ReadPriority(parts[1], entry.priority, negatives)) return false;
    if (parts.size() > 2) entry.id = parts[2];
    return true;
}

// Turns the JSON library's exception for a value of the wrong type into false, so the caller can
// stop with a reason and keep the elements already read.
template <class T>
bool ReadRecord(const Json& j, T& out) {
    try {
        engine::record_detail::Read(j, out);
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

// A null stands for a value the server left out: the member reads as missing and a null picture
// entry is skipped. Copies the app only when it holds a null.
const Json& WithoutNulls(const Json& app, Json& copy, int& nulls) {
    if (!app.is_object()) return app;
    auto isNull = [](const Json& v) { return v.is_null(); };
    bool any = std::any_of(app.begin(), app.end(), isNull);
    if (auto pics = app.find("portrait_pic"); pics != app.end() && pics->is_array())
        any = any || std::any_of(pics->begin(), pics->end(), isNull);
    if (!any) return app;
    // The result refers either to app or to copy, so both must outlive its use. For {"title":
    // null, "portrait_pic": ["a.png", null]} the copy holds only portrait_pic with "a.png", and
    // nulls grows by 2.
    copy = Json::object();
    for (auto it = app.begin(); it != app.end(); ++it) {
        if (it->is_null()) {
            ++nulls;
        } else if (it.key() == "portrait_pic" && it->is_array()) {
            Json kept = Json::array();
            for (const Json& pic : *it)
                if (pic.is_null())
                    ++nulls;
                else
                    kept.push_back(pic);
            copy[it.key()] = std::move(kept);
        } else {
            copy[it.key()] = *it;
        }
    }
    return copy;
}

}  // namespace

SelfAdCatalogue ReadSelfAdCatalogue(std::string_view text, const std::string& iconBaseUrl,
                                    const std::string& picBaseUrl) {
    SelfAdCatalogue cat;
    // Measured before parsing, since the parser itself is what deep nesting would exhaust.
    if (!engine::JsonDepthWithin(text)) {
        cat.stopReason = "nested too deep";
        return cat;
    }
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // check catches.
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
        if ((*icons)[i].is_null()) {
            ++cat.nullsSkipped;
            continue;
        }
        std::string line;
        Entry entry;
        // The index in the reason counts skipped nulls too. For ["a.png,2", null, "b.png,x"] the
        // first icon is kept, one null is counted and the reason names icon [2].
        if (!ReadRecord((*icons)[i], line) || !ReadEntry(line, entry, cat.negativePriorities)) {
            cat.stopReason = "icon [" + std::to_string(i) + "] cannot be read";
            return cat;
        }
        auto icon = std::make_shared<SelfAdIconData>();
        icon->icon = entry.name;
        icon->iconUrl = iconBaseUrl + entry.name;
        icon->priority = entry.priority;
        icon->id = promo::CutToChars(entry.id, promo::kMaxIdChars);
        cat.icons.push_back(std::move(icon));
    }

    auto apps = root.find("app");
    if (apps == root.end() || !apps->is_array()) {
        cat.stopReason = "no \"app\" array";
        return cat;
    }
    for (size_t i = 0; i < apps->size(); ++i) {
        const Json& entry = (*apps)[i];
        // An app without its pictures cannot stand: the entry is skipped, not the catalogue.
        if (entry.is_null() || (entry.is_object() && entry.contains("portrait_pic") &&
                                entry["portrait_pic"].is_null())) {
            ++cat.nullsSkipped;
            continue;
        }
        // Declared outside the call because a may refer to it for the rest of this pass.
        Json copy;
        const Json& a = WithoutNulls(entry, copy, cat.nullsSkipped);
        JsonSelfAdJsonApp record;
        const std::string where = "app [" + std::to_string(i) + "]";
        if (!ReadRecord(a, record)) {
            cat.stopReason = where + " cannot be read";
            return cat;
        }
        // A null list was skipped above, so here the key is truly absent, and that ends the
        // reading. An empty array passes and gives an app without pictures.
        if (!a.contains("portrait_pic")) {
            cat.stopReason = where + " has no \"portrait_pic\" array";
            return cat;
        }
        auto unit = std::make_shared<SelfAdUnitData>();
        unit->url = promo::CutToChars(record.url, promo::kMaxUrlChars);
        unit->priority = record.priority;
        // The app's own priority is a JSON number and does not go through ReadPriority, so the
        // same rule for negatives is applied here.
        if (unit->priority < 0) {
            ++cat.negativePriorities;
            unit->priority = 0;
        }
        unit->id = promo::CutToChars(record.id, promo::kMaxIdChars);
        unit->title = promo::CutToChars(record.title, promo::kMaxTitleChars);
        unit->desc = promo::CutToChars(record.desc, promo::kMaxDescChars);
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
        // The app is added only after all its pictures were read; one bad picture drops the whole
        // app, while earlier apps stay.
        cat.apps.push_back(std::move(unit));
    }
    cat.complete = true;
    return cat;
}
