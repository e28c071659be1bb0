// The download queue under load, against a loopback cpp-httplib server in this process.
//   Frame:    50 downloads (icons, slow pictures, error answers, killed connections, a refused
//             port) while the frame loop runs at 60 frames a second on the real clock: the time
//             each frame spends in the HTTP layer (Send and Pump, completion handlers excluded).
//   Overhead: the same 50 with frames 0.1 ms apart (game clock = real clock), so the frame
//             clock's own step is negligible: per task, the time from the previous completion to
//             the request leaving, minus the task's configured delay.
//   Memory:   the largest picture the cache takes (8 MB) streamed into it: peak resident memory
//             above the idle game.
// Each run first checks that its downloads really ran as described and fails otherwise.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench_main.h"
#include "core/download_limits.h"
#include "core/singleton.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/http_client.h"
#include "engine/log.h"
#include "promo/asset_downloader.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Real time and this thread's CPU time; on a busy machine the two part when we are preempted.
struct Span {
    double wall = 0, cpu = 0;
    Span operator-(const Span& o) const { return {wall - o.wall, cpu - o.cpu}; }
    Span& operator+=(const Span& o) {
        wall += o.wall;
        cpu += o.cpu;
        return *this;
    }
};

struct Stopwatch {
    Clock::time_point wall = Clock::now();
    double cpu = ThreadCpuSeconds();
    Span Elapsed() const { return {Since(wall), ThreadCpuSeconds() - cpu}; }
};

// The real client, timed: time spent in Send and Pump, less the handlers Pump runs.
class TimedHttp final : public engine::HttpClient {
  public:
    TimedHttp() : mReal(engine::CreateHttpClient()) {}
    Id Send(std::unique_ptr<engine::HttpRequest> request) override {
        const Stopwatch watch;
        request->onFinished = [this, inner = std::move(request->onFinished)](
                                  const engine::HttpRequest& r,
                                  const engine::HttpResponse* response) {
            const Stopwatch handler;
            if (inner) inner(r, response);
            mHandlers += handler.Elapsed();
        };
        const Id id = mReal->Send(std::move(request));
        mFrame += watch.Elapsed();
        ++sent;
        return id;
    }
    void Pump() override {
        const Stopwatch watch;
        const Span handlersBefore = mHandlers;
        mReal->Pump();
        mFrame += watch.Elapsed() - (mHandlers - handlersBefore);
    }
    void Abort(Id id) override { mReal->Abort(id); }
    void DropAll() override { mReal->DropAll(); }
    int InFlight() const override { return mReal->InFlight(); }
    Span TakeFrame() { return std::exchange(mFrame, Span{}); }

    int sent = 0;

  private:
    std::unique_ptr<engine::HttpClient> mReal;
    Span mFrame;
    Span mHandlers;
};

constexpr size_t kBigSize = download_limits::kPicture.maxBytes;

// The cache takes only whole pictures: a real one, padded after its end to size bytes.
std::string PictureOfSize(size_t size) {
    std::string bytes =
        engine::files::ReadFile(std::string(VOLLEY_ASSET_DIR) + "/promo/icon/comet_hop.png")
            .value_or("");
    bytes.resize(std::max(size, bytes.size()), '\0');
    return bytes;
}

struct Server {
    httplib::Server http;
    std::thread thread;
    int port = 0;
    std::atomic<int> slowServed{0}, cutServed{0}, missingServed{0};
    const std::string bigPicture = PictureOfSize(kBigSize);  // made before the idle figure

    Server() {
        http.Get(R"(/icon/\d+)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(PictureOfSize(20000), "image/png");
        });
        // A slow server: 64 KB in 8 pieces, 50 ms apart.
        http.Get(R"(/slow/\d+)", [this](const httplib::Request&, httplib::Response& res) {
            ++slowServed;
            res.set_content_provider(65536, "image/png",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         static const std::string picture = PictureOfSize(65536);
                                         std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                         const std::string piece = picture.substr(offset, 8192);
                                         return sink.write(piece.data(), piece.size());
                                     });
        });
        http.Get(R"(/missing/\d+)", [this](const httplib::Request&, httplib::Response& res) {
            ++missingServed;
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // The connection dies a third of the way into the body.
        http.Get(R"(/cut/\d+)", [this](const httplib::Request&, httplib::Response& res) {
            ++cutServed;
            res.set_content_provider(300000, "image/png",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset >= 100000) return false;
                                         std::string piece(100000, 'c');
                                         return sink.write(piece.data(), piece.size());
                                     });
        });
        http.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("0", "text/plain");
        });
        http.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kBigSize, "image/png",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         return sink.write(bigPicture.data() + offset,
                                                           std::min<size_t>(length, 65536));
                                     });
        });
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
    }
    ~Server() {
        http.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
};

std::string RefusedUrl() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/refused";
}

// A fresh engine and data folder, with the timed client installed.
struct Game {
    std::string dir;
    TimedHttp* http = nullptr;

    Game() {
        char tmpl[] = "/tmp/volley-download-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        engine::files::SetDataPath(dir);
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        engine::Engine::Shutdown();
        ResetSingletons();
        auto timed = std::make_unique<TimedHttp>();
        http = timed.get();
        engine::InstallHttp(std::move(timed));
    }
    ~Game() {
        engine::Engine::Shutdown();
        ResetSingletons();
        engine::InstallHttp(nullptr);
        fs::remove_all(dir);
    }
};

struct Task {
    std::string url;
    bool isContent;
    float delay;
    int retry;
    bool succeeds;
};

// 50 downloads as the game makes them: icons (0.2 s, retry 1), pictures from a slow server
// (0.5 s, retry 1), text (0 s, retry 3), and failures: 404s, killed connections, a refused port.
std::vector<Task> Scene(const Server& s) {
    std::vector<Task> tasks;
    for (int i = 0; i < 50; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 10) {
            case 1:
                tasks.push_back({s.Url("/slow/" + n), false, 0.5f, 1, true});
                break;
            case 3:
                tasks.push_back({s.Url("/missing/" + n), false, 0.2f, 1, false});
                break;
            case 5:
                tasks.push_back({s.Url("/cut/" + n), false, 0.2f, 1, false});
                break;
            case 7:
                tasks.push_back(i == 7 ? Task{RefusedUrl(), false, 0.2f, 1, false}
                                       : Task{s.Url("/text"), true, 0.f, 3, true});
                break;
            default:
                tasks.push_back({s.Url("/icon/" + n), false, 0.2f, 1, true});
                break;
        }
    }
    return tasks;
}

struct SceneRun {
    bool ok = false;
    std::string why;
    double maxFrameHttp = 0, p99FrameHttp = 0, meanFrameHttp = 0;
    double maxFrameHttpCpu = 0;  // the most CPU time the HTTP layer took in one frame
    int frames = 0, framesWithTransfers = 0;
    double meanOverhead = 0, medianOverhead = 0, maxOverhead = 0;
    double maxFrame = 0;  // the whole frame, for telling a stall of ours from the machine's
    double seconds = 0;
};

// Runs the 50 downloads. paced: 60 frames a second of real time, as in the window; otherwise
// frames run back to back. Either way the game clock follows the real one.
SceneRun RunScene(bool paced) {
    Server server;
    Game game;
    std::vector<Task> tasks = Scene(server);
    std::map<std::string, float> delayOf;
    std::vector<std::pair<Clock::time_point, std::string>> lines;
    std::mutex linesLock;
    const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view text) {
        if (text.starts_with("AssetDownloader start download: ") ||
            text.starts_with("AssetDownloader state: ") ||
            text.starts_with("Request finished Successfully"))
            lines.emplace_back(Clock::now(), std::string(text));
    });
    int callbacks = 0, expectedCallbacks = 0;
    const auto queuedAt = Clock::now();
    for (auto& t : tasks) {
        delayOf[t.url] = t.delay;
        expectedCallbacks += t.succeeds;
        auto cb = [&callbacks](std::string) { ++callbacks; };
        if (t.isContent)
            AssetDownloader::Instance()->DownloadContent(t.url, t.delay, t.retry, cb);
        else
            AssetDownloader::Instance()->DownloadFile(t.url, t.delay, t.retry, cb);
    }

    SceneRun r;
    std::vector<double> frameHttp;
    const auto start = Clock::now();
    auto last = start;
    auto deadline = start;
    const auto step =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    AssetDownloader& queue = *AssetDownloader::Instance();
    while ((queue.isRunning || !queue.taskList.empty()) && Since(start) < 120) {
        const auto now = Clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        const bool inFlight = game.http->InFlight() > 0;
        engine::Engine::Frame(static_cast<float>(std::min(dt, 0.1)));
        const Span http = game.http->TakeFrame();
        frameHttp.push_back(http.wall);
        r.maxFrameHttpCpu = std::max(r.maxFrameHttpCpu, http.cpu);
        r.maxFrame = std::max(r.maxFrame, Since(now));
        r.framesWithTransfers += inFlight;
        if (paced) {
            deadline += step;
            if (deadline > Clock::now()) std::this_thread::sleep_until(deadline);
        } else {
            // A short nap instead of a spin, so a busy machine's scheduler wakes us promptly.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    r.seconds = Since(start);
    engine::Log::RemoveSink(sink);

    // The scene must be what the name says.
    int starts = 0, errors = 0, serverErrors = 0;
    for (auto& [t, text] : lines) {
        starts += text.starts_with("AssetDownloader start download: ");
        errors += text == "AssetDownloader state: Error";
        serverErrors += text.starts_with("Request finished Successfully");
    }
    if (queue.isRunning || !queue.taskList.empty())
        r.why = "the queue did not drain";
    else if (callbacks != expectedCallbacks)
        r.why =
            "callbacks " + std::to_string(callbacks) + " of " + std::to_string(expectedCallbacks);
    else if (starts != 50 + 6)
        r.why = "requests sent: " + std::to_string(starts);
    else if (errors != 12 || serverErrors != 5)
        r.why = "failures: " + std::to_string(errors) + " errors, " + std::to_string(serverErrors) +
                " error answers";
    else if (server.slowServed != 5 || server.cutServed != 10 || server.missingServed != 5)
        r.why = "the server did not see the slow and failing requests";
    else if (game.http->sent != starts)
        r.why = "the queue did not go through the timed client";
    if (!r.why.empty()) return r;

    // Overhead: each attempt's start, against the completion before it (or the queueing).
    Clock::time_point ready = queuedAt;
    std::vector<double> overheads;
    for (auto& [t, text] : lines) {
        if (text.starts_with("AssetDownloader start download: ")) {
            const std::string url =
                text.substr(std::string_view("AssetDownloader start download: ").size());
            overheads.push_back(std::chrono::duration<double>(t - ready).count() - delayOf[url]);
            if (std::getenv("DOWNLOAD_BENCH_VERBOSE"))
                std::fprintf(stderr, "%8.3f ms  %s\n", overheads.back() * 1e3, url.c_str());
        } else if (text.starts_with("AssetDownloader state: ")) {
            ready = t;
        }
    }
    r.frames = static_cast<int>(frameHttp.size());
    std::vector<double> sorted = frameHttp;
    std::sort(sorted.begin(), sorted.end());
    r.maxFrameHttp = sorted.back();
    r.p99FrameHttp = sorted[sorted.size() * 99 / 100];
    for (double f : frameHttp) r.meanFrameHttp += f / frameHttp.size();
    for (double o : overheads) r.meanOverhead += o / overheads.size();
    std::sort(overheads.begin(), overheads.end());
    r.maxOverhead = overheads.back();
    r.medianOverhead = overheads[overheads.size() / 2];
    r.ok = true;
    return r;
}

void BM_FrameTimeInHttpLayer(benchmark::State& state) {
    SceneRun r;
    for (auto _ : state) {
        r = RunScene(true);
        if (!r.ok) {
            state.SkipWithError(("scene check failed: " + r.why).c_str());
            return;
        }
        state.SetIterationTime(r.seconds);
    }
    state.counters["max_frame_http_ms"] = r.maxFrameHttp * 1e3;
    state.counters["max_frame_http_cpu_ms"] = r.maxFrameHttpCpu * 1e3;
    state.counters["p99_frame_http_ms"] = r.p99FrameHttp * 1e3;
    state.counters["mean_frame_http_ms"] = r.meanFrameHttp * 1e3;
    state.counters["frames"] = r.frames;
    state.counters["frames_with_transfers"] = r.framesWithTransfers;
    state.counters["max_frame_ms"] = r.maxFrame * 1e3;
    state.counters["overhead_per_task_ms"] = r.meanOverhead * 1e3;
}

void BM_QueueOverheadPerTask(benchmark::State& state) {
    SceneRun r;
    for (auto _ : state) {
        r = RunScene(false);
        if (!r.ok) {
            state.SkipWithError(("scene check failed: " + r.why).c_str());
            return;
        }
        state.SetIterationTime(r.seconds);
    }
    state.counters["overhead_per_task_ms"] = r.meanOverhead * 1e3;
    state.counters["median_overhead_ms"] = r.medianOverhead * 1e3;
    state.counters["max_overhead_ms"] = r.maxOverhead * 1e3;
    state.counters["max_frame_http_ms"] = r.maxFrameHttp * 1e3;
    state.counters["max_frame_ms"] = r.maxFrame * 1e3;
    state.counters["frames"] = r.frames;
}

long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field)) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

void BM_PeakMemoryOfLargestPictureDownload(benchmark::State& state) {
    for (auto _ : state) {
        Server server;
        Game game;
        AssetDownloader& queue = *AssetDownloader::Instance();
        // The idle game: the manager, the client and the server up, one small download done.
        std::string path;
        queue.DownloadFile(server.Url("/icon/0"), 0, 0, [&](std::string p) { path = p; });
        for (int i = 0; i < 600 && path.empty(); ++i) {
            engine::Engine::Frame(1.f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const long idleKb = StatusKb("VmRSS:");
        std::ofstream("/proc/self/clear_refs") << "5";  // restart the peak from here
        path.clear();
        double maxFrame = 0, maxFrameCpu = 0;
        const auto start = Clock::now();
        queue.DownloadFile(server.Url("/big"), 0, 1, [&](std::string p) { path = p; });
        // At 60 frames a second, as the game runs it.
        auto deadline = start;
        int frames = 0;
        while (path.empty() && Since(start) < 60) {
            engine::Engine::Frame(1.f / 60);
            const Span http = game.http->TakeFrame();
            if (std::getenv("DOWNLOAD_BENCH_VERBOSE") && http.wall > 0.001)
                std::fprintf(stderr, "frame %d: %.3f ms in HTTP (%.3f ms CPU)\n", frames,
                             http.wall * 1e3, http.cpu * 1e3);
            maxFrame = std::max(maxFrame, http.wall);
            maxFrameCpu = std::max(maxFrameCpu, http.cpu);
            ++frames;
            deadline += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(deadline);
        }
        const double seconds = Since(start);
        const long peakKb = StatusKb("VmHWM:");
        std::error_code ec;
        if (path.empty() || fs::file_size(path, ec) != kBigSize) {
            state.SkipWithError("the 8 MB picture did not arrive whole in the cache");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["idle_MB"] = idleKb / 1024.0;
        state.counters["peak_above_idle_MB"] = (peakKb - idleKb) / 1024.0;
        state.counters["max_frame_http_ms"] = maxFrame * 1e3;
        state.counters["max_frame_http_cpu_ms"] = maxFrameCpu * 1e3;
        state.counters["frames"] = frames;
    }
}

BENCHMARK(BM_FrameTimeInHttpLayer)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_QueueOverheadPerTask)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_PeakMemoryOfLargestPictureDownload)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

VOLLEY_BENCHMARK_MAIN()
