// The cross-promotion through the program, against volley-promo-server on loopback: the
// catalogue arrives, the gift icon appears, the board lists the apps, the store page installs
// one, the collect pays its reward, and the next run keeps the collected state.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/promo_server_process.h"
#include "support/run_volley.h"

extern char** environ;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Game seconds before the script acts: headless runs race ahead of the network, so the wait is
// long in game time and short in real time (about a second at full speed).
constexpr int kSettle = 1200;

std::string At(int offset, const std::string& command) {
    return std::to_string(kSettle + offset) + " " + command + "\n";
}

TEST(AppPromotion, TheBoardPaysForAnInstalledAppOnceAndRemembersItAcrossRuns) {
    promo_test::PromoServerProcess server({"--port", "0"});
    ASSERT_GT(server.port, 0) << server.Output();
    const std::string serverBase = "http://127.0.0.1:" + std::to_string(server.port);
    const engine::Json catalogue = engine::Json::parse(
        ReadFile(std::string(VOLLEY_ASSET_DIR) + "/promo/conf/index.json"), nullptr, false);
    ASSERT_TRUE(catalogue.is_object());
    const std::string first = catalogue["app"][0]["id"], second = catalogue["app"][1]["id"];
    const int reward = catalogue["app"][0]["reward"];

    TempDir dir;
    const std::string base = serverBase + "/remote_config/";
    dir.Write("params.json", R"({"ad_provider":"own=1","ip_filter":"exe=1;check=)" + serverBase +
                                 R"(/check","own_opts":"conf=)" + base +
                                 "conf/index.json;icon_url=" + base + "icon/;pic_url=" + base +
                                 R"(pic/"})");
    dir.Write("run1.txt", At(0, "tap GiftIcon") + At(2, "tap " + first + "/BtnDownload") +
                              At(4, "tap BtnInstall") + At(5, "tap BtnStoreBack") +
                              At(7, "tap " + first + "/BtnCollect") + At(9, "tap BtnOK"));
    const std::string frames = std::to_string((kSettle + 10) * 60);
    RunResult r = RunVolley({"--headless", "--data-dir", dir.path, "--online-params",
                             dir.File("params.json"), "--script", dir.File("run1.txt"), "--frames",
                             frames, "--dump-scene", dir.File("scene1.json")});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out.find("no active object named"), std::string::npos) << r.out;
    EXPECT_NE(dir.Read("device/installed_packages.txt").find(first), std::string::npos);
    EXPECT_NE(dir.Read("device/opened_links.txt")
                  .find("details?id=" + first + "&utm_source=com.torvane.volley&utm_campaign=more"),
              std::string::npos);
    EXPECT_EQ(dir.Pref("DataUserSave")["coins"], reward);
    engine::Json scene1 = engine::Json::parse(dir.Read("scene1.json"), nullptr, false);
    EXPECT_TRUE(FindInDump(scene1, "UIMore/List/Content/" + first)
                    .is_null());  // collected: gone from the board
    EXPECT_FALSE(FindInDump(scene1, "UIMore/List/Content/" + second + "/BtnDownload").is_null());

    // The next run: the board opens without the collected app, and nothing is paid twice.
    dir.Write("run2.txt", At(0, "tap GiftIcon"));
    r = RunVolley({"--headless", "--data-dir", dir.path, "--online-params", dir.File("params.json"),
                   "--script", dir.File("run2.txt"), "--frames", std::to_string((kSettle + 3) * 60),
                   "--dump-scene", dir.File("scene2.json")});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    engine::Json scene2 = engine::Json::parse(dir.Read("scene2.json"), nullptr, false);
    EXPECT_TRUE(FindInDump(scene2, "UIMore/List/Content/" + first).is_null());
    EXPECT_FALSE(FindInDump(scene2, "UIMore/List/Content/" + second).is_null());
    EXPECT_EQ(dir.Pref("DataUserSave")["coins"], reward);
    engine::Json board = dir.Pref("AdRewardSave");
    ASSERT_TRUE(board.is_array());
    ASSERT_EQ(board.size(), catalogue["app"].size());
    EXPECT_EQ(board[0]["appId"], first);
    EXPECT_EQ(board[0]["state"], 3);
}

}  // namespace
