// Start-up as a person sees it: the program run from the shell, wall time from exec to the home
// screen's first show and to the end of a one-frame run, and the peak memory of the process.
// The window case needs a display (run under Xvfb with DISPLAY set); without one it is skipped.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double seconds = 0;
    double homeShownSeconds = -1;
    long maxRssKb = 0;
    bool ok = false;
};

Run RunVolley(std::vector<std::string> args) {
    std::string dir = std::filesystem::temp_directory_path() / ("volley-startup-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    args.insert(args.begin(), VOLLEY_BINARY);
    args.insert(args.end(), {"--data-dir", dir});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Run r;
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, VOLLEY_BINARY, nullptr, nullptr, argv.data(), environ) != 0) return r;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.maxRssKb = usage.ru_maxrss;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream log(dir + "/volley.log");
    for (std::string line; std::getline(log, line);)
        if (auto at = line.find("Home screen shown at "); at != std::string::npos)
            r.homeShownSeconds = std::atof(line.c_str() + at + 21);
    std::filesystem::remove_all(dir);
    return r;
}

void Report(benchmark::State& state, std::vector<std::string> args) {
    double rss = 0, home = 0;
    int n = 0;
    for (auto _ : state) {
        Run r = RunVolley(args);
        if (!r.ok) {
            state.SkipWithError("volley failed");
            return;
        }
        state.SetIterationTime(r.seconds);
        rss = std::max(rss, double(r.maxRssKb));
        home += r.homeShownSeconds;
        ++n;
    }
    state.counters["peak_rss_MB"] = rss / 1024;
    if (home > 0) state.counters["home_shown_s"] = home / n;
}

// One frame headless: the program's own start-up and shutdown.
void BM_HeadlessOneFrame(benchmark::State& state) { Report(state, {"--headless", "--frames", "1"}); }
// Until the home screen has been shown (the loading scene's 90 frames run as fast as they can).
void BM_HeadlessToHome(benchmark::State& state) { Report(state, {"--headless", "--frames", "130"}); }
// In the window, at 60 frames a second: the loading scene takes at least 1.5 s.
void BM_WindowToHome(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb for the window figure");
        return;
    }
    Report(state, {"--frames", "130"});
}

BENCHMARK(BM_HeadlessOneFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_HeadlessToHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WindowToHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
