// Start-up as a person sees it: the program run from the shell, wall time from exec to the home
// screen's first show and to the end of the run, and the peak memory of the process; against
// the floor, this benchmark run as a program that only loads the same libraries (it links the
// whole game) and creates the same renderer on the same surface, then exits.
// A run that should reach the home screen fails unless its log says the home screen was shown.
// The window case needs a display (run under Xvfb with DISPLAY set); without one it is skipped.
#include <SDL.h>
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

#include "app/app.h"
#include "bench_main.h"

extern char** environ;

namespace {

struct Run {
    double seconds = 0;
    double homeShownSeconds = -1;
    long maxRssKb = 0;
    bool ok = false;
};

std::string gSelf;  // this benchmark's own path, run again as the floor program

Run Spawn(const std::string& program, std::vector<std::string> args, const std::string& dir) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Run r;
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return r;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.maxRssKb = usage.ru_maxrss;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (dir.empty()) return r;
    std::ifstream log(dir + "/volley.log");
    for (std::string line; std::getline(log, line);)
        if (auto at = line.find("Home screen shown at "); at != std::string::npos)
            r.homeShownSeconds = std::atof(line.c_str() + at + 21);
    return r;
}

Run RunVolley(std::vector<std::string> args) {
    std::string dir =
        std::filesystem::temp_directory_path() / ("volley-startup-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    args.insert(args.end(), {"--data-dir", dir});
    Run r = Spawn(VOLLEY_BINARY, args, dir);
    std::filesystem::remove_all(dir);
    return r;
}

void Report(benchmark::State& state, std::vector<std::string> args, bool toHome) {
    double rss = 0, home = 0;
    int n = 0;
    for (auto _ : state) {
        Run r = RunVolley(args);
        if (!r.ok) {
            state.SkipWithError("volley failed");
            return;
        }
        if (toHome && r.homeShownSeconds < 0) {
            state.SkipWithError("the run ended before the home screen was shown");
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
void BM_HeadlessOneFrame(benchmark::State& state) {
    Report(state, {"--headless", "--frames", "1"}, false);
}
// Until the home screen has been shown (the loading scene's 90 frames run as fast as they can).
void BM_HeadlessToHome(benchmark::State& state) {
    Report(state, {"--headless", "--frames", "130"}, true);
}
// The floor of the run above: the same libraries loaded, the same renderer made, nothing else.
void BM_FloorLibrariesAndRenderer(benchmark::State& state) {
    double rss = 0;
    for (auto _ : state) {
        Run r = Spawn(gSelf, {"--floor-program"}, "");
        if (!r.ok) {
            state.SkipWithError("the floor program failed");
            return;
        }
        state.SetIterationTime(r.seconds);
        rss = std::max(rss, double(r.maxRssKb));
    }
    state.counters["peak_rss_MB"] = rss / 1024;
}
// In the window, at 60 frames a second: the loading scene takes at least 1.5 s.
void BM_WindowToHome(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb for the window figure");
        return;
    }
    Report(state, {"--frames", "130"}, true);
}

BENCHMARK(BM_HeadlessOneFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_HeadlessToHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FloorLibrariesAndRenderer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_WindowToHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor program: what the headless game does before its own work, and nothing more.
int FloorProgram() {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    bool ok = renderer != nullptr;
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    // Referenced so the game's libraries are linked in and loaded, as they are for the game.
    volatile auto run = &app::Run;
    (void)run;
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--floor-program") return FloorProgram();
    gSelf = argv[0];
    return bench::Main(argc, argv);
}
