// The mediation debugger driven from a script, as a tuner would: force the next interstitial to
// a network that weighs nothing, meet it on leaving a lost run, watch a video up to the cap,
// then reset the cap; the log tells each step and the page shows where the counters stand.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/loopback_server.h"
#include "support/run_volley.h"

namespace {

// Eight floors saved, the oldest full of bricks: the resumed run loses at once.
const char* kLosingBoard =
    R"({"coins":0,"bestScore":3,"ballNum":4,"boardList":[[1,1,1,0,1,1,1],[0,0,0,0,0,0,0],[1,0,0,0,0,0,0],)"
    R"([0,0,0,0,0,0,0],[0,0,0,0,0,0,0],[0,0,0,0,0,0,0],[0,0,0,0,0,0,0],[0,0,1,0,0,0,0]]})";

TEST(AppAdDebugger, AForcedInterstitialAndAResetCapShowInTheLogAndOnThePage) {
    LoopbackServer server;
    server.server.Get("/check", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("0", "text/plain");
    });
    server.Start();

    TempDir dir;
    std::filesystem::create_directories(dir.File("device"));
    // Every interstitial weight is AdMob's: only the force can bring Vungle's. One video a run.
    dir.Write("device/online_params.json", R"({
        "ad_provider": "admob=1;vg=1",
        "ad_opts": "banner_on=1;full_on=1;video_on=0;rewardedvideo_on=1",
        "full_opts_extra": "times=1;video_cap=0;delay=0",
        "banner_opts": "admob_b=100", "full_opts": "admob_f=100;vg5_f=0", "video_opts": "vg5_v=100",
        "admob_ids": "admob_b=ban-1;admob_f=int-1", "vg5_ids": "vg5_f=vg-int;vg5_v=vg-vid;app_key=vg-app",
        "ip_filter": "exe=1;check=)" + server.Url("/check") +
                                               R"("})");
    dir.Seed({{"DataUserSave", kLosingBoard}});
    dir.Write("script.txt",
              "1.0 wait TestAdBanner 15\n"  // the ads have started
              "1.5 key ads\n"
              "2.0 tap AdDebugger.Force.vg5.interstitial\n"
              "2.5 tap AdDebugger.Close\n"
              "3.0 tap BtnPlay\n"             // the saved run resumes and is lost
              "6.0 tap UIContinue/BtnHome\n"  // one game played, "times" 1: the forced draw
              "7.5 wait TestAdInterstitial 5\n"
              "8.0 tap TestAdInterstitial/BtnAdClose\n"
              "9.0 tap UIHome/Content/BtnVideo\n"
              "10.0 tap UITipVideoOpen/BtnOK\n"
              "10.5 wait TestAdVideo 5\n"
              "16.5 tap TestAdVideo/BtnAdClose\n"  // watched: the cap of 0 is used up
              "18.0 key ads\n"
              "18.5 tap AdDebugger.ResetVideos\n");
    RunResult r = RunVolley({"--headless", "--seed", "5", "--data-dir", dir.path, "--frames",
                             std::to_string(30 * 60), "--script", dir.File("script.txt"),
                             "--dump-scene", dir.File("scene.json")});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out.find("script line"), std::string::npos) << r.out;

    // Each step in the log, in order: the action, the draw it forced, the show, the reset.
    const std::string log = dir.Read("volley.log");
    size_t at = 0;
    for (const char* line :
         {"AdDebugger: force the next interstitial draw to vg5",
          "AdSdk forced interstitial draw: vg5", "AdSdk vg5 ShowInterstitial: True",
          "AdSdk vg5 ShowVideo: True", "AdDebugger: videos against the cap: 1 -> 0"}) {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << log;
        at = found;
    }
    EXPECT_EQ(log.find("AdSdk selectedAd = admob"), std::string::npos) << "the force took the draw";

    // The page, still open: the counters after the reset and the events, the newest first.
    engine::Json scene = engine::Json::parse(dir.Read("scene.json"), nullptr, false);
    const std::string status = FindInDump(scene, "AdDebugger/Status")["text"];
    for (const char* line : {"interstitial: forced -> vg5", "force: none",
                             "videos this run: 0 against cap 0 (may watch: yes)",
                             "interstitial counter: 1 games since game 0"})
        EXPECT_NE(status.find(line), std::string::npos) << line << "\n" << status;
    const std::string events = FindInDump(scene, "AdDebugger/Lower")["text"];
    const size_t reward = events.find("vg5 video reward"), video = events.find("vg5 video show"),
                 inter = events.find("vg5 interstitial show");
    ASSERT_NE(inter, std::string::npos) << events;
    EXPECT_LT(reward, video) << events;
    EXPECT_LT(video, inter) << events;
}

}  // namespace
