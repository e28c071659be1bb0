/*
 * Checks a set of parameter texts and shows what the game would make of them. A Checker first
 * compares each text with the catalogue of known parameters and entries, reporting unknown names,
 * dropped pieces and bad values. It then puts the texts behind AdConfig's parameter hook, builds a
 * real AdConfig, AdSwitches and one probe per provider, and records the values they arrive at.
 * Warnings and errors about combinations, such as weights that sum to 0, come from that second
 * pass. Both passes write to the same result, which Run hands out once.
 */
#include "ads/param_check.h"

#include <algorithm>
#include <map>
#include <memory>

#include "ads/ad_base.h"
#include "ads/ad_config.h"
#include "ads/ad_switches.h"
#include "core/utils.h"

namespace {

using Severity = ParamDiagnostic::Severity;

// Selects the test in CheckValue. Flag takes only "1" or "0", Int whatever the game's integer
// reader accepts, and Hours a list of numbers that are not negative. List and Text accept any
// value, apart from the check URL of ip_filter.
enum class Type { Flag, Int, List, Hours, Text };

struct KnownEntry {
    std::string key;
    Type type;
};

// A provider's key in "ad_provider" and the adapter name its weights and ids are read under.
struct ProviderName {
    const char* key;
    const char* adapter;
};
// The two names can differ: "u3d" switches the provider on in ad_provider, but its weights and ids
// are read under "u3d2". The adapter column has to equal what the adapter's ToString returns, as
// with "u3d2" and "vg5".
constexpr ProviderName kProviders[] = {{"admob", "admob"}, {"fb", "fb"},  {"ironsrc", "ironsrc"},
                                       {"u3d", "u3d2"},    {"vg", "vg5"}, {"own", "own"}};

// The ids a network's adapter cannot load a kind (0 banner, 1 interstitial, 2 video) without;
// an empty one asks for nothing. The self ads need none.
std::vector<std::string> NeededIds(const std::string& adapter, int kind) {
    // For "vg5" and kind 2 the answer is app_key and vg5_v. The same adapter with kind 0 matches
    // neither inner case and reaches the empty list at the end.
    const bool banner = kind == 0, interstitial = kind == 1, video = kind == 2;
    if (adapter == "admob") return {banner ? "admob_b" : interstitial ? "admob_f" : ""};
    if (adapter == "fb") return {interstitial ? "fb_f" : ""};
    if (adapter == "ironsrc") return {banner ? "" : "app_key"};
    if (adapter == "u3d2" || adapter == "vg5") {
        if (interstitial) return {"app_key", adapter + "_f"};
        if (video) return {"app_key", adapter + "_v"};
    }
    return {};
}

// These three tables are indexed by kind, in the same order as NeededIds and
// ProviderProbe::Weight, so a change of order must be made in all of them.
constexpr const char* kKindName[3] = {"banner", "interstitial", "video"};
constexpr const char* kWeightParam[3] = {"banner_opts", "full_opts", "video_opts"};
constexpr const char* kKindSuffix[3] = {"_b", "_f", "_v"};

// Every parameter the game reads, with its entries, in the order they are listed.
std::vector<std::pair<std::string, std::vector<KnownEntry>>> Catalogue() {
    // The order matters beyond display: Nearest settles ties in favour of the earlier name.
    std::vector<std::pair<std::string, std::vector<KnownEntry>>> all;
    std::vector<KnownEntry> providers;
    for (auto& p : kProviders) providers.push_back({p.key, Type::Flag});
    all.push_back({"ad_provider", providers});
    all.push_back({"ad_opts",
                   {{"banner_on", Type::Flag},
                    {"full_on", Type::Flag},
                    {"video_on", Type::Flag},
                    {"rewardedvideo_on", Type::Flag}}});
    all.push_back({"full_opts_extra",
                   {{"times", Type::Int},
                    {"video_cap", Type::Int},
                    {"video_menu", Type::Int},
                    {"delay", Type::Int}}});
    // Builds one weight parameter per kind with a key for every adapter, so video_opts knows
    // "vg5_v" and "u3d2_v".
    for (int kind = 0; kind < 3; ++kind) {
        std::vector<KnownEntry> weights;
        for (auto& p : kProviders)
            weights.push_back({p.adapter + std::string(kKindSuffix[kind]), Type::Int});
        all.push_back({kWeightParam[kind], weights});
    }
    for (auto& p : kProviders) {
        const std::string a = p.adapter;
        all.push_back({a + "_ids",
                       {{a + "_b", Type::Text},
                        {a + "_f", Type::Text},
                        {a + "_v", Type::Text},
                        {"app_key", Type::Text}}});
    }
    all.push_back({"ad_build", {{"keyword", Type::List}}});
    all.push_back(
        {"own_opts", {{"conf", Type::Text}, {"icon_url", Type::Text}, {"pic_url", Type::Text}}});
    all.push_back({"fb_share", {{"url", Type::Text}}});
    all.push_back({"notification", {{"exe", Type::Flag}, {"timespan", Type::Hours}}});
    all.push_back(
        {"app_opts",
         {{"rate_pop", Type::Int}, {"force_redirect", Type::Int}, {"redirect_url", Type::Text}}});
    all.push_back({"ip_filter", {{"exe", Type::Flag}, {"check", Type::Text}}});
    return all;
}

// Counts the fewest single-character insertions, deletions and replacements between two words,
// keeping one row of the table. For "exe" against "ex" the row goes from 0 1 2 through 1 0 1 and 2
// 1 0 to 3 2 1, so the distance is 1.
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The old value is saved before it is overwritten, because the next column needs it as
            // its diagonal.
            size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = up;
        }
    }
    return row[b.size()];
}

template <class Names>
std::string Nearest(const std::string& word, const Names& names) {
    // There is no limit on the distance, so even a word unlike all the names gets a suggestion.
    // The comparison is strict, so the first of equally near names stays; an empty list gives an
    // empty string.
    std::string best;
    size_t bestDistance = SIZE_MAX;
    for (const std::string& name : names)
        if (size_t d = EditDistance(word, name); d < bestDistance) best = name, bestDistance = d;
    return best;
}

// Two fallbacks are needed because one could equal the number itself. "1" gives 1 in the first
// call but also 1, not 2, in the second, so it passes; an unreadable text gives 1 and then 2 and
// fails.
bool IsWholeNumber(const std::string& text) {
    // The game's own integer reading: a text it cannot read gives back whichever fallback.
    return Utils::ParserInt(text, 1) != 1 || Utils::ParserInt(text, 2) != 2;
}

// A probe with an adapter's name: the base reads the weights and ids exactly as every adapter
// does, and requests nothing, since it has no network behind it.
class ProviderProbe : public AdBase {
  public:
    // The name must be an adapter name such as "vg5", not the ad_provider key "vg", since ToString
    // hands it out as the adapter's name.
    explicit ProviderProbe(std::string name) : mName(std::move(name)) {}
    std::string ToString() override { return mName; }
    int Weight(int kind) const {
        return kind == 0 ? priorityBanner : kind == 1 ? priorityInterstitial : priorityVideo;
    }
    // Maps a key of the ids parameter to the field the base filled. A key of another adapter, or
    // an empty one, gives an empty string, which callers read as no id.
    std::string Id(const std::string& key) const {
        if (key == "app_key") return appKey;
        if (key == mName + "_b") return idBanner;
        if (key == mName + "_f") return idInterstitail;
        if (key == mName + "_v") return idVideo;
        return {};
    }

  private:
    std::string mName;
};

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

std::string OnOff(bool on) { return on ? "on" : "off"; }

// Holds the texts under check and collects the findings. It is good for one Run, because the
// result is moved out at the end.
class Checker {
  public:
    // A name without a text stays out of mTexts but is kept in mOrder and marked in mNotText, so
    // it can still be reported in its place.
    Checker(const ParamTexts& texts, const std::string& shareUrlDefault)
        : mShareUrlDefault(shareUrlDefault) {
        for (auto& [name, text] : texts) {
            if (text) mTexts[name] = *text;
            mOrder.push_back(name);
            mNotText[name] = !text;
        }
    }

    // The text checks go first, so their diagnostics come before those drawn from the values read.
    ParamCheckResult Run() {
        const auto catalogue = Catalogue();
        CheckTexts(catalogue);
        ReadAsTheGame();
        return std::move(mResult);
    }

  private:
    // A parameter that is absent or not a text reads as empty, which is also what the hook in
    // ReadAsTheGame hands to the configuration.
    std::string Text(const std::string& name) const {
        auto it = mTexts.find(name);
        return it == mTexts.end() ? std::string() : it->second;
    }

    // Positions count from 1; 0 means the finding concerns the parameter as a whole.
    void Report(Severity severity, const std::string& parameter, size_t at, std::string message) {
        mResult.diagnostics.push_back({severity, parameter, at, std::move(message)});
    }

    // Whether the parameter's text has an entry with this key.
    bool Sets(const std::string& parameter, const std::string& key) const {
        // Only the key's presence counts, not its value. An entry times=abc is therefore shown as
        // set, although the number beside it is the game's fallback; CheckValue reports the bad
        // text separately.
        for (auto& [k, v] : AdConfig::ParserParams(Text(parameter)))
            if (k == key) return true;
        return false;
    }

    // The position (1-based) of the first entry with this key, 0 when there is none.
    size_t WhereIs(const std::string& parameter, const std::string& key) const {
        // options and offsets run in parallel, one offset per kept entry. Adding 1 leaves 0 free
        // to mean not found.
        ParsedParams parsed = AdConfig::ParseWithPositions(Text(parameter));
        for (size_t i = 0; i < parsed.options.size(); ++i)
            if (parsed.options[i].first == key) return parsed.offsets[i] + 1;
        return 0;
    }

    void Value(const std::string& parameter, const std::string& entry, std::string value,
               bool set) {
        // The result stores whether the value is a default, the opposite of set, hence the
        // negation.
        mResult.values.push_back({parameter, entry, std::move(value), !set});
    }

    void CheckTexts(const std::vector<std::pair<std::string, std::vector<KnownEntry>>>& catalogue) {
        std::vector<std::string> names;
        for (auto& [name, entries] : catalogue) names.push_back(name);
        // Follows the order in which the parameters were given, not that of the catalogue. An
        // unknown or non-text parameter gets one error, and its entries are not looked at.
        for (const std::string& name : mOrder) {
            auto known = std::find_if(catalogue.begin(), catalogue.end(),
                                      [&](auto& p) { return p.first == name; });
            if (known == catalogue.end()) {
                Report(Severity::Error, name, 0,
                       "unknown parameter; did you mean \"" + Nearest(name, names) + "\"?");
                continue;
            }
            if (mNotText[name]) {
                Report(Severity::Error, name, 0,
                       "the value is not a text, so the service hands out nothing for it");
                continue;
            }
            CheckEntries(name, known->second);
        }
    }

    void CheckEntries(const std::string& name, const std::vector<KnownEntry>& entries) {
        const std::string text = Text(name);
        ParsedParams parsed = AdConfig::ParseWithPositions(text);
        // Pieces the parser dropped never show up in options, so they have to be reported from
        // this separate list.
        for (auto& drop : parsed.dropped) {
            std::string why = drop.equals == 0 ? "has no \"=\"" : "has more than one \"=\"";
            // A query part usually brings its own "=", which gives the piece a second one; the
            // hint explains why such a URL is lost.
            if (drop.equals > 0 && drop.piece.find('?') != std::string::npos)
                why += " (a URL with a query part cannot be a value)";
            Report(Severity::Error, name, drop.at + 1,
                   "piece \"" + drop.piece + "\" " + why + ", so the game drops it");
        }
        std::vector<std::string> keys;
        for (auto& e : entries) keys.push_back(e.key);
        for (size_t i = 0; i < parsed.options.size(); ++i) {
            auto& [key, value] = parsed.options[i];
            const size_t at = parsed.offsets[i] + 1;
            // Skips the key and its "=". For times=3 at offset 0, at is 1 and valueAt is 1 + 5 + 1
            // = 7, the column of the 3.
            const size_t valueAt = at + key.size() + 1;
            // The key is captured through a new name because C++17 does not let a lambda capture a
            // structured binding directly.
            auto known = std::find_if(entries.begin(), entries.end(),
                                      [&k = key](const KnownEntry& e) { return e.key == k; });
            if (known == entries.end()) {
                Report(
                    Severity::Error, name, at,
                    "unknown entry \"" + key + "\"; did you mean \"" + Nearest(key, keys) + "\"?");
                continue;
            }
            CheckValue(name, key, value, known->type, valueAt);
        }
    }

    void CheckValue(const std::string& name, const std::string& key, const std::string& value,
                    Type type, size_t at) {
        const std::string quoted = "\"" + key + "\" = \"" + value + "\"";
        switch (type) {
            case Type::Flag:
                // The readers in AdSwitches compare the exe flags with "1" as text, so a value
                // like "true" is off without any sign in the game.
                if (value != "1" && value != "0")
                    Report(Severity::Error, name, at,
                           quoted + " is not a flag: only \"1\" is on, so this reads as off");
                break;
            case Type::Int:
                if (!IsWholeNumber(value))
                    Report(Severity::Error, name, at,
                           quoted + " is not a whole number, so the game takes its fallback");
                break;
            case Type::Hours: {
                auto pieces = Utils::SplitStr(value).value_or(std::vector<std::string>{});
                // Uses the same split and the same -1 fallback as GetNotificationContent, so a
                // piece refused here is one that spoils the list there.
                for (const std::string& piece : pieces)
                    if (Utils::ParserInt(piece, -1) < 0) {
                        Report(Severity::Error, name, at,
                               quoted + ": \"" + piece +
                                   "\" is not a number of hours, so the whole list is ignored");
                        // Leaves only the loop over the pieces: one bad piece already voids the
                        // list, so one error is enough.
                        break;
                    }
                break;
            }
            case Type::List:
            case Type::Text:
                // A query with a single "=" in it was already dropped as a piece with two, so this
                // catches a "?" that is not followed by one.
                if (name == "ip_filter" && key == "check" && value.find('?') != std::string::npos)
                    Report(Severity::Error, name, at,
                           quoted + " has a query part; the game adds \"?req=\" to it");
                break;
        }
    }

    void ReadAsTheGame() {
        // The game's own reading, through the one hook every parameter text comes from.
        auto saved = AdConfig::onlineParams;
        // The hook is a static of AdConfig and has to be replaced before Init, which would
        // otherwise read the live parameters. It captures this, so it must not stay in place after
        // the check.
        AdConfig::onlineParams = [this](const std::string& key) { return Text(key); };
        auto conf = std::make_shared<AdConfig>();
        conf->Init();
        AdSwitches switches(conf, [this](const std::string& key) { return Text(key); });

        // Counts as set as soon as the parameter has a text, whatever entries it holds, since this
        // row stands for the whole provider list.
        Value("ad_provider", "", conf->providers.empty() ? "none" : Join(conf->providers),
              mTexts.count("ad_provider") > 0);
        const std::pair<const char*, bool> flags[] = {
            {"banner_on", conf->showBanner},
            {"full_on", conf->showInterstitial},
            {"video_on", conf->showVideo},
            {"rewardedvideo_on", conf->showRewardedVideo}};
        for (auto& [key, on] : flags) Value("ad_opts", key, OnOff(on), Sets("ad_opts", key));
        const std::pair<const char*, int> pacing[] = {{"times", conf->showInterval},
                                                      {"video_cap", conf->showVideoTimes},
                                                      {"video_menu", conf->menuVideoInterval},
                                                      {"delay", conf->delay}};
        for (auto& [key, n] : pacing)
            Value("full_opts_extra", key, std::to_string(n), Sets("full_opts_extra", key));

        // Has to run before the hook is put back, because the probes read their weights and ids
        // through it.
        ReadProviders(*conf);

        // Every keyword entry adds to the list, while in own_opts below the last entry for a key
        // wins.
        std::string keywords;
        for (auto& [key, value] : conf->GetAdBuildOpts())
            if (key == "keyword") keywords += (keywords.empty() ? "" : ", ") + value;
        Value("ad_build", "keyword", keywords.empty() ? "none" : keywords,
              Sets("ad_build", "keyword"));
        for (const char* key : {"conf", "icon_url", "pic_url"}) {
            std::string v;
            for (auto& [k, value] : conf->GetOwnOpts())
                if (k == key) v = value;
            Value("own_opts", key, v.empty() ? "none" : v, Sets("own_opts", key));
        }
        Value("fb_share", "url", switches.GetFbShareUrl(mShareUrlDefault), Sets("fb_share", "url"));
        std::string hours;
        for (int h : switches.GetNotificationContent())
            hours += (hours.empty() ? "" : ", ") + std::to_string(h);
        // With no usable timespan this shows the defaults, "24, 72, 120 hours".
        Value("notification", "timespan", hours + " hours", Sets("notification", "timespan"));
        Value("app_opts", "rate_pop", std::to_string(switches.GetRatePopTimes()),
              Sets("app_opts", "rate_pop"));
        Value("app_opts", "force_redirect", OnOff(switches.IsForceRedirect()),
              Sets("app_opts", "force_redirect"));
        std::string redirect = switches.GetRedirectUrl();
        Value("app_opts", "redirect_url", redirect.empty() ? "none" : redirect,
              Sets("app_opts", "redirect_url"));
        Value("ip_filter", "exe", OnOff(switches.IsFilterIp()), Sets("ip_filter", "exe"));
        std::string check = switches.GetCheckUrl();
        Value("ip_filter", "check", check.empty() ? "none" : check, Sets("ip_filter", "check"));

        const bool videos = conf->showVideo || conf->showRewardedVideo;
        // WhereIs gives 0 when video_cap has no entry, so a default of 0 is reported against the
        // whole parameter and a written 0 at its own place.
        if (videos && conf->showVideoTimes == 0)
            Report(Severity::Warning, "full_opts_extra", WhereIs("full_opts_extra", "video_cap"),
                   "video_cap is 0 with videos on: one rewarded video per run");
        if (conf->showInterstitial && conf->showInterval == 1)
            Report(Severity::Warning, "full_opts_extra", WhereIs("full_opts_extra", "times"),
                   "times is 1: an interstitial after every game");
        // Covers 0 and negative numbers; the value 1 has its own warning above, so the two never
        // appear together.
        if (conf->showInterstitial && conf->showInterval < 1)
            Report(Severity::Warning, "full_opts_extra", WhereIs("full_opts_extra", "times"),
                   "times is " + std::to_string(conf->showInterval) +
                       " with interstitials on: no interstitial is ever shown");
        // The filter is on by default, so an ip_filter without entries is enough for this warning
        // once the configuration has isInit set. The position is 0 because the cause is an entry
        // that is empty or absent.
        if (conf->isInit && switches.IsFilterIp() && check.empty())
            Report(Severity::Warning, "ip_filter", 0,
                   "the filter check is on without a check URL: no ad ever starts");
        // Puts back the hook found at the start. It comes last, since the readings above depend on
        // the replaced one.
        AdConfig::onlineParams = saved;
    }

    // Weights and ids as each switched-on provider reads them, and what that leaves undrawable.
    void ReadProviders(AdConfig& conf) {
        // The probes live only inside this function, so the plain pointer to conf they are given
        // stays valid for as long as they use it.
        std::vector<std::unique_ptr<ProviderProbe>> probes;
        for (const std::string& key : conf.providers)
            for (auto& p : kProviders)
                if (key == p.key) {
                    // A provider named twice gets one probe; a second would repeat its rows and
                    // count its weights again in the total.
                    bool seen = std::any_of(probes.begin(), probes.end(), [&](auto& probe) {
                        return probe->ToString() == p.adapter;
                    });
                    if (seen) break;
                    probes.push_back(std::make_unique<ProviderProbe>(p.adapter));
                    probes.back()->Init(nullptr, &conf, {});
                }
        // Indexed by kind like the tables above. Either video switch makes videos wanted, so their
        // ids are checked even when only one of the two is on.
        const bool wanted[3] = {conf.showBanner, conf.showInterstitial,
                                conf.showVideo || conf.showRewardedVideo};
        for (int kind = 0; kind < 3; ++kind) {
            // Wider than the int weights, so large values cannot overflow the sum.
            long long total = 0;
            for (auto& probe : probes) {
                const std::string key = probe->ToString() + kKindSuffix[kind];
                Value(kWeightParam[kind], key, std::to_string(probe->Weight(kind)),
                      Sets(kWeightParam[kind], key));
                // A negative weight counts as 0 and cannot cancel a positive one: 5 and -5 give 5,
                // so no error is raised.
                total += std::max(0, probe->Weight(kind));
            }
            // Rewarded videos are what the video draw serves; banners and interstitials are
            // drawn whenever they are on.
            const bool drawn = kind == 2 ? conf.showRewardedVideo : wanted[kind];
            // With no provider switched on the total is 0 as well, but that is not a fault of the
            // weights, so nothing is reported.
            if (drawn && !probes.empty() && total == 0)
                Report(Severity::Error, kWeightParam[kind], 0,
                       std::string("the ") + kKindName[kind] +
                           " weights of the switched-on providers sum to 0: no " + kKindName[kind] +
                           " is ever drawn");
        }
        for (auto& probe : probes) {
            const std::string name = probe->ToString();
            const std::string ids = name + "_ids";
            for (const char* suffix : {"_b", "_f", "_v"}) {
                std::string id = probe->Id(name + suffix);
                Value(ids, name + suffix, id.empty() ? "none" : id, Sets(ids, name + suffix));
            }
            Value(ids, "app_key", probe->AppKey().empty() ? "none" : probe->AppKey(),
                  Sets(ids, "app_key"));
            // One line per missing id, naming every kind that wants it.
            std::vector<std::pair<std::string, std::string>> missing;
            for (int kind = 0; kind < 3; ++kind) {
                // An id is missed only for a kind that is switched on and in which this provider
                // has a positive weight.
                if (!wanted[kind] || probe->Weight(kind) <= 0) continue;
                for (const std::string& key : NeededIds(name, kind)) {
                    // NeededIds gives an empty key where the network needs nothing for that kind,
                    // so it must be skipped before the lookup, which would find no id for it.
                    if (key.empty() || !probe->Id(key).empty()) continue;
                    // A vg5 with interstitial weight 3, video weight 2 and no app_key gives one
                    // entry reading "interstitial weight 3 and video weight 2", not two errors for
                    // the same id.
                    auto it = std::find_if(missing.begin(), missing.end(),
                                           [&](auto& m) { return m.first == key; });
                    std::string why = std::string(kKindName[kind]) + " weight " +
                                      std::to_string(probe->Weight(kind));
                    if (it == missing.end())
                        missing.emplace_back(key, why);
                    else
                        it->second += " and " + why;
                }
            }
            for (auto& [key, why] : missing)
                Report(Severity::Error, ids, 0,
                       "provider \"" + name + "\" is on with " + why + " but has no \"" + key +
                           "\", so it never loads one");
        }
    }

    std::string mShareUrlDefault;
    std::map<std::string, std::string> mTexts;
    // True for names whose value was not a text; Text cannot show this, as it returns an empty
    // string for them.
    std::map<std::string, bool> mNotText;
    // The names as they were given; the maps sort theirs, so the order of the reports comes from
    // here.
    std::vector<std::string> mOrder;
    ParamCheckResult mResult;
};

}  // namespace

int ParamCheckResult::Count(ParamDiagnostic::Severity severity) const {
    return static_cast<int>(std::count_if(diagnostics.begin(), diagnostics.end(),
                                          [&](auto& d) { return d.severity == severity; }));
}

// Each call gets a fresh Checker, so no findings carry over. AdConfig's hook is replaced while it
// runs, so no other code should read parameters during the call.
ParamCheckResult CheckParams(const ParamTexts& texts, const std::string& shareUrlDefault) {
    return Checker(texts, shareUrlDefault).Run();
}
