// Sharing from the options dialog, driven through the program as a player would.
#include <gtest/gtest.h>

#include "support/run_volley.h"

namespace {

TEST(AppShare, TheOptionsDialogSharesTheLinkThroughTheShareSheetAndGrantsNothing) {
    TempDir dir;
    dir.Write("script.txt",
              "2.5 tap BtnOption\n"
              "4.0 tap BtnShare\n"
              "5.0 tap BtnShareSend\n"
              "6.0 tap BtnShare\n"
              "7.0 tap BtnShareCancel\n"
              "8.0 tap BtnShare\n");
    RunResult r =
        RunVolley({"--headless", "--seed", "3", "--data-dir", dir.path, "--frames", "540",
                   "--script", dir.File("script.txt"), "--dump-scene", dir.File("scene.json")});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(dir.Read("device/shared_links.txt"), "https://volley.torvane.com/play\n");
    engine::Json scene = engine::Json::parse(dir.Read("scene.json"), nullptr, false);
    // The third share is still open at the end, over the options dialog.
    EXPECT_EQ(FindInDump(scene, "ShareSheet/Card/LinkBox/Link")["text"],
              "https://volley.torvane.com/play");
    EXPECT_FALSE(FindInDump(scene, "BtnHowToPlay").is_null());
    EXPECT_EQ(dir.Pref("DataUserSave")["coins"], 0);
    std::string analytics = dir.Read("device/analytics.jsonl");
    for (const char* value : {"\"Enter\"", "\"Success\"", "\"Cancel\""})
        EXPECT_NE(analytics.find(std::string("\"FaceBookShare\",") + value), std::string::npos)
            << value;
}

}  // namespace
