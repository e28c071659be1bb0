// The install-reward board across runs: the merge with each run's catalogue, the three states,
// and a saved value that is partly damaged.
#include <gtest/gtest.h>

#include "core/game_save_data.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "promo/text_limits.h"
#include "support/promo_fixture.h"

namespace {

struct BoardTest : PromoTest {
    std::string Catalogue(const std::vector<std::string>& apps) {
        std::string text = R"({"show":"true","icon":["a.png,1,com.a","c.png,1,com.c"],"app":[)";
        for (size_t i = 0; i < apps.size(); ++i) text += (i ? "," : "") + apps[i];
        return text + "]}";
    }
    std::vector<std::string> Listed() {
        std::vector<std::string> ids;
        for (auto& r : Board().GetAdRewardList()) ids.push_back(r->appId);
        return ids;
    }
    std::shared_ptr<AdRewardSave> Record(const std::string& id) {
        for (auto& r : *Board().adRewardSave)
            if (r->appId == id) return r;
        return nullptr;
    }
    /// The board as saved, read back the way the next run reads it.
    std::vector<AdRewardSave> Saved() {
        return ReadAdRewardSaveList(engine::Prefs()->GetString("AdRewardSave").value_or(""))
            .value_or(std::vector<AdRewardSave>{});
    }
};

using Ids = std::vector<std::string>;

TEST_F(BoardTest, MergesEachRunsCatalogueAndKeepsTheThreeStatesAcrossRestarts) {
    Installed({"com.b"});
    promo.Serve("icon/a.png", SamplePicture());
    promo.Serve("pic/p.png", SamplePicture());
    const std::string a = CatalogueApp("com.a", 1, 10, R"(["p.png"])", "A");
    const std::string b = CatalogueApp("com.b", 1, 20, R"(["p.png"])", "B");
    const std::string c = CatalogueApp("com.c", 1, 30, R"(["p.png"])", "C");

    // First run: the catalogue's apps in catalogue order; nothing is offered before the merge.
    promo.Serve("conf/c.json", Catalogue({a, b, c}));
    Ads().Init(promo.Url("conf/c.json"), promo.Url("icon/"), promo.Url("pic/"));
    EXPECT_TRUE(Board().GetAdRewardList().empty());
    Settle();
    ASSERT_TRUE(Board().inited());
    EXPECT_EQ(Listed(), (Ids{"com.a", "com.b", "com.c"}));
    EXPECT_EQ(Record("com.a")->state, AdRewardSave::APP_STATE_NOT_INTALL);
    EXPECT_EQ(Record("com.b")->state, AdRewardSave::APP_STATE_INSTALLED);
    EXPECT_EQ(Record("com.a")->url,
              "market://details?id=com.a&utm_source=com.torvane.volley&utm_campaign=more");
    EXPECT_EQ(Record("com.a")->icon, dataDir + "/" + engine::Md5Hex(promo.Url("icon/a.png")));
    EXPECT_EQ(Record("com.c")->icon, "");  // no icon file: the row shows its built-in picture
    EXPECT_EQ(Record("com.a")->version, "1.0");
    Board().SetRewardGot("com.b");
    EXPECT_EQ(Listed(), (Ids{"com.a", "com.c"}));

    // Second run: two new apps D then E stand first (E before D); A's raised reward is not taken;
    // A, installed while the game was away, is now collectable; B stays collected.
    Installed({"com.a", "com.b"});
    NextRun();
    EXPECT_EQ(Board().adRewardSave->front()->appId, "com.a");
    EXPECT_EQ(Record("com.a")->state,
              AdRewardSave::APP_STATE_INSTALLED);  // on the board's creation
    promo.Serve("icon/c.png", SamplePicture());
    ReadCatalogue(Catalogue({CatalogueApp("com.a", 1, 99, R"(["p.png"])", "A new"), b, c,
                             CatalogueApp("com.d", 1, 40, R"(["p.png"])"),
                             CatalogueApp("com.e", 1, 50, R"(["p.png"])")}));
    EXPECT_EQ(Listed(), (Ids{"com.e", "com.d", "com.a", "com.c"}));
    EXPECT_EQ(Record("com.a")->reward, 10);
    EXPECT_EQ(Record("com.a")->title, "A");
    EXPECT_EQ(Record("com.b")->state, AdRewardSave::APP_STATE_REWARED);
    EXPECT_EQ(Record("com.c")->icon,
              dataDir + "/" + engine::Md5Hex(promo.Url("icon/c.png")));  // filled in now

    // Third run: A uninstalled stays collectable, B reinstalled stays collected; C installed in
    // the background turns collectable on the next re-check.
    Installed({"com.b"});
    NextRun();
    ReadCatalogue(Catalogue({a, b, c}));
    EXPECT_EQ(Record("com.a")->state, AdRewardSave::APP_STATE_INSTALLED);
    EXPECT_EQ(Listed(), (Ids{"com.e", "com.d", "com.a", "com.c"}));
    std::filesystem::create_directories(dataDir + "/device");
    std::ofstream(dataDir + "/device/installed_packages.txt") << "com.b\ncom.c\n";
    Board().RefreshAllState();
    EXPECT_EQ(Record("com.c")->state, AdRewardSave::APP_STATE_INSTALLED);
    std::vector<AdRewardSave> saved = Saved();
    ASSERT_EQ(saved.size(), 5u);
    EXPECT_EQ(saved[4].appId, "com.c");
    EXPECT_EQ(saved[4].state, AdRewardSave::APP_STATE_INSTALLED);
}

TEST_F(BoardTest, ADamagedSavedRecordIsDroppedAndTheOthersKeepTheirStates) {
    engine::Prefs()->SetString("AdRewardSave", R"([
        {"appId":"com.a","state":3,"version":"1.0","title":"A","desc":"","url":"u","icon":"","reward":10},
        {"appId":"com.b","state":"two","version":"1.0","title":"B","desc":"","url":"u","icon":"","reward":20},
        5,
        {"appId":"com.c","state":2,"version":"1.0","title":"C","desc":"","url":"u","icon":"","reward":30},
        {"appId":"com.x","state":9,"version":"1.0","title":"X","desc":"","url":"u","icon":"","reward":1000}])");
    engine::LogCapture log;
    Board();
    EXPECT_EQ(log.Count("AdRewardBoard load data exp: "), 3);
    EXPECT_TRUE(log.Contains("AdRewardBoard load data exp: [1]: state: type must be integer"));
    EXPECT_TRUE(log.Contains("AdRewardBoard load data exp: [2]: type must be object"));
    EXPECT_TRUE(log.Contains("AdRewardBoard load data exp: [4]: state 9 is not a board state"));
    ASSERT_EQ(Saved().size(), 2u);  // the mended list replaces the damaged one
    ReadCatalogue(Catalogue({CatalogueApp("com.a", 1, 10, "[]"), CatalogueApp("com.b", 1, 20, "[]"),
                             CatalogueApp("com.c", 1, 30, "[]")}));
    // A stays collected and is not offered again; only the unreadable B starts over.
    EXPECT_EQ(Listed(), (Ids{"com.b", "com.c"}));
    EXPECT_EQ(Record("com.a")->state, AdRewardSave::APP_STATE_REWARED);
    EXPECT_EQ(Record("com.c")->state, AdRewardSave::APP_STATE_INSTALLED);
}

TEST_F(BoardTest, AValueThatIsNoListAtAllStartsTheBoardAgain) {
    for (const char* text :
         {R"([{"appId":"com.a","state":3)", R"({"appId":"com.a"})",
          "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
          "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]"}) {
        SCOPED_TRACE(text);
        engine::Prefs()->SetString("AdRewardSave", text);
        engine::LogCapture log;
        Board();
        EXPECT_TRUE(log.Contains("AdRewardBoard load data exp: "));
        EXPECT_FALSE(Board().adRewardSave.has_value());
        ReadCatalogue(Catalogue({CatalogueApp("com.a", 1, 10, "[]")}));
        EXPECT_EQ(Listed(), (Ids{"com.a"}));
        NextRun();
    }
}

TEST_F(BoardTest, ABurstOfIconArrivalsIsWrittenOnceAtTheEndOfTheFrame) {
    const int n = 12;
    std::string saved = "[";
    for (int i = 0; i < n; ++i)
        saved +=
            std::string(i ? "," : "") + R"({"appId":"com.)" + std::to_string(i) +
            R"(","state":1,"version":"1.0","title":"","desc":"","url":"u","icon":"","reward":1})";
    engine::Prefs()->SetString("AdRewardSave", saved + "]");
    Board();
    const std::string before = Stored("AdRewardSave");
    for (int i = 0; i < n; ++i) {
        SelfAdIconData icon;
        icon.id = "com." + std::to_string(i);
        icon.iconUrl = "/cache/" + std::to_string(i);
        engine::EventBus::Get().Broadcast(SelfAdIconData::AD_ICON_DOWNLOAD_COMPLETED, icon);
        ASSERT_EQ(Stored("AdRewardSave"), before) << "written again for icon " << i;
    }
    Frames(1);
    std::vector<AdRewardSave> after = Saved();
    ASSERT_EQ(after.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) EXPECT_EQ(after[i].icon, "/cache/" + std::to_string(i));
    // Sent to the background before the frame ends: written then, as the app may not come back.
    SelfAdIconData late;
    late.id = "com.0";
    late.iconUrl = "/cache/late";
    engine::EventBus::Get().Broadcast(SelfAdIconData::AD_ICON_DOWNLOAD_COMPLETED, late);
    Board().OnApplicationPause(true);
    EXPECT_EQ(Saved()[0].icon, "/cache/late");
}

TEST_F(BoardTest, CatalogueTextsAreKeptOnlyUpToTheirLimits) {
    // Two apps with far more description than a board record keeps, as a broken server might
    // send, yet within what the download of a catalogue takes.
    const std::string huge(300 * 1024, 'd');
    auto app = [&](const std::string& id) {
        std::string a = CatalogueApp(id, 1, 10, "[]", std::string(5000, 't'));
        return a.replace(a.find("Desc of "), 8, huge);
    };
    ReadCatalogue(Catalogue({app("com.a"), app("com.b")}));
    ASSERT_EQ(Listed(), (Ids{"com.a", "com.b"}));
    EXPECT_EQ(Record("com.a")->title.size(), promo::kMaxTitleChars);
    EXPECT_EQ(Record("com.a")->desc.size(), promo::kMaxDescChars);
    EXPECT_LT(Stored("AdRewardSave").size(), 4096u);

    // A board saved whole by an older build is cut as it is read, and stays so once saved.
    const std::string old = R"([{"appId":"com.a","state":3,"version":"1.0","title":")" +
                            std::string(5000, 't') + R"(","desc":")" + huge +
                            R"(","url":"market://details?id=com.a&)" + std::string(100000, 'u') +
                            R"(","icon":"","reward":10}])";
    engine::Prefs()->SetString("AdRewardSave", old);
    NextRun();
    Board();
    ASSERT_EQ(Board().adRewardSave->size(), 1u);
    EXPECT_EQ(Board().adRewardSave->front()->state, AdRewardSave::APP_STATE_REWARED);
    EXPECT_EQ(Board().adRewardSave->front()->url.size(), promo::kMaxBoardUrlChars);
    EXPECT_LT(Stored("AdRewardSave").size(), 4096u);
}

TEST_F(BoardTest, CollectingAnAppNotOnTheBoardChangesNothingButSaves) {
    ReadCatalogue(Catalogue({CatalogueApp("com.a", 1, 10, "[]")}));
    engine::Prefs()->SetString("AdRewardSave", "[]");
    Board().SetRewardGot("com.zzz");
    ASSERT_EQ(Saved().size(), 1u);
    EXPECT_EQ(Saved()[0].state, AdRewardSave::APP_STATE_NOT_INTALL);
}

}  // namespace
