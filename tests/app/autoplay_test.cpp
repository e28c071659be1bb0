// The bot on the demo parameters, all five test networks and the promotion on: it plays through
// the ads as a person would, leaving every page by its way out and never pressing an ad.
#include "app/autoplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/ad_controller.h"
#include "ads/ad_snapshot.h"
#include "engine/http_client.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "platform/device_overlay.h"
#include "platform/local_clock.h"
#include "support/emulated_ad_networks.h"
#include "support/main_scene_fixture.h"
#include "support/promo_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct AutoplayTest : MainSceneTest {
    PromoServer promo;
    std::vector<std::string> links;
    int pagesShown = 0;
    int pageListener = 0;

    void SetUp() override {
        MainSceneTest::SetUp();
        ResetEmulatedAdNetworks();
        // The sample catalogue and its art, served as the play command's server does.
        for (const char* folder : {"conf", "icon", "pic"})
            for (auto& f : fs::directory_iterator(fs::path(VOLLEY_ASSET_DIR) / "promo" / folder))
                promo.Serve(std::string(folder) + "/" + f.path().filename().string(),
                            ReadAll(f.path()));
        // The demo parameters, pointed at this server.
        std::string params = ReadAll(fs::path(VOLLEY_ASSET_DIR) / "demo" / "online_params.json");
        const std::string demo = "http://127.0.0.1:8787", here = promo.Base();
        for (auto at = params.find(demo); at != std::string::npos; at = params.find(demo, at))
            params.replace(at, demo.size(), here);
        std::ofstream(dataDir + "/params.json") << params;
        platform::InstallJavaHost(platform::AndroidHost::CreateEmulatedDevice(
            dataDir, "com.torvane.volley", dataDir + "/params.json"));
        engine::InstallHttp(engine::CreateHttpClient());
        platform::ConfigureLinkOpener({dataDir + "/device", false, true,
                                       [this](const std::string& url) { links.push_back(url); }});
        pageListener = platform::DeviceOverlay::AddFullScreenListener(
            [this](bool covered) { pagesShown += covered; });
    }
    void TearDown() override {
        platform::DeviceOverlay::RemoveFullScreenListener(pageListener);
        ResetEmulatedAdNetworks();
        platform::InstallLocalClock(nullptr);
        engine::InstallHttp(nullptr);
        platform::ConfigureLinkOpener({});
        MainSceneTest::TearDown();
    }
};

TEST_F(AutoplayTest, PlaysThroughTheTestAdsAndOpensNoLink) {
    LoadMain();
    // The menu-switch video keeps to game time here, so several come in the run.
    platform::InstallLocalClock([] {
        return platform::LocalTime{} + std::chrono::hours(24 * 365 * 50) +
               std::chrono::milliseconds(static_cast<long long>(engine::Time::time * 1000));
    });
    AdController* ads = AdController::Get();
    engine::GameObject* driver = engine::GameObject::Create("Driver");
    engine::SceneManager::DontDestroyOnLoad(driver);
    auto* bot = driver->AddComponent<app::AutoPlayer>();
    // The filter check and the catalogue arrive in real time.
    ASSERT_TRUE(
        FramesUntil([&] { return ads->Snapshot().providers.size() == 6 && ads->IsVideoReady(); }));
    Seconds(15 * 60);

    EXPECT_GE(pagesShown, 2) << "test ads covered the game, and the bot got past them "
                             << bot->Summary();
    EXPECT_TRUE(links.empty()) << links.size() << " links, the first " << links.front();
    EXPECT_GE(bot->turns, 60);
    EXPECT_GE(bot->runs, 2);
}

}  // namespace
