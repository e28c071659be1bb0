// The advertising layer through the program, as a player meets it: online parameters, a check
// server on loopback answering 0, a banner, an interstitial after a lost run given up, and a
// rewarded video watched to the end paying 5 coins; then a trip to the background and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "support/loopback_server.h"
#include "support/promo_server_process.h"
#include "support/run_volley.h"

namespace {

// Eight floors saved, the oldest full of bricks: the resumed run loses at once.
const char* kLosingBoard =
    R"({"coins":0,"bestScore":3,"ballNum":4,"boardList":[[1,1,1,0,1,1,1],[0,0,0,0,0,0,0],[1,0,0,0,0,0,0],)"
    R"([0,0,0,0,0,0,0],[0,0,0,0,0,0,0],[0,0,0,0,0,0,0],[0,0,0,0,0,0,0],[0,0,1,0,0,0,0]]})";

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(AppAds, BannerInterstitialAndAPaidVideoOnTheTestNetworks) {
    LoopbackServer server;
    std::mutex mutex;
    std::vector<std::string> reqs;
    server.server.Get("/check", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        reqs.push_back(req.get_param_value("req"));
        res.set_content("0", "text/plain");
    });
    server.server.set_keep_alive_max_count(1);
    server.Start();

    TempDir dir;
    std::filesystem::create_directories(dir.File("device"));
    dir.Write("device/online_params.json", R"({
        "ad_provider": "admob=1;vg=1",
        "ad_opts": "banner_on=1;full_on=1;video_on=0;rewardedvideo_on=1",
        "full_opts_extra": "times=1;video_cap=2;delay=0",
        "banner_opts": "admob_b=100", "full_opts": "admob_f=100", "video_opts": "vg5_v=100",
        "admob_ids": "admob_b=ban-1;admob_f=int-1", "vg5_ids": "vg5_f=vg-int;vg5_v=vg-vid;app_key=vg-app",
        "ip_filter": "exe=1;check=)" + server.Url("/check") +
                                               R"("})");
    dir.Seed({{"DataUserSave", kLosingBoard}});
    dir.Write("script.txt",
              "1.0 wait TestAdBanner 15\n"    // the check answered, AdMob's banner loaded
              "2.0 tap BtnPlay\n"             // the saved run resumes and is lost
              "5.0 tap UIContinue/BtnHome\n"  // given up: one game played, "times" 1
              "6.5 wait TestAdInterstitial 5\n"
              "7.0 tap TestAdInterstitial/BtnAdClose\n"
              "8.0 tap UIHome/Content/BtnVideo\n"  // "Free Coins": the video tip
              "9.0 tap UITipVideoOpen/BtnOK\n"     // plays Vungle's rewarded video
              "9.5 wait TestAdVideo 5\n"
              "15.5 tap TestAdVideo/BtnAdClose\n"  // after the 5 s count-down: watched to the end
              "17.0 pause\n"
              "18.0 resume\n");
    RunResult r = RunVolley({"--headless", "--seed", "4", "--data-dir", dir.path, "--frames",
                             std::to_string(24 * 60), "--script", dir.File("script.txt"),
                             "--dump-scene", dir.File("scene.json")});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out.find("script line"), std::string::npos)
        << "every waited and tapped object was there\n"
        << r.out;
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(reqs, std::vector<std::string>{"com.torvane.volley"});
    }

    const std::string log = dir.Read("volley.log");
    EXPECT_NE(log.find("DelayInitAdConf chekcUrl resp: 0"), std::string::npos);
    EXPECT_NE(log.find("AdSdk InitAds ad = admob"), std::string::npos);
    EXPECT_NE(log.find("AdSdk InitAds ad = vg"), std::string::npos);
    EXPECT_NE(log.find("AdSdk selectedAd = admob"), std::string::npos);
    EXPECT_NE(log.find("AdSdk vg5 ShowVideo: True"), std::string::npos) << log;

    // The video paid its 5 coins once; the gift dialog tells so and the banner is back on screen.
    EXPECT_EQ(dir.Pref("DataUserSave")["coins"], 5);
    engine::Json scene = engine::Json::parse(dir.Read("scene.json"), nullptr, false);
    EXPECT_FALSE(FindInDump(scene, "UITipGetGift").is_null());
    EXPECT_EQ(FindInDump(scene, "TestAdBanner/AdNetwork")["text"], "admob");
    EXPECT_TRUE(FindInDump(scene, "TestAdVideo").is_null());

    // The trip to the background reached the analytics service, after the start-up's resume.
    const std::string analytics = dir.Read("device/analytics.jsonl");
    EXPECT_EQ(Count(analytics, R"("method":"onPause")"), 1) << analytics;
    EXPECT_EQ(Count(analytics, R"("method":"onResume")"), 2) << analytics;
    EXPECT_LT(analytics.find(R"("method":"onPause")"), analytics.rfind(R"("method":"onResume")"));
}

// What each test network filled, load by load, as the log tells it.
std::map<std::string, std::string> FillsByNetwork(const std::string& log) {
    std::map<std::string, std::string> fills;
    const std::string mark = "Test ad network ";
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        const size_t end = log.find('\n', at);
        const std::string line = log.substr(at + mark.size(), end - at - mark.size());
        const size_t colon = line.find(": load ");
        if (colon == std::string::npos) continue;
        fills[line.substr(0, colon)] += line.find("not filled") != std::string::npos ? '0' : '1';
    }
    return fills;
}

// Fills below 1 replay with the seed: each network's loads fill the same way in every run with
// it, however the real time of the filter check and the downloads shifts when they come.
TEST(AppAds, ASeededRunReplaysTheTestNetworksFills) {
    promo_test::PromoServerProcess server(
        {"--root", std::string(VOLLEY_ASSET_DIR) + "/promo", "--port", "0"});
    ASSERT_GT(server.port, 0) << server.Output();
    std::string params = [] {
        std::ifstream in(std::string(VOLLEY_ASSET_DIR) + "/demo/online_params.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    const std::string demo = "127.0.0.1:8787", here = "127.0.0.1:" + std::to_string(server.port);
    for (auto at = params.find(demo); at != std::string::npos; at = params.find(demo, at))
        params.replace(at, demo.size(), here);
    auto run = [&](const char* seed) {
        TempDir dir;
        std::filesystem::create_directories(dir.File("device"));
        dir.Write("params.json", params);
        dir.Write("device/adnetworks.json",
                  R"({"admob":{"fill":0.5},"fb":{"fill":0.5},"ironsrc":{"fill":0.5},)"
                  R"("u3d":{"fill":0.5},"vungle":{"fill":0.5,"load_seconds":2}})");
        dir.Write("script.txt", "0.5 wait GiftIcon/Icon 20\n");  // the ads have started
        RunResult r = RunVolley({"--headless", "--autoplay", "--seed", seed, "--data-dir", dir.path,
                                 "--frames", std::to_string(5 * 60 * 60), "--online-params",
                                 dir.File("params.json"), "--script", dir.File("script.txt")});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return FillsByNetwork(dir.Read("volley.log"));
    };
    const auto first = run("21"), again = run("21"), other = run("22");
    for (const char* network : {"admob", "fb", "ironsrc", "u3d", "vungle"}) {
        SCOPED_TRACE(network);
        const std::string a = first.count(network) ? first.at(network) : "";
        const std::string b = again.count(network) ? again.at(network) : "";
        EXPECT_FALSE(a.empty());
        // The runs end at a frame, not at a load: one may have seen a load more.
        const size_t common = std::min(a.size(), b.size());
        EXPECT_EQ(a.substr(0, common), b.substr(0, common));
    }
    EXPECT_NE(first, other) << "another seed, other fills";
}

}  // namespace
