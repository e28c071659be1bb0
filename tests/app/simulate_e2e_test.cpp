// --simulate from a shell, against the local promotion server so that the filter check lets
// the test networks in: the same seeds give the same report, and the video cap holds in every
// session the report lists.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "engine/files.h"
#include "support/promo_server_process.h"
#include "support/run_volley.h"

namespace {

// The demo parameters, pointed at the server on port, with changes to some texts.
std::string Params(int port, const std::map<std::string, std::string>& changes = {}) {
    auto text = engine::files::ReadFile(std::string(VOLLEY_ASSET_DIR) + "/demo/online_params.json");
    engine::Json params = engine::Json::parse(text.value_or("{}"));
    for (auto it = params.begin(); it != params.end(); ++it)
        it.value() = std::regex_replace(it.value().get<std::string>(), std::regex(":8787/"),
                                        ":" + std::to_string(port) + "/");
    for (auto& [name, value] : changes) params[name] = value;
    return params.dump();
}

engine::Json Report(const TempDir& dir, const std::string& name) {
    return engine::Json::parse(dir.Read(name + "/report.json"), nullptr, false);
}

TEST(Simulate, SameSeedsGiveTheSameReport) {
    promo_test::PromoServerProcess server({"--port", "0"});
    ASSERT_GT(server.port, 0);
    TempDir dir;
    dir.Write("params.json", Params(server.port));
    for (const char* name : {"a", "b"}) {
        RunResult r = RunVolley({"--simulate", "3", "--report", dir.File(name), "--session-minutes",
                                 "3", "--seed", "7", "--online-params", dir.File("params.json")});
        ASSERT_EQ(r.exitCode, 0) << r.out;
        EXPECT_NE(r.out.find("3/3 sessions"), std::string::npos) << r.out;
    }
    EXPECT_EQ(dir.Read("a/report.json"), dir.Read("b/report.json"));
    // Same, and not for want of anything happening: the seeds are the ones asked for, and ads
    // were loaded and shown.
    engine::Json report = Report(dir, "a");
    ASSERT_EQ(report["sessions"].size(), 3u);
    EXPECT_EQ(report["sessions"][2]["seed"], 9);
    EXPECT_GT(report["providers"]["admob"]["banner"]["shows"].get<int>(), 0);
    EXPECT_GT(report["sessions"][0]["turns"].get<int>(), 10);
    EXPECT_NE(dir.Read("a/report.html").find("<svg"), std::string::npos);
}

TEST(Simulate, NoSessionGoesPastTheVideoCap) {
    promo_test::PromoServerProcess server({"--port", "0"});
    ASSERT_GT(server.port, 0);
    TempDir dir;
    // A menu video after every dialog, so every session runs into the cap of 2.
    dir.Write("params.json",
              Params(server.port, {{"full_opts_extra", "times=2;video_cap=2;video_menu=0"}}));
    RunResult r = RunVolley({"--simulate", "4", "--report", dir.File("r"), "--session-minutes", "4",
                             "--online-params", dir.File("params.json")});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    engine::Json report = Report(dir, "r");
    ASSERT_EQ(report["sessions"].size(), 4u);
    int most = 0;
    for (auto& s : report["sessions"]) {
        // A session is one app run on a day of its own; the cap counts the videos before the one
        // it stops, so "video_cap" 2 lets three start in a run, and never a fourth.
        EXPECT_LE(s["videos_shown"].get<int>(), 3) << s.dump();
        most = std::max(most, s["videos_shown"].get<int>());
    }
    EXPECT_EQ(most, 3);
}

}  // namespace
