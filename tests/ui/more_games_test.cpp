// The cross-promotion on the real main scene: the "own" provider starts from the online
// parameters, reads a loopback server's catalogue, and the gift icons, the more-games board, the
// self-ad interstitial and the quit dialog take it from there.
#include <filesystem>
#include <fstream>

#include "ads/ad_sdk.h"
#include "core/data_user.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/http_client.h"
#include "engine/input.h"
#include "engine/log.h"
#include "promo/ad_reward_board.h"
#include "promo/asset_downloader.h"
#include "promo/self_ad.h"
#include "promo/self_ad_interstitial.h"
#include "promo/self_ad_quit_dialog.h"
#include "support/loopback_server.h"
#include "support/main_scene_fixture.h"
#include "support/promo_fixture.h"
#include "ui/ui_dialogs.h"
#include "ui/ui_gift_icon.h"
#include "ui/ui_more.h"
#include "ui/ui_more_list_item.h"

namespace {

// A banner network that always has a banner, so the board's hiding and showing can be seen.
struct AlwaysBanner : AdBase {
    int shows = 0, hides = 0;
    std::string ToString() override { return "always"; }
    bool IsBannerLoaded() override { return true; }
    void ShowBanner() override { ++shows; }
    void HideBanner() override { ++hides; }
};

struct MoreGamesTest : MainSceneTest {
    PromoServer promo;

    void SetUp() override {
        MainSceneTest::SetUp();
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        engine::InstallHttp(
            engine::CreateHttpClient({.connectTimeoutSeconds = 0.5, .timeoutSeconds = 0.5}));
        std::filesystem::create_directories(dataDir + "/device");
        std::ofstream(dataDir + "/device/online_params.json")
            << R"({"ad_provider":"own=1","ad_opts":"banner_on=1;full_on=1","ip_filter":"exe=1;check=)" +
                   promo.Base() + R"(/check","own_opts":"conf=)" + promo.Url("conf/c.json") +
                   ";icon_url=" + promo.Url("icon/") + ";pic_url=" + promo.Url("pic/") + R"("})";
        const std::string png = SamplePicture();
        for (const char* p : {"icon/a.png", "icon/b.png", "icon/free.png", "pic/a.png", "pic/b.png",
                              "pic/c.png", "pic/d.png", "pic/e.png", "pic/f.png", "pic/g.png"})
            promo.Serve(p, png);
    }
    void TearDown() override {
        engine::InstallHttp(nullptr);
        promo.http.Stop();
        MainSceneTest::TearDown();
    }
    /// Serves a catalogue of `apps` apps (rewards 10, 20, ...), loads the main scene and plays
    /// until the board may be shown.
    void Ready(int apps = 3, bool show = true) {
        std::string text = std::string(R"({"show":")") + (show ? "true" : "false") +
                           R"(","icon":["a.png,1,com.app0","b.png,1,com.app1","free.png"],"app":[)";
        for (int i = 0; i < apps; ++i)
            text +=
                (i ? "," : "") + CatalogueApp("com.app" + std::to_string(i), 1, 10 * (i + 1),
                                              "[\"" + std::string(1, char('a' + i)) + ".png\"]");
        promo.Serve("conf/c.json", text + "]}");
        if (!UIControl::gUIControl) LoadMain();
        AssetDownloader* d = AssetDownloader::Instance();
        ASSERT_TRUE(FramesUntil([&] {
            return SelfAd::Instance()->readingDone() && AdSdk::Instance()->showSelfAd &&
                   !d->isRunning && d->taskList.empty();
        }));
        Seconds(0.5);  // the board's merge
    }
    engine::GameObject* Find(const std::string& path) { return Root().canvas->Find(path); }
    void Press(const std::string& path) {
        engine::GameObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        engine::Button* b = nullptr;
        for (engine::GameObject* up = o; up && !b; up = up->Parent())
            b = up->GetComponent<engine::Button>();
        ASSERT_NE(b, nullptr) << path;
        b->Press();
    }
    UIMore* More() { return Root().uiMore.Get(); }
    std::vector<std::string> OpenedLinks() {
        std::ifstream in(dataDir + "/device/opened_links.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    void Install(const std::string& package) {
        std::ofstream(dataDir + "/device/installed_packages.txt", std::ios::app) << package << "\n";
    }
    void PauseAndResume() {
        engine::Engine::SetAppPaused(true);
        Frames(1);
        engine::Engine::SetAppPaused(false);
        Frames(1);
    }
    AlwaysBanner& AddBanner() {
        auto ad = std::make_unique<AlwaysBanner>();
        ad->priorityBanner = 100;
        AlwaysBanner& ref = *ad;
        AdSdk::Instance()->adList.push_back(std::move(ad));
        AdSdk::Instance()->ShowBanner();
        return ref;
    }
};

TEST_F(MoreGamesTest, GiftIconsAppearOnceTheBoardIsReadyAndDoWhatTheirScreenSays) {
    LoadMain();
    Seconds(0.5);
    EXPECT_FALSE(Find("UIHome/Content/GiftIcon/Icon")->ActiveSelf());
    Ready();
    ASSERT_TRUE(Find("UIHome/Content/GiftIcon/Icon")->ActiveSelf());
    // Home: the more-games board.
    Press("UIHome/Content/GiftIcon/Icon");
    Seconds(0.5);
    ASSERT_NE(More(), nullptr);
    EXPECT_EQ(More()->gameObject()->Name(), "UIMore");
    EXPECT_EQ(More()->moreItemList.size(), 3u);
    More()->Close(true);
    Seconds(0.5);
    // Game: a self ad of the icon's app, and every click moves the icon on to a new app.
    StartRun();
    engine::GameObject* gameIcon = Find("UIGame/GiftIcon/Icon");
    ASSERT_TRUE(gameIcon->ActiveSelf());
    engine::LogCapture log;
    for (int i = 0; i < 2; ++i) {
        Press("UIGame/GiftIcon/Icon");
        auto* ad = Root().canvas->GetComponentInChildren<SelfAdInterstitial>();
        ASSERT_NE(ad, nullptr);
        EXPECT_EQ(ad->gameObject()->Name(), "UIAdsWindow");
        EXPECT_FALSE(ad->uiAdImage->gameObject()->ActiveSelf());  // hidden while its picture loads
        Seconds(0.5);
        EXPECT_TRUE(ad->uiAdImage->gameObject()->ActiveSelf());
        EXPECT_TRUE(ThePlayer().mPause);  // play stops under it
        EXPECT_TRUE(ad->uiAdImage->sprite.texture != nullptr);
        Press("UIAdsWindow/AdImage");  // opens the store and leaves the dialog open
        ASSERT_NE(Find("UIAdsWindow"), nullptr);
        Press("UIAdsWindow/BtnClose");
        Seconds(0.5);
        EXPECT_EQ(Find("UIAdsWindow"), nullptr);
        EXPECT_FALSE(ThePlayer().mPause);
    }
    EXPECT_EQ(log.Count("uiInterstitial == null create one!"), 2);  // a new dialog each time
    ASSERT_EQ(OpenedLinks().size(), 2u);
    EXPECT_NE(OpenedLinks()[0].find("&referrer=utm_source%3Dcom.torvane.volley%26utm_campaign%3D"),
              std::string::npos);
}

TEST_F(MoreGamesTest, TheInterstitialReportsOpenedAtOnceAndClosedAfterItsCloseAnimation) {
    Ready();
    AlwaysBanner& banner = AddBanner();
    StartRun();
    ASSERT_EQ(banner.shows, 1);
    Press("UIGame/GiftIcon/Icon");
    auto* ad = Root().canvas->GetComponentInChildren<SelfAdInterstitial>();
    ASSERT_NE(ad, nullptr);
    EXPECT_FALSE(ad->uiAdImage->gameObject()->ActiveSelf());
    EXPECT_EQ(banner.hides, 1);  // "interstitial_opened" came before the picture is up
    Seconds(0.5);
    Press("UIAdsWindow/BtnClose");
    Frames(3);
    EXPECT_EQ(banner.shows, 1);  // still closing
    Seconds(0.5);
    EXPECT_EQ(banner.shows, 2);  // "interstitial_closed" once the close animation is over
}

TEST_F(MoreGamesTest, RowsAreBuiltThreeAFrame) {
    Ready(7);
    Root().ShowMore();
    std::vector<size_t> counts;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        counts.push_back(More()->moreItemList.size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{3, 6, 7, 7}));
    // Rows are named after their app and keep the board's order.
    EXPECT_NE(Find("UIMore/List/Content/com.app0/BtnDownload"), nullptr);
    EXPECT_EQ(More()->moreItemList[6]->gameObject()->Name(), "com.app6");
}

TEST_F(MoreGamesTest, ARowKeepsItsPictureWhileTheSamePictureIsSetAgain) {
    Ready(2);
    Root().ShowMore();
    Seconds(0.5);
    UIMoreListItem* row = More()->moreItemList[0].Get();
    ASSERT_FALSE(row->mRewardsave->icon.empty());
    const auto shown = row->mImg->sprite.texture;
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown, row->mSprit.texture);  // the app's own icon, not the built-in one
    // Refreshes (a resume refreshes every row) neither blank the picture nor load it again.
    row->ShowState();
    EXPECT_EQ(row->mImg->sprite.texture, shown);
    PauseAndResume();
    EXPECT_EQ(row->mImg->sprite.texture, shown);
    Seconds(0.5);
    EXPECT_EQ(row->mImg->sprite.texture, shown);
    // Another path does change it.
    row->mRewardsave->icon.clear();
    row->ShowState();
    EXPECT_EQ(row->mImg->sprite.texture, row->mSprit.texture);
}

TEST_F(MoreGamesTest, ARewardRateOfZeroCountsAsOneAndTheCollectPaysOnce) {
    Ready(2);
    Install("com.app1");  // reward 20
    Root().ShowMore();
    More()->rewardRate = 0;
    Seconds(0.5);
    PauseAndResume();  // the board re-checks the installed apps
    UIMoreListItem* row = More()->moreItemList[1].Get();
    EXPECT_EQ(row->mRewardColect->text, "+20");
    EXPECT_TRUE(Find("UIMore/List/Content/com.app1/BtnCollect")->ActiveSelf());
    EXPECT_FALSE(Find("UIMore/List/Content/com.app1/BtnDownload")->ActiveSelf());
    int coins = DataUser::Instance()->GetDataUser().coins;
    Press("UIMore/List/Content/com.app1/BtnCollect");
    Seconds(0.5);
    EXPECT_EQ(DataUser::Instance()->GetDataUser().coins, coins + 20);
    EXPECT_EQ(More()->moreItemList.size(), 1u);
    EXPECT_EQ(Find("UIMore/List/Content/com.app1"), nullptr);
    EXPECT_TRUE(Root().uiGetGift);
    EXPECT_EQ(AdRewardBoard::Instance()->GetAdRewardList().size(), 1u);
}

TEST_F(MoreGamesTest, ACollectWhileAGiftDialogIsOpenIsMarkedAndPaidWithoutASecondDialog) {
    Ready(2);
    Install("com.app0");
    Install("com.app1");
    Root().ShowMore();
    Seconds(0.5);
    PauseAndResume();
    Root().ShowGetGift(5);
    Seconds(0.5);
    UITipGetGift* first = Root().uiGetGift.Get();
    int coins = DataUser::Instance()->GetDataUser().coins;
    Press("UIMore/List/Content/com.app0/BtnCollect");  // as a script's tap would, under the gift
                                                       // dialog
    Seconds(0.5);
    EXPECT_EQ(Find("UIMore/List/Content/com.app0"), nullptr);
    EXPECT_EQ(AdRewardBoard::Instance()->adRewardSave->front()->state,
              AdRewardSave::APP_STATE_REWARED);
    // The UI root never drops coins: the reward counts, only no second dialog opens.
    EXPECT_EQ(DataUser::Instance()->GetDataUser().coins, coins + 10);
    EXPECT_EQ(Root().uiGetGift.Get(), first);
}

TEST_F(MoreGamesTest, PausingAndResumingTwiceStillOpensTheStoreOnce) {
    Ready(2);
    Root().ShowMore();
    Seconds(0.5);
    PauseAndResume();
    PauseAndResume();
    Press("UIMore/List/Content/com.app0/BtnDownload");
    EXPECT_EQ(OpenedLinks(),
              (std::vector<std::string>{
                  "market://details?id=com.app0&utm_source=com.torvane.volley&utm_campaign=more"}));
}

TEST_F(MoreGamesTest, TheBannerIsOffOverTheBoardAndBackAfterItsCloseEvenWhenEmpty) {
    Ready(2);
    AlwaysBanner& banner = AddBanner();
    ASSERT_EQ(banner.shows, 1);
    // Every app collected: an empty board.
    for (auto& r : AdRewardBoard::Instance()->GetAdRewardList())
        AdRewardBoard::Instance()->SetRewardGot(r->appId);
    Root().ShowMore();
    Seconds(0.5);
    EXPECT_TRUE(More()->moreItemList.empty());
    EXPECT_EQ(banner.hides, 1);
    AdSdk::Instance()->OnAdEvent(
        &banner, AdBase::AdEvent::banner_loaded);  // a banner loading meanwhile stays off
    EXPECT_EQ(banner.shows, 1);
    Press("UIMore/BtnClose");
    Seconds(0.5);
    EXPECT_EQ(More(), nullptr);
    EXPECT_EQ(banner.shows, 2);
}

TEST_F(MoreGamesTest, TheQuitDialogShowsASelfAdWhenTheCatalogueHasOneElseThePlainWindow) {
    auto* host = static_cast<platform::AndroidHost*>(platform::GetJavaHost());
    // Nothing read yet: the plain window.
    LoadMain();
    Root().uiHome->DoClose();
    Seconds(0.5);
    EXPECT_NE(dynamic_cast<UIQuitWindow*>(Root().mCurrentTopDialog.Get()), nullptr);
    Root().mCurrentTopDialog->Close(false);
    Frames(1);
    // With a loaded app: the self-ad quit dialog, its picture shown once loaded; the banner is off
    // while it is open and comes back when it closes.
    Ready(2);
    AlwaysBanner& banner = AddBanner();
    Root().uiHome->DoClose();
    auto* quit = dynamic_cast<SelfAdQuitDialog*>(Root().mCurrentTopDialog.Get());
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->gameObject()->Name(), "UIQuit");
    EXPECT_EQ(banner.hides, 1);
    Seconds(0.5);
    EXPECT_TRUE(quit->uiChild->ActiveSelf());
    EXPECT_TRUE(quit->uiAdImage->sprite.texture != nullptr);
    Press("UIQuit/Content/BtnCancel");
    Seconds(0.5);
    EXPECT_EQ(Find("UIQuit"), nullptr);
    EXPECT_EQ(banner.shows, 2);
    // Leaving sends the app to the background; it does not end it.
    Root().uiHome->DoClose();
    Seconds(0.5);
    Press("UIQuit/Content/BtnExit");
    EXPECT_EQ(host->MoveToBackCount(), 1);
    EXPECT_FALSE(engine::Engine::QuitRequested());
}

TEST_F(MoreGamesTest, TheQuitDialogFallsBackToThePlainWindowWhenNoPictureArrived) {
    promo.Forget("pic/a.png");
    Ready(1);
    ASSERT_FALSE(SelfAd::Instance()->IsShowAd());
    Root().uiHome->DoClose();
    EXPECT_NE(dynamic_cast<UIQuitWindow*>(Root().mCurrentTopDialog.Get()), nullptr);
}

}  // namespace
