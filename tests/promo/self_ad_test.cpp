// The catalogue as the "own" provider reads it from a loopback promotion server: the cache of an
// earlier run, downloads, the "show" switch, the weighted picks and their filters, and the store
// link of a picked ad.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "engine/log.h"
#include "engine/random.h"
#include "support/promo_fixture.h"

namespace {
namespace fs = std::filesystem;

// Drives the self-promotion catalogue against a loopback server: a test places pictures on the
// server or in the local cache, hands ReadCatalogue a JSON text, then checks what Ads() and
// Board() hold. The files must be in place before ReadCatalogue, since reading is what looks for
// them. Icon and App find parsed entries again, so that a test can check their flags and paths.
// Repeated random picks are either seeded or checked for something that must hold on each draw.
// Files in the cache are recognised by a name of 32 lowercase hex digits, the length of an MD5
// digest.
bool IsCacheName(const std::string& name) {
    return name.size() == 32 && name.find_first_not_of("0123456789abcdef") == std::string::npos;
}

struct SelfAdTest : PromoTest {
    void ServeAll(const std::vector<std::string>& paths) {
        for (auto& p : paths) promo.Serve(p, "bytes of " + p);
    }
    // Finds an entry by its parsed file name, without priority and app id: "a.png,1,com.a" is
    // found as "a.png". Null means the catalogue kept no such entry, so assert on it first where
    // that is in question.
    std::shared_ptr<SelfAdIconData> Icon(const std::string& name) {
        for (auto& i : Ads().selfAdIconList)
            if (i->icon == name) return i;
        return nullptr;
    }
    // Hands back the catalogue's own pointer, so comparing it with a pick checks that both are the
    // same object, not merely equal contents.
    std::shared_ptr<SelfAdUnitData> App(const std::string& id) {
        for (auto& a : Ads().selfAdUnitList)
            if (a->id == id) return a;
        return nullptr;
    }
};

TEST_F(SelfAdTest, FilesFromAnEarlierRunAreLoadedAtOnceWithoutDownloadOrEvent) {
    Cache("icon/a.png");
    Cache("pic/p1.png");
    ReadCatalogue(R"({"show":"true","icon":["a.png,1,com.a"],"app":[)" +
                  CatalogueApp("com.a", 1, 10, R"(["p1.png"])") + "]}");
    ASSERT_NE(Icon("a.png"), nullptr);
    EXPECT_TRUE(Icon("a.png")->isLoaded);
    // The icon's address is now a local path, and the hash covers the full download address, not
    // just "a.png".
    EXPECT_EQ(Icon("a.png")->iconUrl, dataDir + "/" + engine::Md5Hex(promo.Url("icon/a.png")));
    EXPECT_TRUE(App("com.a")->assetsPortrait[0]->isLoaded);
    // Hit counts cannot be negative, so a sum of 0 proves that neither file was requested.
    EXPECT_EQ(
        promo.http.Hits("/remote_config/icon/a.png") + promo.http.Hits("/remote_config/pic/p1.png"),
        0);
    // Only icons that arrive by download raise the event; one found in the cache is ready without
    // it.
    EXPECT_EQ(iconEvents, 0);
    EXPECT_TRUE(Ads().inited());
    EXPECT_TRUE(Ads().IsShowAd());
}

TEST_F(SelfAdTest, DownloadsFillTheCacheUnderHashedNamesWhateverTheFileNames) {
    // Used directly as paths, these would climb out of the data folder, need a subfolder or hide
    // separators behind percent codes. The last one is the ordinary case.
    const std::vector<std::string> names = {"../../escape.png", "a/b.png", "%2F..%2Fx.png",
                                            "plain.png"};
    std::string icons;
    for (auto& n : names) {
        promo.Serve("icon/" + n, SamplePicture());
        // Builds the inside of a JSON array: every name is quoted, and a comma precedes all but
        // the first.
        icons += std::string(icons.empty() ? "" : ",") + "\"" + n + "\"";
    }
    promo.Serve("pic/p.png", SamplePicture());
    ReadCatalogue(R"({"show":"true","icon":[)" + icons + R"(],"app":[)" +
                  CatalogueApp("com.a", 1, 10, R"(["p.png"])") + "]}");
    int loaded = 0;
    for (auto& icon : Ads().selfAdIconList) {
        // Not every odd name has to arrive, so missing ones are passed over here; the two that
        // must are named after the loop.
        if (!icon->isLoaded) continue;
        ++loaded;
        EXPECT_TRUE(IsCacheName(fs::path(icon->iconUrl).filename().string()));
        // Catches a file stored under a subfolder: "a/b.png" must not end up in an "a" folder
        // below the data folder.
        EXPECT_EQ(fs::path(icon->iconUrl).parent_path(), fs::path(dataDir));
    }
    EXPECT_TRUE(Icon("plain.png")->isLoaded);
    EXPECT_TRUE(Icon("a/b.png")->isLoaded);
    EXPECT_EQ(iconEvents, loaded);  // one event per icon that arrived
    // Nothing in the data folder but the store, the log, the device folder and hashed files.
    for (auto& entry : fs::directory_iterator(dataDir)) {
        std::string name = entry.path().filename().string();
        // rfind with position 0 is a prefix test, so files that the store keeps beside itself
        // under a longer name pass as well.
        EXPECT_TRUE(IsCacheName(name) || name.rfind("prefs.sqlite3", 0) == 0 ||
                    name == "volley.log" || name == "device")
            << name;
    }
    EXPECT_TRUE(App("com.a")->IsLoaded());
}

TEST_F(SelfAdTest, AnEmptyFileNameDownloadsNothing) {
    // The bare base addresses answer, and an earlier build left one in the cache: neither counts.
    promo.Serve("icon/", "a listing");
    promo.Serve("pic/", "a listing");
    Cache("pic/");
    Cache("pic/p.png");
    promo.Serve("icon/a.png", SamplePicture());
    // Covers both ways to have no file name: an empty entry, and one with only a priority and app
    // id (",3,com.a"). The real name after them shows that reading goes on.
    ReadCatalogue(R"({"show":"true","icon":["",",3,com.a","a.png"],"app":[)" +
                  CatalogueApp("com.a", 1, 10, R"(["",",2","p.png"])") + "]}");
    // Nameless entries stay in the list unloaded, so the count is 3 and positions still match the
    // catalogue.
    ASSERT_EQ(Ads().selfAdIconList.size(), 3u);
    EXPECT_FALSE(Ads().selfAdIconList[0]->isLoaded);
    EXPECT_FALSE(Ads().selfAdIconList[1]->isLoaded);
    EXPECT_TRUE(Icon("a.png")->isLoaded);
    EXPECT_EQ(iconEvents, 1);
    const auto& pics = App("com.a")->assetsPortrait;
    ASSERT_EQ(pics.size(), 3u);
    EXPECT_FALSE(pics[0]->isLoaded);
    EXPECT_FALSE(pics[1]->isLoaded);
    EXPECT_TRUE(pics[2]->isLoaded);
    EXPECT_EQ(promo.http.Hits("/remote_config/icon/") + promo.http.Hits("/remote_config/pic/"), 0);
    // Never a candidate: the board's icon for com.a is none.
    EXPECT_EQ(Ads().GetRandomIcon("com.a", false), nullptr);
}

TEST_F(SelfAdTest, ShowOffDownloadsEverythingButOffersNeitherAdsNorTheBoard) {
    // Two ways to be off: "True" with a capital is not the accepted "true", and the key may be
    // absent altogether.
    for (const char* show : {R"("show":"True",)", ""}) {
        SCOPED_TRACE(show);
        Cache("icon/a.png");
        Cache("pic/p.png");
        ReadCatalogue("{" + std::string(show) + R"("icon":["a.png"],"app":[)" +
                      CatalogueApp("com.a", 1, 10, R"(["p.png"])") + "]}");
        EXPECT_FALSE(Ads().inited());
        EXPECT_FALSE(Ads().IsShowAd());
        EXPECT_FALSE(Board().inited());
        // The switch gates only IsShowAd and the board: picks still answer.
        EXPECT_TRUE(Ads().GetAvaiableAd("interstitial", false).has_value());
        // The second value of the switch is read in a run of its own.
        NextRun();
    }
}

TEST_F(SelfAdTest, ACatalogueThatStopsLeavesTheSelfAdsOffAndTheBoardUntold) {
    engine::LogCapture log;
    Cache("icon/a.png");
    // "oops" is no number, so reading stops at the second icon. The first was already added and
    // stays, which is why one icon remains although nothing counts as initialised.
    ReadCatalogue(R"({"show":"true","icon":["a.png","b.png,oops"],"app":[]})");
    EXPECT_EQ(Ads().selfAdIconList.size(), 1u);
    EXPECT_FALSE(Ads().inited());
    EXPECT_FALSE(Board().inited());
    EXPECT_TRUE(log.Contains("SelfAd catalogue reading stopped"));
}

TEST_F(SelfAdTest, NegativePrioritiesReadAsZeroWithOneWarning) {
    engine::LogCapture log;
    Cache("icon/a.png");
    Cache("icon/b.png");
    Cache("pic/p.png");
    // The three negatives are -5 on an icon, -1 on the app and -2 on its picture. They share one
    // warning that carries the total.
    ReadCatalogue(R"({"show":"true","icon":["a.png,-5","b.png,2"],"app":[)" +
                  CatalogueApp("com.a", -1, 10, R"(["p.png,-2"])") + "]}");
    EXPECT_EQ(log.Count("3 negative priorities read as 0"), 1);
    // The weights are 0 and 2, so b.png must win each draw and no seed is needed.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Ads().GetRandomIcon("", false)->icon, "b.png");
    // The only app weighs 0, which leaves nothing to draw from: the answer is null, not a fallback
    // to the first unit.
    EXPECT_EQ(Ads().GetRandomAdUnit(Ads().selfAdUnitList), nullptr);
}

TEST_F(SelfAdTest, PicksWeighByPriorityAndNeverPickWeightZero) {
    for (auto p : {"icon/one.png", "icon/three.png", "icon/zero.png", "pic/p.png"}) Cache(p);
    ReadCatalogue(R"({"show":"true","icon":["one.png","three.png,3","zero.png,0"],"app":[)" +
                  CatalogueApp("com.a", 1, 10, R"(["p.png"])") + "]}");
    // A fixed seed makes the shares below repeatable from run to run.
    engine::Random::Seed(11);
    std::map<std::string, int> picks;
    const int n = 4000;
    for (int i = 0; i < n; ++i) ++picks[Ads().GetRandomIcon("", false)->icon];
    EXPECT_EQ(picks["zero.png"], 0);
    // The weights 1, 3 and 0 add up to 4, giving 1/4 and 3/4. Over 4000 draws the standard
    // deviation is about 0.007, so a tolerance of 0.03 leaves ample room.
    EXPECT_NEAR(picks["one.png"] / double(n), 0.25, 0.03);  // no priority weighs 1
    EXPECT_NEAR(picks["three.png"] / double(n), 0.75, 0.03);
}

TEST_F(SelfAdTest, GetRandomIconFiltersByAppAndByWhetherItsAppCanBeShown) {
    // com.a can be shown; com.b's pictures are still missing; "free.png" stands for no app.
    for (auto p : {"icon/a.png", "icon/b.png", "icon/free.png", "pic/a1.png"}) Cache(p);
    // "gone.png" is neither cached nor served, so it never loads. Its weight of 9 would make it
    // dominate com.a's picks if unloaded icons were let through, yet it is in none of the expected
    // sets.
    ReadCatalogue(
        R"({"show":"true","icon":["a.png,1,com.a","b.png,1,com.b","free.png","gone.png,9,com.a"],"app":[)" +
        CatalogueApp("com.a", 1, 10, R"(["a1.png"])") + "," +
        CatalogueApp("com.b", 1, 10, R"(["b1.png"])") + "]}");
    engine::Random::Seed(3);
    std::map<std::tuple<std::string, bool>, std::set<std::string>> seen;
    // Collects all answers to each of the six questions. The eligible icons weigh the same, so 300
    // rounds make it practically impossible to miss one. A null answer adds nothing and leaves its
    // set empty.
    for (int i = 0; i < 300; ++i)
        for (auto& [appId, need] : std::vector<std::pair<std::string, bool>>{{"", true},
                                                                             {"", false},
                                                                             {"com.a", false},
                                                                             {"com.a", true},
                                                                             {"com.b", false},
                                                                             {"com.b", true}})
            if (auto icon = Ads().GetRandomIcon(appId, need))
                seen[{appId, need}].insert(icon->icon);
    using Set = std::set<std::string>;
    EXPECT_EQ((seen[{"", true}]),
              (Set{"a.png", "free.png"}));  // the gift icon's ask: b's app is not ready
    EXPECT_EQ((seen[{"", false}]), (Set{"a.png", "b.png", "free.png"}));
    EXPECT_EQ((seen[{"com.a", false}]),
              (Set{"a.png"}));  // never another app's icon, never one without id
    EXPECT_EQ((seen[{"com.b", false}]), (Set{"b.png"}));
    EXPECT_EQ((seen[{"com.a", true}]), (Set{"a.png"}));
    // com.b's icon itself is loaded, as the set without the requirement shows; the app's missing
    // picture rules it out.
    EXPECT_TRUE((seen[{"com.b", true}]).empty());
}

TEST_F(SelfAdTest, AppsStillDownloadingOrInstalledAreNeverPicked) {
    // Must come before the catalogue is read, as the entry's packageInstalled flag is expected
    // right afterwards.
    Installed({"com.c"});
    for (auto p : {"pic/a1.png", "pic/c1.png"}) Cache(p);
    // com.b's pictures do not exist on the server: it stays not loaded for the whole run.
    ReadCatalogue(R"({"show":"true","icon":[],"app":[)" +
                  CatalogueApp("com.a", 1, 10, R"(["a1.png"])") + "," +
                  CatalogueApp("com.b", 50, 10, R"(["b1.png","b2.png"])") + "," +
                  CatalogueApp("com.c", 50, 10, R"(["c1.png"])") + "]}");
    EXPECT_TRUE(App("com.c")->packageInstalled);
    EXPECT_EQ(SelfAd::GetAdUnitByBundleId("com.b", Ads().selfAdUnitList), nullptr);
    EXPECT_EQ(SelfAd::GetAdUnitByBundleId("com.c", Ads().selfAdUnitList), nullptr);
    EXPECT_EQ(SelfAd::GetAdUnitByBundleId("com.a", Ads().selfAdUnitList), App("com.a"));
    // Without the filters com.a would hold only 1 of 101 parts of the weight, so a hundred picks
    // in a row would not all fall on it by luck.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(SelfAd::GetRandomAdUnit(Ads().selfAdUnitList), App("com.a"));
    EXPECT_EQ(Ads().GetAvailableInstallAds().size(), 3u);  // the board still lists them all
}

TEST_F(SelfAdTest, TheStoreLinkIsTheAppUrlWithTheEncodedReferrer) {
    // The space in the name shows up as %20 in the link below, while assetName keeps it as
    // written.
    Cache("pic/shot 1.png");
    ReadCatalogue(R"({"show":"true","icon":[],"app":[)" +
                  CatalogueApp("com.a", 1, 10, R"(["shot 1.png"])") + "]}");
    std::optional<SelfAdUnit> ad = Ads().GetAvaiableAd("quit", true);
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->assetName, "shot 1.png");
    EXPECT_EQ(ad->texutre, dataDir + "/" + engine::Md5Hex(promo.Url("pic/shot 1.png")));
    // The "&" before "referrer" stays plain because it separates the link's own parameters. Inside
    // the referrer "=", "&" and "," are escaped, or the store would read utm_campaign as a
    // parameter of the link. The campaign is the picture's name, a comma and the place asked for.
    EXPECT_EQ(ad->url,
              "market://"
              "details?id=com.a&referrer=utm_source%3Dcom.torvane.volley%26utm_campaign%3Dshot%201."
              "png%2Cquit");
    // An icon's ad carries the icon's file name as the place.
    SelfAdIconData icon;
    // A hand-made icon is enough, with just a name and an app id. The comma in its name must be
    // escaped like the separator before it.
    icon.icon = "gift,icon.png";
    icon.id = "com.a";
    EXPECT_EQ(Ads().GetAvaiableAd(icon, true)->url,
              "market://"
              "details?id=com.a&referrer=utm_source%3Dcom.torvane.volley%26utm_campaign%3Dshot%201."
              "png%2Cgift%2Cicon.png");
}

}  // namespace
