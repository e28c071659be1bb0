#pragma once
// A fresh data folder on the emulated device, the real HTTP client and download queue, and a
// loopback promotion server whose catalogue, icons and pictures each test writes.
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "core/utils.h"
#include "engine/event_bus.h"
#include "engine/http_client.h"
#include "engine/md5.h"
#include "platform/android_host.h"
#include "platform/app_info.h"
#include "platform/device.h"
#include "platform/java_host.h"
#include "platform/link_opener.h"
#include "promo/ad_reward_board.h"
#include "promo/asset_downloader.h"
#include "promo/self_ad.h"
#include "support/loopback_server.h"
#include "support/store_fixture.h"

class PromoServer {
  public:
    LoopbackServer http;

    PromoServer() {
        http.server.Get(R"(/remote_config/(.*))",
                        [this](const httplib::Request& req, httplib::Response& res) {
                            std::lock_guard lock(mMutex);
                            auto it = mFiles.find(req.matches[1].str());
                            if (it == mFiles.end()) {
                                res.status = 404;
                                return;
                            }
                            res.set_content(it->second, "application/octet-stream");
                        });
        http.server.Get("/check", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("0", "text/plain");
        });
        http.Start();
    }
    /// path under /remote_config/, e.g. "icon/a.png"
    void Serve(const std::string& path, const std::string& body) {
        std::lock_guard lock(mMutex);
        mFiles[path] = body;
    }
    /// Answers 404 for path from now on.
    void Forget(const std::string& path) {
        std::lock_guard lock(mMutex);
        mFiles.erase(path);
    }
    std::string Url(const std::string& path) const { return http.Url("/remote_config/" + path); }
    std::string Base() const { return http.Url(""); }

  private:
    std::mutex mMutex;
    std::map<std::string, std::string> mFiles;
};

/// The bytes of a real picture from the sample art, so dialogs can show what they load.
inline std::string SamplePicture() {
    std::ifstream in(std::string(VOLLEY_ASSET_DIR) + "/promo/pic/orbit_garden_1.png",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PromoTest : public StoreTest {
  protected:
    PromoServer promo;
    int iconEvents = 0;

    void SetUp() override {
        StoreTest::SetUp();
        platform::SetDeviceKind(platform::DeviceKind::Android);
        platform::SetAppInfo(
            {"com.torvane.volley", "Volley", "https://volley.torvane.com/play", promo.Base()});
        platform::InstallJavaHost(
            platform::AndroidHost::CreateEmulatedDevice(dataDir, "com.torvane.volley"));
        platform::ConfigureLinkOpener({dataDir + "/device", false});
        engine::InstallHttp(
            engine::CreateHttpClient({.connectTimeoutSeconds = 0.5, .timeoutSeconds = 0.5}));
        Utils::GetAllPackages();
        engine::EventBus::Get().Clear();
        ListenForIcons();
    }
    void TearDown() override {
        engine::InstallHttp(nullptr);
        promo.http.Stop();
        StoreTest::TearDown();
        platform::InstallJavaHost(nullptr);
    }
    void ListenForIcons() {
        engine::EventBus::Get().AddListener<const SelfAdIconData&>(
            SelfAdIconData::AD_ICON_DOWNLOAD_COMPLETED,
            [this](const SelfAdIconData&) { ++iconEvents; });
    }
    /// As a previous run would have left the cache.
    void Cache(const std::string& path, const std::string& body = "cached") {
        std::ofstream(dataDir + "/" + engine::Md5Hex(promo.Url(path)), std::ios::binary) << body;
    }
    void Installed(const std::vector<std::string>& packages) {
        std::filesystem::create_directories(dataDir + "/device");
        std::ofstream out(dataDir + "/device/installed_packages.txt");
        for (auto& p : packages) out << p << "\n";
        out.close();
        Utils::GetAllPackages();
    }
    SelfAd& Ads() { return *SelfAd::Instance(); }
    AdRewardBoard& Board() { return *AdRewardBoard::Instance(); }
    /// Serves the catalogue and reads it as the "own" provider starts it, until the reading,
    /// the board's merge and every download are over.
    void ReadCatalogue(const std::string& json) {
        promo.Serve("conf/c.json", json);
        Ads().Init(promo.Url("conf/c.json"), promo.Url("icon/"), promo.Url("pic/"));
        Settle();
    }
    void Settle() {
        AssetDownloader& d = *AssetDownloader::Instance();
        ASSERT_TRUE(
            FramesUntil([&] { return Ads().readingDone() && !d.isRunning && d.taskList.empty(); }));
        Frames(20);  // the board's merge takes two fixed steps an app
        ASSERT_TRUE(FramesUntil([&] { return !d.isRunning && d.taskList.empty(); }));
    }
    /// Starts the next run: managers and objects go, the store, the cache and the device stay.
    void NextRun() {
        Relaunch();
        Utils::GetAllPackages();
        engine::EventBus::Get().Clear();  // the last run's objects are gone
        ListenForIcons();
    }
};

/// A catalogue app with its pictures.
inline std::string CatalogueApp(const std::string& id, int priority, int reward,
                                const std::string& pics, const std::string& title = "Title") {
    return R"({"id":")" + id + R"(","url":"market://details?id=)" + id + R"(","priority":)" +
           std::to_string(priority) + R"(,"title":")" + title + R"(","desc":"Desc of )" + id +
           R"(","reward":)" + std::to_string(reward) + R"(,"portrait_pic":)" + pics +
           R"(,"lanscape_pic":[]})";
}
