#include "app/app.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/web_page.h"
#endif

#include "app/app_settings.h"
#include "app/autoplay.h"
#include "app/fps_meter.h"
#include "app/input_script.h"
#include "app/scene_dump.h"
#include "app/scenes.h"
#include "app/session_recorder.h"
#include "app/store_listing.h"
#include "core/singleton.h"
#include "engine/audio.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/http_client.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "platform/ad_networks/emulated_ad_network.h"
#include "platform/android_host.h"
#include "platform/app_info.h"
#include "platform/device.h"
#include "platform/emulated_social_sdk.h"
#include "platform/java_host.h"
#include "platform/link_opener.h"
#include "platform/store_page.h"

namespace app {
namespace {

// The signal that asked us to stop, 0 while none has. Set from the handler, read once a frame.
volatile std::sig_atomic_t gStopSignal = 0;

void OnStopSignal(int signo) { gStopSignal = signo; }

// Installed after the display, so it replaces the handlers SDL puts in (which only queue a
// quit event that a headless run never reads).
void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "volley: %s\n", why.c_str());
    return 1;
}

int DumpPrefs(engine::PrefStore& store) {
    engine::Json all = engine::Json::object();
    for (auto& [key, value] : store.All()) all[key] = value;
    std::cout << all.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << "\n";
    return 0;
}

}  // namespace

// Everything one run of the program holds between start-up and exit.
struct Session {
    using Clock = std::chrono::steady_clock;
    const Options& o;
    Clock::time_point started;
    std::unique_ptr<engine::Display> display;
    AutoPlayer* bot = nullptr;
    SessionRecorder* recorder = nullptr;
    FpsMeter fps{[](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }};
    Clock::time_point last, deadline;
    int64_t frames = 0;
    bool startupBatch = false;  // start-up's records, held for one commit

    explicit Session(const Options& options) : o(options) {}
};

namespace {

/// Reads the script and the parameter file, opens the store, the log, the host and the display,
/// and loads the first scene. Returns an exit code when the run cannot start.
std::optional<int> StartUp(Session& s, std::vector<ScriptCommand>& script) {
    const Options& o = s.o;
    if (!o.script.empty()) {
        auto text = engine::files::ReadFile(o.script);
        if (!text) {
            std::fprintf(stderr, "volley: cannot read the script %s\n", o.script.c_str());
            return 2;
        }
        std::string error;
        if (!ParseScript(*text, script, &error)) {
            std::fprintf(stderr, "volley: %s: %s\n%s", o.script.c_str(), error.c_str(),
                         Usage().c_str());
            return 2;
        }
    }

    // A parameter file that cannot serve is a mistake on the command line: say so at once.
    std::string onlineParams;
    if (!o.onlineParams.empty()) {
        auto text = engine::files::ReadFile(o.onlineParams);
        if (!text) {
            std::fprintf(stderr, "volley: cannot read the online parameters %s\n",
                         o.onlineParams.c_str());
            return 2;
        }
        engine::Json params = engine::Json::parse(*text, nullptr, false);
        if (params.is_discarded() || !params.is_object()) {
            std::fprintf(stderr, "volley: %s is not a JSON object of online parameters\n",
                         o.onlineParams.c_str());
            return 2;
        }
        onlineParams = std::filesystem::absolute(o.onlineParams).string();
    }

    std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    if (!engine::files::CreateFolder(dataDir))
        return Fail("cannot create the data folder " + dataDir);
    // Absolute, since cached pictures are loaded through "file:///" + their path.
    dataDir = std::filesystem::absolute(dataDir).string();
    engine::files::SetDataPath(dataDir);

    std::string storeError;
    auto store = engine::PrefStore::Open(dataDir + "/prefs.sqlite3", &storeError);
    if (!store) return Fail("cannot open the preference store in " + dataDir + ": " + storeError);
    if (o.dumpPrefs) return DumpPrefs(*store);
    // Start-up writes its records (settings, a first launch's defaults) as one commit: one
    // sync instead of one per record. Committed once the main scene has run a whole frame.
    store->BeginBatch();
    s.startupBatch = true;
    engine::InstallPrefs(std::move(store));

    // The full log goes to the files; the terminal gets warnings and errors. The files are
    // rotated at 1 MB, keeping two old ones, so they stay small across launches.
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    constexpr engine::Log::Rotation kLogRotation{.maxBytes = 1 << 20, .keep = 2};
    if (!engine::Log::AddFile(dataDir + "/volley.log", kLogRotation))
        return Fail("cannot write the log file " + dataDir + "/volley.log");
    if (!o.logFile.empty() && !engine::Log::AddFile(o.logFile, kLogRotation))
        return Fail("cannot write the log file " + o.logFile);
    engine::Log::Info(std::string(kDisplayName) + " starting, data folder " + dataDir);

    platform::SetAppInfo({std::string(kPackageName), std::string(kDisplayName),
                          std::string(kDefaultShareUrl), std::string(kPromoServerBase)});
    platform::AndroidHost* host = nullptr;
    if (o.androidDevice) {
        platform::SetDeviceKind(platform::DeviceKind::Android);
        auto device = platform::AndroidHost::CreateEmulatedDevice(
            dataDir, std::string(kPackageName), onlineParams);
        host = device.get();
        platform::InstallJavaHost(std::move(device));
        platform::InstallSocialSdk(
            std::make_unique<platform::EmulatedSocialSdk>(host->DeviceDir()));
    } else {
        platform::SetDeviceKind(platform::DeviceKind::Desktop);
        platform::InstallJavaHost(nullptr);
        platform::InstallSocialSdk(nullptr);
    }
    // The emulated device shows its store and browser pages wherever someone can press them:
    // in the window, in scripted runs and under the bot. Only a plain desktop program in a
    // window starts the desktop's browser.
    platform::ConfigureLinkOpener(
        {o.androidDevice ? dataDir + "/device" : std::string(), !o.headless && !o.androidDevice,
         o.androidDevice && (!o.headless || !script.empty() || o.autoplay)});
    platform::StorePage::SetListingLookup(StoreListingOf);

    const uint64_t seed = o.seed ? *o.seed : std::random_device{}();
    engine::Random::Seed(seed);
    platform::emulated::EmulatedAdNetwork::SeedFills(seed);
    // A recorded session waits for each answer, so its seed alone decides what it sees.
    engine::InstallHttp(o.sessionSummary.empty()
                            ? engine::CreateHttpClient()
                            : engine::CreateLockstepHttpClient(engine::CreateHttpClient()));

    s.display = o.headless ? engine::Display::CreateHeadless(kReferenceWidth, kReferenceHeight)
                           : engine::Display::CreateWindow(std::string(kDisplayName), kWindowWidth,
                                                           kWindowHeight);
    if (!s.display) return Fail("cannot open a display");
    CatchStopSignals();
    engine::Audio::SetAssetDir(VOLLEY_ASSET_DIR);
    engine::Audio::Init(o.headless);
    if (host) {
        engine::Display* d = s.display.get();
        // Going to the back is an app pause, as on a phone; restoring the window (or a script's
        // "resume") brings the app back.
        host->SetOnMoveToBack([d] {
            engine::Log::Info("App moved to the back");
            d->Minimize();
        });
    }

    RegisterScenes();
    engine::SceneManager::LoadScene(kFirstScene);
    // Drivers live across scene loads, as a person's hand does.
    engine::GameObject* driver = engine::GameObject::Create("Driver");
    engine::SceneManager::DontDestroyOnLoad(driver);
    // The hand goes on while the app is in the background: it is what brings the app back.
    driver->SetRunInBackground(true);
    if (!script.empty()) {
        ScriptPlayer* player = driver->AddComponent<ScriptPlayer>();
        player->commands = script;
        player->toBackground = [d = s.display.get()](bool back) {
            back ? d->Minimize() : d->Restore();
        };
    }
    s.bot = o.autoplay ? driver->AddComponent<AutoPlayer>() : nullptr;
    if (!o.sessionSummary.empty()) {
        s.recorder = driver->AddComponent<SessionRecorder>();
        s.recorder->day = o.sessionDay;
        s.recorder->seed = seed;
        s.recorder->bot = s.bot;
    }
    engine::Log::Info(
        "Start-up took " +
        std::to_string(std::chrono::duration<double>(Session::Clock::now() - s.started).count()) +
        " s");

    // Headless runs draw only when a picture is wanted, so the frame loop costs no rendering;
    // with --print-fps they draw every frame, so the rate is that of drawn frames.
    if (!o.headless || o.printFps)
        engine::Engine::SetDraw([d = s.display.get()] { d->DrawFrame(); });
    s.last = s.deadline = Session::Clock::now();
    return std::nullopt;
}

void EndStartupBatch(Session& s) {
    if (!s.startupBatch || !engine::Prefs()) return;
    engine::Prefs()->CommitBatch();
    s.startupBatch = false;
}

#ifndef __EMSCRIPTEN__
// Frames keep to a steady beat of the target rate; a late frame restarts the beat rather than
// rushing to catch up.
void WaitForTheBeat(Session& s) {
    using Clock = Session::Clock;
    auto step = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(1, engine::Time::targetFrameRate)));
    s.deadline += step;
    auto after = Clock::now();
    if (s.deadline > after)
        std::this_thread::sleep_until(s.deadline);
    else if (after - s.deadline > step)
        s.deadline = after;
}
#endif

/// Writes what the options ask for at exit, tears everything down and gives the exit code.
int Finish(Session& s) {
    const Options& o = s.o;
    EndStartupBatch(s);
    // Leaving, by a signal too: everything saved so far is on disk before anything else goes.
    if (engine::Prefs()) engine::Prefs()->Flush();
    if (!o.screenshot.empty()) {
        if (o.headless) s.display->DrawFrame();
        if (!s.display->SavePng(o.screenshot))
            engine::Log::Error("could not write " + o.screenshot);
    }
    if (s.bot) std::printf("%s\n", s.bot->Summary().c_str());
    if (s.recorder && !s.recorder->Write(o.sessionSummary))
        engine::Log::Error("could not write " + o.sessionSummary);
    if (!o.dumpScene.empty() && !WriteSceneDump(o.dumpScene))
        engine::Log::Error("could not write " + o.dumpScene);

    engine::Engine::SetDraw(nullptr);
    engine::Engine::Shutdown();
    ResetSingletons();
    platform::InstallJavaHost(nullptr);
    engine::InstallHttp(nullptr);
    engine::InstallPrefs(nullptr);
    engine::Audio::Shutdown();
    s.display.reset();
    if (gStopSignal) engine::Log::Info("Stopped by signal " + std::to_string(gStopSignal));
    engine::Log::CloseFiles();
    // The shell's convention: 128 + the signal, 143 for SIGTERM and 130 for SIGINT.
    return gStopSignal ? 128 + gStopSignal : 0;
}

}  // namespace

bool Step(Session& s) {
    using Clock = Session::Clock;
    const Options& o = s.o;
    if (gStopSignal || engine::Engine::QuitRequested() || (o.frames && s.frames >= *o.frames))
        return false;
    engine::Scene* scene = engine::SceneManager::ActiveScene();
    const bool mainSceneRunning = scene && scene->Name() == "MainScene";
    const auto frameStart = Clock::now();
    s.display->PollEvents();
    engine::Time::realtimeSinceStartup =
        std::chrono::duration<double>(Clock::now() - s.started).count();
    // Headless, exactly one beat of game time a frame; in the window the time that passed.
    float dt = 1.f / 60.f;
    if (!o.headless) {
        auto now = Clock::now();
        double passed = std::chrono::duration<double>(now - s.last).count();
        s.last = now;
        dt = static_cast<float>(passed > 0.1 ? 0.1 : passed);
    }
    engine::Engine::Frame(dt);
    if (o.printFps) {
        auto done = Clock::now();
        s.fps.FrameDone(done - frameStart, done);
    }
    ++s.frames;
    if (mainSceneRunning) EndStartupBatch(s);
    return true;
}

#ifdef __EMSCRIPTEN__
// The page owns the pace: its animation frame calls Step, and the session outlives main.
int Run(const Options& options) {
    static Options kept;
    kept = options;
    static std::unique_ptr<Session> session;
    session = std::make_unique<Session>(kept);
    session->started = Session::Clock::now();
    std::vector<ScriptCommand> script;
    if (auto exit = StartUp(*session, script)) return *exit;
    ConnectPage();
    emscripten_set_main_loop(
        [] {
            if (Step(*session)) return;
            emscripten_cancel_main_loop();
            Finish(*session);
        },
        0, false);
    return 0;
}
#else
int Run(const Options& o) {
    Session session(o);
    session.started = Session::Clock::now();
    std::vector<ScriptCommand> script;
    if (auto exit = StartUp(session, script)) return *exit;
    while (Step(session))
        if (!o.headless) WaitForTheBeat(session);
    return Finish(session);
}
#endif

}  // namespace app
