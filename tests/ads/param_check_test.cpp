// The parameter checker: it reads texts with the game's own grammar and switches, so each case
// below is a slip a person makes in the parameter file, and the diagnostic it must draw.
#include "ads/param_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ads/ad_config.h"
#include "engine/files.h"
#include "engine/json_record.h"

namespace {

using Severity = ParamDiagnostic::Severity;
// Runs CheckParams over parameter texts and compares its diagnostics and the values it reports
// with fixed expectations. Most of the slip cases start from the demo parameter file and change
// one parameter in it, so a diagnostic can be put down to that change. The value test passes its
// own short list instead, and the last test looks at the grammar in AdConfig that supplies the
// entries and their positions.
constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;

// An unreadable file gives an empty list. The file must hold one JSON object with text values,
// since the conversion to a string throws on any other type.
ParamTexts DemoTexts() {
    auto text = engine::files::ReadFile(
        (std::filesystem::path(VOLLEY_ASSET_DIR) / "demo" / "online_params.json").string());
    ParamTexts texts;
    if (!text) return texts;
    const engine::Json params = engine::Json::parse(*text);
    for (auto it = params.begin(); it != params.end(); ++it)
        texts.emplace_back(it.key(), it.value().get<std::string>());
    return texts;
}

// The demo texts with some replaced or added; a missing text stands for a value that is no
// string.
ParamTexts DemoWith(const ParamTexts& changes) {
    ParamTexts texts = DemoTexts();
    for (auto& [name, text] : changes) {
        // The init capture gives the lambda an ordinary reference to the name, because a
        // structured binding cannot be captured directly before C++20.
        auto it =
            std::find_if(texts.begin(), texts.end(), [&n = name](auto& t) { return t.first == n; });
        if (it != texts.end())
            it->second = text;
        else
            texts.emplace_back(name, text);
    }
    return texts;
}

struct Expected {
    Severity severity;
    std::string parameter;
    // Positions count from 1, and 0 means the parameter as a whole. In "admob_f=20;fb_f15" the
    // first piece and its semicolon take 11 characters, so the bad piece is at 12. A bad value is
    // marked where the value starts: in "times=2;video_cap=5x" that is 19, not the 9 of its key.
    size_t at;
    std::string says;  // a part of the message
};

struct Case {
    const char* what;
    ParamTexts changes;
    std::vector<Expected> expected;
};

TEST(ParamCheck, EachSlipDrawsItsDiagnosticAndNothingElse) {
    // The order of the expected diagnostics counts, and it is not the order of position: the last
    // row wants 9 before 1. Weights quoted in the messages, such as 15 and 40 for ironsrc, come
    // from the demo file, so changing them there means changing them here. One slip may draw two
    // lines when it has a consequence: the blank before fb makes the key unknown and also leaves
    // admob alone, with no video weight.
    const Case cases[] = {
        {"the demo file", {}, {}},
        {"a piece without \"=\"",
         {{"full_opts", "admob_f=20;fb_f15;own_f=30"}},
         {{E, "full_opts", 12, "piece \"fb_f15\" has no \"=\""}}},
        {"a flag that is not 1 or 0",
         {{"ad_opts", "banner_on=1;full_on=1;video_on=1;rewardedvideo_on=yes"}},
         {{E, "ad_opts", 51, "\"rewardedvideo_on\" = \"yes\" is not a flag"}}},
        {"a number that does not parse, and its fallback of 100 videos",
         {{"full_opts_extra", "times=2;video_cap=5x"}},
         {{E, "full_opts_extra", 19, "\"video_cap\" = \"5x\" is not a whole number"}}},
        {"an unknown parameter",
         {{"vide_opts", "ironsrc_v=40"}},
         {{E, "vide_opts", 0, "did you mean \"video_opts\""}}},
        {"an unknown entry, which leaves the cap at 0",
         {{"full_opts_extra", "times=2;vidoe_cap=5"}},
         {{E, "full_opts_extra", 9, "unknown entry \"vidoe_cap\"; did you mean \"video_cap\""},
          {W, "full_opts_extra", 0, "video_cap is 0 with videos on"}}},
        {"a key with a blank before it, which leaves no provider with videos",
         {{"ad_provider", "admob=1; fb=1"}},
         {{E, "ad_provider", 9, "unknown entry \" fb\"; did you mean \"fb\""},
          {E, "video_opts", 0, "video weights of the switched-on providers sum to 0"}}},
        {"weights that sum to zero, a negative one taking no share",
         {{"video_opts", "ironsrc_v=0;u3d2_v=-5"}},
         {{E, "video_opts", 0, "video weights of the switched-on providers sum to 0"}}},
        {"a weighted provider without the ids it loads with",
         {{"u3d2_ids", "app_key=demo-u3d-game"}},
         {{E, "u3d2_ids", 0, "interstitial weight 10 but has no \"u3d2_f\""},
          {E, "u3d2_ids", 0, "video weight 30 but has no \"u3d2_v\""}}},
        {"a missing app key, wanted by two kinds, in one line",
         {{"ironsrc_ids", ""}},
         {{E, "ironsrc_ids", 0,
           "interstitial weight 15 and video weight 40 but has no \"app_key\""}}},
        {"a check URL with a query part",
         {{"ip_filter", "exe=1;check=http://127.0.0.1:8787/check?"}},
         {{E, "ip_filter", 13, "has a query part"}}},
        {"a check URL with a query the grammar drops, which leaves no check at all",
         {{"ip_filter", "exe=1;check=http://h/check?from=volley"}},
         {{E, "ip_filter", 7, "(a URL with a query part cannot be a value)"},
          {W, "ip_filter", 0, "no ad ever starts"}}},
        {"a bad hour in the reminders",
         {{"notification", "exe=1;timespan=24,soon"}},
         {{E, "notification", 16, "\"soon\" is not a number of hours"}}},
        {"a value that is no text",
         {{"app_opts", std::nullopt}},
         {{E, "app_opts", 0, "not a text"}}},
        {"legal but likely wrong: every game, and one video",
         {{"full_opts_extra", "times=1;video_cap=0"}},
         {{W, "full_opts_extra", 9, "video_cap is 0 with videos on"},
          {W, "full_opts_extra", 1, "an interstitial after every game"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParamCheckResult result = CheckParams(DemoWith(c.changes), "https://share");
        std::string all;
        // All messages are joined so that a wrong count prints what was really drawn.
        for (const ParamDiagnostic& d : result.diagnostics) all += d.message + "\n";
        // This has to stop the case, because the loop below indexes the diagnostics by the
        // expected count.
        ASSERT_EQ(result.diagnostics.size(), c.expected.size()) << all;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const ParamDiagnostic& d = result.diagnostics[i];
            EXPECT_EQ(d.severity, c.expected[i].severity) << d.message;
            EXPECT_EQ(d.parameter, c.expected[i].parameter) << d.message;
            EXPECT_EQ(d.at, c.expected[i].at) << d.message;
            // Only a fragment is compared, so the wording around it can change freely.
            EXPECT_NE(d.message.find(c.expected[i].says), std::string::npos) << d.message;
        }
    }
}

// The values are the game's own reading: fallbacks, first and last entries, and defaults.
TEST(ParamCheck, ValuesAreWhatTheGameTakes) {
    // Repeated entries do not follow one rule: the last banner_on and admob_f win, giving off and
    // 9, but the first rate_pop wins, giving 3. Blanks around a number are allowed, so " 4 " reads
    // as 4. The hours 12,48 stand before exe=1 and are not taken, so the standard schedule is
    // reported.
    ParamCheckResult result = CheckParams({{"ad_provider", "admob=1;u3d=1;vg=0"},
                                           {"ad_opts", "banner_on=1;banner_on=0;full_on=1"},
                                           {"full_opts_extra", "times=abc;video_cap= 4 "},
                                           {"full_opts", "admob_f=7;admob_f=9"},
                                           {"app_opts", "rate_pop=3;rate_pop=5"},
                                           {"notification", "timespan=12,48;exe=1"}},
                                          "https://share");
    // An empty entry name asks for the value of the parameter as a whole. The suffix tells a value
    // nobody set from one that was read.
    auto value = [&](const std::string& parameter, const std::string& entry) {
        for (const ParamValue& v : result.values)
            if (v.parameter == parameter && v.entry == entry)
                return v.value + (v.isDefault ? " (default)" : "");
        return std::string("missing");
    };
    EXPECT_EQ(value("ad_provider", ""), "admob, u3d");
    EXPECT_EQ(value("ad_opts", "banner_on"), "off");
    EXPECT_EQ(value("ad_opts", "video_on"), "off (default)");
    // An unreadable number takes the fallback 3 but is not marked as a default, because the entry
    // is there.
    EXPECT_EQ(value("full_opts_extra", "times"), "3");
    EXPECT_EQ(value("full_opts_extra", "video_cap"), "4");
    EXPECT_EQ(value("full_opts_extra", "delay"), "0 (default)");
    EXPECT_EQ(value("full_opts", "admob_f"), "9");
    EXPECT_EQ(value("full_opts", "u3d2_f"), "0 (default)");
    EXPECT_EQ(value("full_opts", "vg5_f"), "missing");  // vg is off: never read
    EXPECT_EQ(value("app_opts", "rate_pop"), "3");
    EXPECT_EQ(value("notification", "timespan"), "24, 72, 120 hours");
    EXPECT_EQ(value("fb_share", "url"), "https://share (default)");
}

TEST(ParamCheck, GrammarTellsWhereEntriesStandAndWhatItDrops) {
    ParsedParams parsed = AdConfig::ParseWithPositions("a=1;;b=c=d;e;f=");
    // A piece is kept only with exactly one equals sign. The empty piece between the two
    // semicolons is neither an option nor reported as dropped.
    EXPECT_EQ(parsed.options, (OptionList{{"a", "1"}, {"f", ""}}));
    EXPECT_EQ(parsed.options, AdConfig::ParserParams("a=1;;b=c=d;e;f="));
    // The grammar counts from 0, unlike the diagnostics, which count from 1: f stands after 13
    // characters and has offset 13. Offsets run parallel to the options, one for each kept pair.
    EXPECT_EQ(parsed.offsets, (std::vector<size_t>{0, 13}));
    ASSERT_EQ(parsed.dropped.size(), 2u);
    EXPECT_EQ(parsed.dropped[0].at, 5u);
    EXPECT_EQ(parsed.dropped[0].piece, "b=c=d");
    EXPECT_EQ(parsed.dropped[0].equals, 2);
    EXPECT_EQ(parsed.dropped[1].at, 11u);
    EXPECT_EQ(parsed.dropped[1].equals, 0);
}

}  // namespace
