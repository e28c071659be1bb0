// The promotion arriving while the game runs: the main scene at 60 frames a second on the real
// clock, the "own" provider started from the online parameters, and a loopback promotion server
// in this process with a catalogue of 6, 60 or 600 apps (three pictures each, the sample art).
// Manual time is the real time from the scene's start to the home screen's gift icon showing;
// the counters give the frame work time (the frame without the wait to the next tick) from the
// moment the "own" provider starts the catalogue until 10 s after the icon, while the catalogue
// is read, the board merged and the pictures keep arriving.
// Each run checks that the home screen is up, the catalogue was read whole, the gift icon shows
// and pictures really arrived in the cache, and fails otherwise.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "ads/ad_controller.h"
#include "ads/ad_snapshot.h"
#include "app/scenes.h"
#include "bench_main.h"
#include "core/singleton.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/event_bus.h"
#include "engine/files.h"
#include "engine/http_client.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/pref_store.h"
#include "engine/scene.h"
#include "platform/android_host.h"
#include "platform/app_info.h"
#include "platform/device.h"
#include "platform/java_host.h"
#include "platform/link_opener.h"
#include "promo/asset_downloader.h"
#include "promo/self_ad.h"
#include "ui/ui_control.h"
#include "ui/ui_home.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool HasOwnProvider() {
    AdController* ads = AdController::Get();
    if (!ads) return false;
    for (const AdSnapshot::Provider& p : ads->Snapshot().providers)
        if (p.name == "own") return true;
    return false;
}

// The sample art under generated names: app i shows the pictures of sample app i % 7.
std::string Catalogue(int apps) {
    const char* sample[] = {"orbit_garden", "tide_tiles", "lantern_run", "pixel_bakery",
                            "stack_yak",    "comet_hop",  "moss_maze"};
    std::string text = R"({"show":"true","icon":["more_games.png")";
    for (int i = 0; i < apps; ++i)
        text += R"(,"app)" + std::to_string(i) + ".png,2,com.bench.app" + std::to_string(i) + "\"";
    text += R"(],"app":[)";
    for (int i = 0; i < apps; ++i) {
        std::string id = "com.bench.app" + std::to_string(i), s = sample[i % 7];
        text += (i ? "," : "") + std::string(R"({"id":")") + id +
                R"(","url":"market://details?id=)" + id + R"(","priority":2,"title":"App )" +
                std::to_string(i) + R"(","desc":"A game","reward":20,"portrait_pic":[)";
        for (int p = 1; p <= 3; ++p)
            text += (p > 1 ? "," : "") + std::string("\"") + s + "_" + std::to_string(p) + ".png\"";
        text += "]}";
    }
    return text + "]}";
}

struct Result {
    double toGiftSeconds = -1;
    std::vector<double> frameMs;
    size_t apps = 0;
    int cached = 0;
    bool homeShown = false;
};

Result RunOnce(int apps) {
    Result result;
    const fs::path art = fs::path(VOLLEY_ASSET_DIR) / "promo";
    httplib::Server server;
    const std::string catalogue = Catalogue(apps);
    server.Get("/check", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("0", "text/plain");
    });
    server.Get("/remote_config/conf/bench.json",
               [&](const httplib::Request&, httplib::Response& res) {
                   res.set_content(catalogue, "application/json");
               });
    server.Get(R"(/remote_config/(icon|pic)/(\w+)\.png)",
               [&](const httplib::Request& req, httplib::Response& res) {
                   std::string name = req.matches[2];
                   fs::path file = art / req.matches[1].str() / (name + ".png");
                   if (req.matches[1] == "icon" && !fs::exists(file))
                       file = art / "icon" / "torvane.png";
                   res.set_content(ReadAll(file), "image/png");
               });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    const std::string dir =
        fs::temp_directory_path() / ("volley-promo-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir + "/device");
    std::ofstream(dir + "/device/online_params.json")
        << R"({"ad_provider":"own=1","ip_filter":"exe=1;check=)" + base +
               R"(/check","own_opts":"conf=)" + base +
               "/remote_config/conf/bench.json;icon_url=" + base +
               "/remote_config/icon/;pic_url=" + base + R"(/remote_config/pic/"})";
    engine::Log::SetStderr(false);
    engine::files::SetDataPath(dir);
    engine::InstallPrefs(engine::PrefStore::Open(dir + "/prefs.sqlite3"));
    engine::Audio::Init(true);
    platform::SetDeviceKind(platform::DeviceKind::Android);
    platform::SetAppInfo({"com.torvane.volley", "Volley", "https://volley.torvane.com/play", base});
    platform::InstallJavaHost(
        platform::AndroidHost::CreateEmulatedDevice(dir, "com.torvane.volley"));
    platform::ConfigureLinkOpener({dir + "/device", false});
    engine::InstallHttp(engine::CreateHttpClient());

    app::RegisterScenes();
    engine::SceneManager::LoadScene("MainScene");
    const auto start = Clock::now();
    auto next = start;
    const auto tick = std::chrono::microseconds(16667);
    double giftAt = -1;
    bool selfAdsOn = false;  // the "own" provider exists; providers are only ever added
    while (std::chrono::duration<double>(Clock::now() - start).count() < 90) {
        const auto t0 = Clock::now();
        engine::Engine::Frame(1.f / 60);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        selfAdsOn = selfAdsOn || HasOwnProvider();
        if (selfAdsOn) result.frameMs.push_back(ms);
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        UIControl* root = UIControl::gUIControl.Get();
        if (giftAt < 0 && root) {
            engine::GameObject* icon = root->canvas->Find("UIHome/Content/GiftIcon/Icon");
            if (icon && icon->ActiveInHierarchy()) giftAt = now;
        }
        if (giftAt >= 0 && now > giftAt + 10) break;
        next += tick;
        std::this_thread::sleep_until(next);
    }
    result.toGiftSeconds = giftAt;
    if (UIControl* root = UIControl::gUIControl.Get())
        result.homeShown = root->uiHome && root->uiHome->IsShow();
    if (SelfAd* ads = SelfAd::Instance(); ads && ads->readingDone())
        result.apps = ads->selfAdUnitList.size();
    for (auto& e : fs::directory_iterator(dir))
        result.cached += e.path().filename().string().size() == 32;

    engine::InstallHttp(nullptr);
    engine::Engine::Shutdown();
    ResetSingletons();
    engine::Physics::Reset();
    engine::EventBus::Get().Clear();
    engine::InstallPrefs(nullptr);
    platform::InstallJavaHost(nullptr);
    server.stop();
    serving.join();
    fs::remove_all(dir);
    return result;
}

void BM_PromotionArrives(benchmark::State& state) {
    const int apps = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Result r = RunOnce(apps);
        if (!r.homeShown || r.frameMs.empty() || r.apps != static_cast<size_t>(apps) ||
            r.toGiftSeconds < 0 || r.cached == 0) {
            state.SkipWithError(
                "not the scene this benchmark names: home, catalogue read, gift icon, pictures "
                "cached");
            return;
        }
        std::vector<double> sorted = r.frameMs;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double f : sorted) sum += f;
        state.SetIterationTime(r.toGiftSeconds);
        state.counters["frames"] = static_cast<double>(sorted.size());
        state.counters["frame_mean_ms"] = sum / sorted.size();
        state.counters["frame_p99_ms"] = sorted[sorted.size() * 99 / 100];
        state.counters["frame_max_ms"] = sorted.back();
        state.counters["over_16ms"] = static_cast<double>(
            std::count_if(sorted.begin(), sorted.end(), [](double f) { return f > 16.7; }));
        state.counters["files_cached"] = r.cached;
    }
}

BENCHMARK(BM_PromotionArrives)
    ->Arg(6)
    ->Arg(60)
    ->Arg(600)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

VOLLEY_BENCHMARK_MAIN()
