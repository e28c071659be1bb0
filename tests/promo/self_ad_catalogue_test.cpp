// Reading the promotion catalogue: entries, the "show" switch, and outside input that must stop
// the reading where it says, keeping what came before.
#include "promo/self_ad_catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "promo/text_limits.h"

namespace {

// Both base URLs are fixed here, so the expected addresses in the tests are these prefixes plus
// the file name.
SelfAdCatalogue Read(const std::string& text) {
    return ReadSelfAdCatalogue(text, "http://h/icon/", "http://h/pic/");
}

// Builds one complete app entry. The pictures and the priority are pasted in as raw JSON, so a
// test can pass a wrong type, such as a quoted "2", as well as a valid value.
std::string App(const std::string& id, const std::string& pics = R"(["p.png"])",
                const std::string& priority = "1") {
    return R"({"id":")" + id + R"(","url":"market://details?id=)" + id + R"(","priority":)" +
           priority + R"(,"title":"T","desc":"D","reward":20,"portrait_pic":)" + pics + "}";
}

// An entry is split at commas into file name, priority and app id, and anything after that is
// ignored. In "a.png, 3 ,com.x,more,parts" the spaces around the 3 are tolerated and the last two
// parts dropped.
TEST(SelfAdCatalogue, EntriesGiveFileNamePriorityAndApp) {
    struct Case {
        std::string entry, name;
        int priority;
        std::string id;
    };
    const Case cases[] = {
        {"a.png", "a.png", 1, ""},    // no priority: weighs 1
        {"a.png,0", "a.png", 0, ""},  // never picked
        {"a.png,7,com.x", "a.png", 7, "com.x"},
        {"a.png, 3 ,com.x,more,parts", "a.png", 3, "com.x"},
        {"a.png,-4", "a.png", 0, ""},  // negative: read as 0
    };
    for (const Case& c : cases) {
        SelfAdCatalogue cat = Read(R"({"icon":[")" + c.entry + R"("],"app":[]})");
        ASSERT_TRUE(cat.complete) << c.entry;
        ASSERT_EQ(cat.icons.size(), 1u);
        EXPECT_EQ(cat.icons[0]->icon, c.name) << c.entry;
        EXPECT_EQ(cat.icons[0]->iconUrl, "http://h/icon/" + c.name) << c.entry;
        EXPECT_EQ(cat.icons[0]->priority, c.priority) << c.entry;
        EXPECT_EQ(cat.icons[0]->id, c.id) << c.entry;
        EXPECT_FALSE(cat.icons[0]->isLoaded);
    }
    SelfAdCatalogue pics =
        Read(R"({"icon":[],"app":[)" + App("com.a", R"(["p.png","q.png,5,ignored"])", "-3") + "]}");
    ASSERT_EQ(pics.apps.size(), 1u);
    EXPECT_EQ(pics.apps[0]->priority, 0);
    // The app's -3 is read as 0 and counted, so the correction does not go unnoticed.
    EXPECT_EQ(pics.negativePriorities, 1);
    ASSERT_EQ(pics.apps[0]->assetsPortrait.size(), 2u);
    EXPECT_EQ(pics.apps[0]->assetsPortrait[1]->assetUrl, "http://h/pic/q.png");
    EXPECT_EQ(pics.apps[0]->assetsPortrait[1]->priority, 5);
    EXPECT_EQ(pics.apps[0]->reward, 20);
}

// A JSON boolean true, another capitalisation or a trailing space all leave the ads off. None of
// them is a reading error, so the catalogue still counts as complete.
TEST(SelfAdCatalogue, OnlyTheExactTextTrueSwitchesTheSelfAdsOn) {
    const std::pair<std::string, bool> cases[] = {
        {R"("show":"true",)", true}, {R"("show":"True",)", false},  {"", false},
        {R"("show":true,)", false},  {R"("show":"true ",)", false},
    };
    for (auto& [show, on] : cases) {
        SelfAdCatalogue cat = Read("{" + show + R"("icon":[],"app":[]})");
        EXPECT_TRUE(cat.complete) << show;
        EXPECT_EQ(cat.show, on) << show;
    }
}

// Icons are read before apps, so a bad icon leaves no apps at all, while a bad app keeps every
// icon and the apps ahead of it. Valid JSON whose top level is an array is reported as not JSON,
// just like broken text.
TEST(SelfAdCatalogue, ReadingStopsAtWhatCannotBeReadAndKeepsWhatCameBefore) {
    struct Case {
        const char* what;
        std::string text;
        // How many of each were read before the stop. An entry counts only when all of it could be
        // read: an app with one good and one bad picture is left out whole.
        size_t icons, apps;
        bool isJson;
    };
    const Case cases[] = {
        {"not JSON", "<html>502</html>", 0, 0, false},
        {"empty text", "", 0, 0, false},
        {"an array", R"([{"icon":[]}])", 0, 0, false},
        {"no icon array", R"({"show":"true","app":[]})", 0, 0, true},
        {"icon not an array", R"({"icon":"a.png","app":[]})", 0, 0, true},
        {"no app array", R"({"icon":["a.png","b.png"]})", 2, 0, true},
        {"an icon that is no text", R"({"icon":["a.png",5,"c.png"],"app":[]})", 1, 0, true},
        {"a priority that is no number", R"({"icon":["a.png","b.png,high"],"app":[]})", 1, 0, true},
        {"an empty priority", R"({"icon":["a.png,"],"app":[]})", 0, 0, true},
        {"a priority beyond int", R"({"icon":["a.png,99999999999"],"app":[]})", 0, 0, true},
        {"an app priority of the wrong type",
         R"({"icon":["a.png"],"app":[)" + App("com.a") + "," +
             App("com.b", R"(["p.png"])", R"("2")") + "]}",
         1, 1, true},
        {"an app priority beyond int",
         R"({"icon":[],"app":[)" + App("com.b", R"(["p.png"])", "1e40") + "]}", 0, 0, true},
        {"an app without portrait_pic",
         R"({"icon":[],"app":[)" + App("com.a") + R"(,{"id":"com.b"}]})", 0, 1, true},
        {"a bad picture entry",
         R"({"icon":[],"app":[)" + App("com.a") + "," + App("com.b", R"(["p.png","q.png,x"])") +
             "]}",
         0, 1, true},
        {"an app that is no object", R"({"icon":[],"app":[)" + App("com.a") + R"(,"com.b"]})", 0, 1,
         true},
    };
    for (const Case& c : cases) {
        SelfAdCatalogue cat = Read(c.text);
        EXPECT_FALSE(cat.complete) << c.what;
        EXPECT_EQ(cat.isJson, c.isJson) << c.what;
        EXPECT_EQ(cat.icons.size(), c.icons) << c.what;
        EXPECT_EQ(cat.apps.size(), c.apps) << c.what;
        EXPECT_FALSE(cat.stopReason.empty()) << c.what;
    }
}

// Unlike a value of the wrong type, a null does not stop the reading. A null text becomes empty
// and a null priority or reward becomes 0, whereas an icon entry that leaves its priority out
// weighs 1.
TEST(SelfAdCatalogue, ANullSkipsItsValueOrTheEntryThatCannotStandWithoutItAndReadingGoesOn) {
    struct Case {
        const char* what;
        std::string app;  // the app under test, followed by a plain app com.z
        size_t apps;      // read, com.z included
        std::string id, url, title, desc;
        int priority, reward;
        size_t pictures;
    };
    const std::string market = "market://details?id=com.a";
    const Case cases[] = {
        {"a null id", R"({"id":null,"url":")" + market + R"(","priority":2,"portrait_pic":["p"]})",
         2, "", market, "", "", 2, 0, 1},
        {"a null url", R"({"id":"com.a","url":null,"priority":2,"portrait_pic":["p"]})", 2, "com.a",
         "", "", "", 2, 0, 1},
        {"a null priority", R"({"id":"com.a","priority":null,"reward":5,"portrait_pic":["p"]})", 2,
         "com.a", "", "", "", 0, 5, 1},
        {"null texts and reward",
         R"({"id":"com.a","priority":1,"title":null,"desc":null,"reward":null,"portrait_pic":["p"]})",
         2, "com.a", "", "", "", 1, 0, 1},
        {"a null picture entry", R"({"id":"com.a","priority":1,"portrait_pic":[null,"p","q,2"]})",
         2, "com.a", "", "", "", 1, 0, 2},
        {"null landscape pictures",
         R"({"id":"com.a","priority":1,"title":"T","portrait_pic":["p"],"lanscape_pic":null})", 2,
         "com.a", "", "T", "", 1, 0, 1},
        // Without its pictures the app cannot stand: it is left out, the next app is read.
        {"null pictures", R"({"id":"com.a","priority":1,"portrait_pic":null})", 1, "com.z", "", "",
         "", 1, 20, 1},
        {"a null app", "null", 1, "com.z", "", "", "", 1, 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelfAdCatalogue cat = Read(R"({"show":"true","icon":[null,"a.png",null],"app":[)" + c.app +
                                   "," + App("com.z") + "]}");
        ASSERT_TRUE(cat.complete) << cat.stopReason;
        EXPECT_TRUE(cat.show);
        ASSERT_EQ(cat.icons.size(), 1u);
        EXPECT_EQ(cat.icons[0]->icon, "a.png");
        ASSERT_EQ(cat.apps.size(), c.apps);
        EXPECT_EQ(cat.apps.back()->id, "com.z");
        const SelfAdUnitData& app = *cat.apps.front();
        EXPECT_EQ(app.id, c.id);
        // When the app under test was left out, the first app is com.z, whose url and texts are
        // not listed in the case. Its priority of 1 and reward of 20 are, so those are compared
        // either way.
        if (c.apps == 2) {
            EXPECT_EQ(app.url, c.url);
            EXPECT_EQ(app.title, c.title);
            EXPECT_EQ(app.desc, c.desc);
        }
        EXPECT_EQ(app.priority, c.priority);
        EXPECT_EQ(app.reward, c.reward);
        EXPECT_EQ(app.assetsPortrait.size(), c.pictures);
        // A lower bound, because a case may hold several nulls of its own: the one with null
        // title, desc and reward reaches five.
        EXPECT_GE(cat.nullsSkipped, 3);  // the two icons and the app's own
    }
}

TEST(SelfAdCatalogue, TextsAreCutToTheirLimitsOnACharacterBoundary) {
    // "é" is two bytes: a cut by bytes could split it.
    auto repeat = [](const std::string& unit, size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) s += unit;
        return s;
    };
    // The description repeats a unit of two characters in three bytes, about 3 MB in all, so a
    // limit counted in bytes would give a different length from one counted in characters.
    const std::string longTitle = repeat("\u00e9", 1000), longDesc = repeat("d\u00e9", 1000000);
    const std::string longUrl = "market://details?id=com.a&x=" + repeat("u", 100000);
    const std::string longId = repeat("i", 5000);
    SelfAdCatalogue cat = Read(R"({"icon":["a.png,1,)" + longId + R"("],"app":[{"id":")" + longId +
                               R"(","url":")" + longUrl + R"(","title":")" + longTitle +
                               R"(","desc":")" + longDesc + R"(","portrait_pic":["p"]}]})");
    ASSERT_TRUE(cat.complete);
    const SelfAdUnitData& app = *cat.apps[0];
    EXPECT_EQ(app.title, repeat("\xc3\xa9", promo::kMaxTitleChars));
    // Each unit is two characters, so half the limit in units fills it exactly.
    EXPECT_EQ(app.desc, repeat("d\xc3\xa9", promo::kMaxDescChars / 2));
    EXPECT_EQ(app.url, longUrl.substr(0, promo::kMaxUrlChars));
    EXPECT_EQ(app.id, longId.substr(0, promo::kMaxIdChars));
    // Both ids must be cut by the same rule, or an icon with an overlong id would no longer match
    // its app.
    EXPECT_EQ(cat.icons[0]->id, app.id);  // the icon still stands for its app
}

// The limit counts characters, not bytes. In the last case the first four stray bytes pass as one
// character and the fifth as the second, so a limit of 2 is used up before "ab".
TEST(SelfAdCatalogue, ACutNeverSplitsACharacter) {
    struct Case {
        std::string text;
        size_t max;
        std::string cut;
    };
    const Case cases[] = {
        {"abc", 5, "abc"},
        {"abc", 2, "ab"},
        {"abc", 0, ""},
        {"a\xc3\xa9z", 2, "a\xc3\xa9"},  // two-byte character kept whole
        {"\xe2\x82\xac\xf0\x9f\x8e\xb2x", 2, "\xe2\x82\xac\xf0\x9f\x8e\xb2"},  // 3 and 4 bytes
        {"\xa9\xa9\xa9\xa9\xa9"
         "ab",
         2, "\xa9\xa9\xa9\xa9\xa9"},  // stray bytes: at most four a character
    };
    for (const Case& c : cases) EXPECT_EQ(promo::CutToChars(c.text, c.max), c.cut) << c.text;
}

// Names are neither cleaned nor decoded, and an empty one still makes an entry whose URL is just
// the base.
TEST(SelfAdCatalogue, FileNamesAreOnlyEverAppendedToTheirBaseUrl) {
    // The cache names files by the MD5 of the URL, so no name can steer where a file goes.
    SelfAdCatalogue cat =
        Read(R"({"icon":["../../etc/passwd","a/b.png","%2F..%2Fx.png",""],"app":[]})");
    ASSERT_TRUE(cat.complete);
    ASSERT_EQ(cat.icons.size(), 4u);
    EXPECT_EQ(cat.icons[0]->iconUrl, "http://h/icon/../../etc/passwd");
    EXPECT_EQ(cat.icons[1]->iconUrl, "http://h/icon/a/b.png");
    EXPECT_EQ(cat.icons[2]->iconUrl, "http://h/icon/%2F..%2Fx.png");
    EXPECT_EQ(cat.icons[3]->iconUrl, "http://h/icon/");
}

TEST(SelfAdCatalogue, TenThousandAppsAreReadWhole) {
    std::string text = R"({"show":"true","icon":[],"app":[)";
    // The comma goes before every app but the first. The ids run from com.a0 to com.a9999, so the
    // last id shows that the order was kept to the end.
    for (int i = 0; i < 10000; ++i) text += (i ? "," : "") + App("com.a" + std::to_string(i));
    text += "]}";
    SelfAdCatalogue cat = Read(text);
    EXPECT_TRUE(cat.complete);
    ASSERT_EQ(cat.apps.size(), 10000u);
    EXPECT_EQ(cat.apps.back()->id, "com.a9999");
}

// The first text is never closed, so it is broken JSON at any depth. The second is balanced and
// correct by the grammar, so its depth alone must get it refused, and no icons may be left from
// it.
TEST(SelfAdCatalogue, DeeplyNestedTextIsRefusedWithoutCrashing) {
    std::string deep(100000, '[');
    EXPECT_FALSE(Read(deep).isJson);
    std::string nested =
        R"({"icon":[)" + std::string(50000, '[') + std::string(50000, ']') + R"(],"app":[]})";
    SelfAdCatalogue cat = Read(nested);
    EXPECT_FALSE(cat.isJson);
    EXPECT_TRUE(cat.icons.empty());
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(Read(R"({"icon":[")" + std::string(5000, '[') + R"("],"app":[]})").complete);
}

}  // namespace
