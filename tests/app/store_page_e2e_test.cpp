// The emulated store, driven through the program as a player would: the sample catalogue from a
// real volley-promo-server on loopback, the more-games board, the store page, and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/md5.h"
#include "support/promo_server_process.h"
#include "support/run_volley.h"

namespace {

// Only the promotion: no test network puts a page over the board while the script plays.
std::string PromotionOnly(int port) {
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    engine::Json params = {
        {"ad_provider", "own=1"},
        {"own_opts", "conf=" + base + "/remote_config/conf/index.json;icon_url=" + base +
                         "/remote_config/icon/;pic_url=" + base + "/remote_config/pic/"},
        {"ip_filter", "exe=1;check=" + base + "/check"},
    };
    return params.dump();
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(AppStore, TheStorePageInstallsTheAppAndLeavingItResumesTheBoard) {
    promo_test::PromoServerProcess server(
        {"--root", std::string(VOLLEY_ASSET_DIR) + "/promo", "--port", "0"});
    ASSERT_GT(server.port, 0) << server.Output();
    // Each way out of the store returns to the game; "Open" on the installed app does too, as
    // the emulated device runs only the game.
    for (const char* leave : {"tap BtnStoreBack", "key back", "tap BtnOpen"}) {
        SCOPED_TRACE(leave);
        TempDir dir;
        dir.Write("params.json", PromotionOnly(server.port));
        dir.Write("script.txt", std::string("1.0 wait GiftIcon/Icon 20\n"
                                            "1.5 tap GiftIcon/Icon\n"
                                            "2.0 wait com.torvane.orbitgarden/BtnDownload 5\n"
                                            "2.5 tap com.torvane.orbitgarden/BtnDownload\n"
                                            "3.0 wait StorePage 5\n"
                                            "3.5 tap BtnInstall\n"
                                            "4.0 wait StorePage/BtnOpen 5\n"
                                            "4.5 ") +
                                    leave + "\n");
        RunResult r = RunVolley({"--headless", "--seed", "5", "--data-dir", dir.path, "--frames",
                                 "600", "--online-params", dir.File("params.json"), "--script",
                                 dir.File("script.txt"), "--dump-scene", dir.File("scene.json")});
        ASSERT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(r.out.find("script line"), std::string::npos) << r.out;

        EXPECT_EQ(dir.Read("device/installed_packages.txt"), "com.torvane.orbitgarden\n");
        const std::string links = dir.Read("device/opened_links.txt");
        EXPECT_EQ(Count(links, "\n"), 1) << links;
        EXPECT_EQ(links.rfind("market://details?id=com.torvane.orbitgarden", 0), 0u) << links;

        engine::Json scene = engine::Json::parse(dir.Read("scene.json"), nullptr, false);
        EXPECT_TRUE(FindInDump(scene, "StorePage").is_null());
        // Back from the store the board has looked again: the installed app offers its reward.
        EXPECT_FALSE(FindInDump(scene, "com.torvane.orbitgarden/BtnCollect").is_null());
        EXPECT_TRUE(FindInDump(scene, "com.torvane.orbitgarden/BtnDownload").is_null());
        EXPECT_FALSE(FindInDump(scene, "com.torvane.tidetiles/BtnDownload").is_null());
        // One pause on the way to the store and one resume on the way back, both seen by the board.
        const std::string log = dir.Read("volley.log");
        EXPECT_EQ(Count(log, "UIMore OnResume"), 2) << log;
        EXPECT_EQ(Count(log, "Store: installed com.torvane.orbitgarden"), 1);
    }
}

// The page shows the app as the catalogue names it, with the offer to install it.
TEST(AppStore, TheStorePageNamesTheCatalogueApp) {
    promo_test::PromoServerProcess server(
        {"--root", std::string(VOLLEY_ASSET_DIR) + "/promo", "--port", "0"});
    ASSERT_GT(server.port, 0) << server.Output();
    TempDir dir;
    dir.Write("params.json", PromotionOnly(server.port));
    // The app's icon as an earlier launch left it in the cache.
    const std::string icon =
        "http://127.0.0.1:" + std::to_string(server.port) + "/remote_config/icon/tide_tiles.png";
    std::filesystem::copy_file(std::string(VOLLEY_ASSET_DIR) + "/promo/icon/tide_tiles.png",
                               dir.File(engine::Md5Hex(icon)));
    dir.Write("script.txt",
              "1.0 wait GiftIcon/Icon 20\n"
              "1.5 tap GiftIcon/Icon\n"
              "2.0 wait com.torvane.tidetiles/BtnDownload 5\n"
              "2.5 tap com.torvane.tidetiles/BtnDownload\n"
              "3.0 wait StorePage 5\n");
    RunResult r = RunVolley({"--headless", "--data-dir", dir.path, "--frames", "600",
                             "--online-params", dir.File("params.json"), "--script",
                             dir.File("script.txt"), "--dump-scene", dir.File("scene.json")});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out.find("script line"), std::string::npos) << r.out;
    engine::Json scene = engine::Json::parse(dir.Read("scene.json"), nullptr, false);
    EXPECT_EQ(FindInDump(scene, "StorePage/AppTitle")["text"], "Tide Tiles");
    EXPECT_TRUE(FindInDump(scene, "StorePage/AppIcon/Initial").is_null())
        << "the catalogue's icon, not a letter tile";
    EXPECT_FALSE(FindInDump(scene, "StorePage/BtnInstall").is_null());
    EXPECT_TRUE(FindInDump(scene, "StorePage/BtnOpen").is_null());
}

}  // namespace
