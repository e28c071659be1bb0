// The demo online parameters and the sample catalogue that the play command serves: a slip in
// either (an entry with two "=", a picture that is not there) would fail quietly in the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "ads/ad_config.h"
#include "app/app_settings.h"
#include "engine/files.h"
#include "engine/json_record.h"

namespace {

namespace fs = std::filesystem;
const fs::path kAssets = VOLLEY_ASSET_DIR;

// Empty pieces in the middle are kept but a trailing separator adds none: "a;;b" gives three
// parts, "a;b;" gives two, and an empty text gives none.
std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, at);) parts.push_back(part);
    return parts;
}

// A file that can't be read gives null and a malformed one gives a discarded value, so the
// callers' is_object check catches both.
engine::Json ReadJson(const fs::path& path) {
    auto text = engine::files::ReadFile(path.string());
    return text ? engine::Json::parse(*text, nullptr, false) : engine::Json();
}

// Returns the first match. A missing key and an empty value both give "", so a caller that needs
// the key must check for that.
std::string Value(const OptionList& list, const std::string& key) {
    for (const auto& [k, v] : list)
        if (k == key) return v;
    return "";
}

TEST(DemoData, EveryDemoParameterParsesWhole) {
    engine::Json params = ReadJson(kAssets / "demo" / "online_params.json");
    ASSERT_TRUE(params.is_object());
    for (const char* name :
         {"ad_provider", "ad_opts", "full_opts_extra", "banner_opts", "full_opts", "video_opts",
          "own_opts", "ip_filter", "notification", "fb_share"})
        EXPECT_TRUE(params.contains(name)) << name;
    // Every parameter must be a JSON string, even one that holds only numbers, because its text is
    // handed to ParserParams.
    for (auto& [name, value] : params.items()) {
        ASSERT_TRUE(value.is_string()) << name;
        const std::string text = value;
        size_t entries = 0;
        // Counts the entries as written, skipping empty ones, to compare with what the parser
        // kept. For "a=1;b=2=3" this gives 2 while the parser keeps 1, so the slip shows up.
        for (const std::string& e : Split(text, ';')) entries += !e.empty();
        // An entry the grammar drops (no "=", or two) would switch its feature off unseen.
        EXPECT_EQ(AdConfig::ParserParams(text).size(), entries) << name << ": " << text;
    }

    // The set is compared exactly, so switching a provider on or off in the demo file means
    // changing this list too.
    std::set<std::string> on;
    for (const auto& [key, flag] : AdConfig::ParserParams(params["ad_provider"]))
        if (flag == "1") on.insert(key);
    EXPECT_EQ(on, (std::set<std::string>{"admob", "fb", "ironsrc", "u3d", "vg", "own"}));
    for (const auto& [key, flag] : AdConfig::ParserParams(params["ad_opts"]))
        EXPECT_EQ(flag, "1") << key;

    const std::string base(app::kPromoServerBase);
    OptionList own = AdConfig::ParserParams(params["own_opts"]);
    EXPECT_EQ(Value(own, "icon_url"), base + "/remote_config/icon/");
    EXPECT_EQ(Value(own, "pic_url"), base + "/remote_config/pic/");
    const std::string conf = Value(own, "conf");
    // Must hold before the path is cut below: "/remote_config/conf/" is 20 characters long, so
    // what follows base.size() + 20 is the file's name under promo/conf.
    ASSERT_EQ(conf.rfind(base + "/remote_config/conf/", 0), 0u) << conf;
    EXPECT_TRUE(fs::exists(kAssets / "promo" / "conf" / conf.substr(base.size() + 20))) << conf;
    OptionList filter = AdConfig::ParserParams(params["ip_filter"]);
    EXPECT_EQ(Value(filter, "exe"), "1");
    EXPECT_EQ(Value(filter, "check"), base + "/check");
}

// The demo paces its ads as a shipped game would, still shows each kind early, and the README
// says the same numbers the file holds.
TEST(DemoData, ThePacingIsAShippedGamesAndTheReadmeSaysIt) {
    engine::Json params = ReadJson(kAssets / "demo" / "online_params.json");
    OptionList pacing = AdConfig::ParserParams(params["full_opts_extra"]);
    // Both bounds are inclusive, and "why" is printed when a value falls outside them.
    struct Case {
        const char* key;
        int lowest, highest;
        const char* why;
    };
    const Case cases[] = {
        {"times", 2, 3, "an interstitial every few games, the first soon"},
        {"video_menu", 5, 30, "no video forced between screens often"},
        {"video_cap", 1, 10, "a handful of videos a launch"},
        {"delay", 0, 3, "an interstitial comes right after the game it follows"},
    };
    // The README is looked for beside the asset folder. A trailing slash on the asset path would
    // make parent_path return the folder itself.
    const auto readme = engine::files::ReadFile((kAssets.parent_path() / "README.md").string());
    ASSERT_TRUE(readme);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string value = Value(pacing, c.key);
        // Stops here on a missing key, since std::stoi throws on an empty string.
        ASSERT_FALSE(value.empty());
        EXPECT_GE(std::stoi(value), c.lowest) << c.why;
        EXPECT_LE(std::stoi(value), c.highest) << c.why;
        // The row must match to the space: a "times" of 2 needs "| `times` | 2 |" in the README,
        // so the file and the table have to be changed together.
        const std::string row = "| `" + std::string(c.key) + "` | " + value + " |";
        EXPECT_NE(readme->find(row), std::string::npos) << "the README's table says " << row;
    }
}

TEST(DemoData, TheSampleCatalogueNamesOnlyFilesItHasAndUsesEveryIconForm) {
    const fs::path promo = kAssets / "promo";
    engine::Json catalogue = ReadJson(promo / "conf" / "index.json");
    ASSERT_TRUE(catalogue.is_object());
    // The flag is the string "true", not a JSON boolean.
    EXPECT_EQ(catalogue["show"], "true");

    std::set<size_t> forms;
    std::set<std::string> iconApps;
    // An icon entry has one to three parts split by commas: a file, then a number above 0, then
    // the id of an app. The number of parts is its form, and the ids are kept for the check
    // against the apps below.
    for (const std::string entry : catalogue["icon"]) {
        std::vector<std::string> parts = Split(entry, ',');
        forms.insert(parts.size());
        EXPECT_TRUE(fs::is_regular_file(promo / "icon" / parts[0])) << entry;
        if (parts.size() > 1) {
            EXPECT_GT(std::stoi(parts[1]), 0) << entry;
        }
        if (parts.size() > 2) iconApps.insert(parts[2]);
    }
    // Each of the three forms has to appear at least once, and no other may.
    EXPECT_EQ(forms, (std::set<size_t>{1, 2, 3}));

    ASSERT_GE(catalogue["app"].size(), 6u);
    std::set<std::string> ids;
    for (const engine::Json& a : catalogue["app"]) {
        const std::string id = a["id"];
        SCOPED_TRACE(id);
        EXPECT_EQ(id.rfind("com.torvane.", 0), 0u);
        // insert reports false for an id already in the set, so a duplicate app fails here.
        EXPECT_TRUE(ids.insert(id).second);
        // The board shows an app with the icon that names it, and the game appends "&..." to its
        // link.
        EXPECT_TRUE(iconApps.count(id));
        // The link already has its "?", so parameters added with "&" still make a valid query.
        EXPECT_EQ(a["url"], "market://details?id=" + id);
        EXPECT_GT(a["priority"].get<int>(), 0);
        EXPECT_GT(a["reward"].get<int>(), 0);
        EXPECT_FALSE(a["title"].get<std::string>().empty());
        EXPECT_FALSE(a["desc"].get<std::string>().empty());
        ASSERT_GE(a["portrait_pic"].size(), 2u);
        // Only the part before the first comma is the picture's file name.
        for (const std::string entry : a["portrait_pic"])
            EXPECT_TRUE(fs::is_regular_file(promo / "pic" / Split(entry, ',')[0])) << entry;
    }
}

}  // namespace
