/*
 * Runs a batch of sessions as child processes of this same executable and merges their summaries
 * into a JSON and an HTML report. RunSimulation first prepares a seed, data folder and summary
 * path for each session, then keeps a limited pool of children going until all are accounted for.
 * The children hand back results only through their summary files, which are read after the pool
 * has drained. Merge adds up the shared counts and its result feeds both reports. A failed session
 * is left to the end, where it turns the exit code into 1.
 */
#include "app/simulation.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "app/report_html.h"
#include "engine/files.h"
#include "engine/json_record.h"

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;

// Both paths are made absolute before they are handed to the child.
struct SessionRun {
    int index = 0;
    uint64_t seed = 0;
    std::string dataDir, summary;
};

// Starts one session and returns its process id, or -1 if it could not be started.
pid_t Spawn(const Options& o, const SessionRun& run) {
    // The length is given in frames at 60 a second, so 10 minutes become 36000. The index doubles
    // as the day, which sets successive sessions one day apart.
    std::vector<std::string> args = {"volley",
                                     "--headless",
                                     "--autoplay",
                                     "--seed",
                                     std::to_string(run.seed),
                                     "--data-dir",
                                     run.dataDir,
                                     "--frames",
                                     std::to_string(int64_t{o.sessionMinutes} * 60 * 60),
                                     "--session-summary",
                                     run.summary,
                                     "--session-day",
                                     std::to_string(run.index)};
    if (!o.onlineParams.empty()) args.insert(args.end(), {"--online-params", o.onlineParams});
    // These pointers lead into the strings of args, so args must not change from here until the
    // spawn. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The sessions' own lines (the bot's summary, warnings) would scramble the progress bar;
    // each keeps its log in its data folder.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // /proc/self/exe starts the running binary wherever it lies; the first argument is only a
    // name. On an error pid may hold anything, hence the reset to -1.
    if (posix_spawn(&pid, "/proc/self/exe", &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

void Progress(int done, int total) {
    constexpr int kWidth = 40;
    // Integer division rounds down: 3 of 8 sessions fill 15 of the 40 places. A total of zero
    // shows a full bar and avoids dividing by zero.
    const int filled = total ? done * kWidth / total : kWidth;
    std::fprintf(stderr, "\r[%s%s] %d/%d sessions", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, ' ').c_str(), done, total);
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Adds the numbers of one tree to another, key by key, descending into objects. A key new to the
// target starts from zero, so shows of 3 and 2 give 5, and a reason seen in one session only is
// kept. Leaves must be numbers, as get would throw on others.
void AddCounts(engine::Json& into, const engine::Json& from) {
    for (auto it = from.begin(); it != from.end(); ++it) {
        engine::Json& target = into[it.key()];
        if (it.value().is_object()) {
            if (!target.is_object()) target = engine::Json::object();
            AddCounts(target, it.value());
        } else {
            target = (target.is_number() ? target.get<int64_t>() : 0) + it.value().get<int64_t>();
        }
    }
}

// Providers, draws and weights of every session taken together; each session keeps the rest.
engine::Json Merge(std::vector<engine::Json>& summaries, const Options& o, uint64_t firstSeed) {
    engine::Json report = engine::Json::object();
    report["sessions_run"] = summaries.size();
    report["session_minutes"] = o.sessionMinutes;
    report["first_seed"] = firstSeed;
    report["continued_data"] = !o.continueDataDir.empty();
    // Stays null when no file is named or it cannot be read. With exceptions off, bad JSON gives a
    // discarded value, which is reported as null as well.
    engine::Json networks;
    if (!o.adNetworks.empty())
        if (auto text = engine::files::ReadFile(o.adNetworks))
            networks = engine::Json::parse(*text, nullptr, false);
    report["ad_networks"] = networks.is_discarded() ? engine::Json() : networks;
    engine::Json providers = engine::Json::object(), draws = engine::Json::object();
    engine::Json weights = engine::Json::object();
    for (engine::Json& s : summaries) {
        // A summary without this key gets a null here, which has nothing to iterate and so adds
        // nothing.
        AddCounts(providers, s["providers"]);
        AddCounts(draws, s["draws"]);
        // The weights are the parameters', the same in every session that got its providers.
        for (auto it = s["weights"].begin(); it != s["weights"].end(); ++it)
            weights[it.key()] = it.value();
        // Changes the caller's summaries: the merged parts are dropped before the sessions are
        // copied into the report, so they don't appear twice.
        s.erase("providers");
        s.erase("draws");
        s.erase("weights");
    }
    report["providers"] = providers;
    report["draws"] = draws;
    report["weights"] = weights;
    report["sessions"] = summaries;
    return report;
}

}  // namespace

int RunSimulation(const Options& o) {
    std::error_code error;
    const fs::path dir = o.reportDir;
    fs::create_directories(dir / "sessions", error);
    if (error) {
        std::fprintf(stderr, "volley: cannot create %s: %s\n", o.reportDir.c_str(),
                     error.message().c_str());
        return 1;
    }
    // Session i uses the first seed plus i, so with 40 as the first seed the session with index 2
    // can be repeated alone with seed 42.
    const uint64_t firstSeed = o.seed ? *o.seed : 1;
    std::vector<SessionRun> runs;
    for (int i = 0; i < o.simulate; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%03d", i);
        SessionRun run{i, firstSeed + static_cast<uint64_t>(i), "",
                       fs::absolute(dir / "sessions" / (std::string(name) + ".json")).string()};
        if (o.continueDataDir.empty()) {
            run.dataDir = fs::absolute(dir / "sessions" / name).string();
            fs::remove_all(run.dataDir, error);  // a fresh folder: a new player
        } else {
            run.dataDir = fs::absolute(o.continueDataDir).string();
        }
        // Removes a summary left by an earlier run; otherwise a session that dies before writing
        // would be counted with old results.
        fs::remove(run.summary, error);
        // The child reads its own data folder, so the file must be in place before any session
        // starts. A failed copy ends the whole simulation.
        if (!o.adNetworks.empty()) {
            fs::create_directories(fs::path(run.dataDir) / "device", error);
            fs::copy_file(o.adNetworks, fs::path(run.dataDir) / "device" / "adnetworks.json",
                          fs::copy_options::overwrite_existing, error);
            if (error) {
                std::fprintf(stderr, "volley: cannot copy %s: %s\n", o.adNetworks.c_str(),
                             error.message().c_str());
                return 1;
            }
        }
        runs.push_back(run);
    }

    // One player's folder takes one session at a time, a day apart; fresh ones go side by side.
    const int parallel = o.continueDataDir.empty()
                             ? std::max(1, static_cast<int>(std::thread::hardware_concurrency()))
                             : 1;
    // Maps each live child to its session index, because waitpid reports only process ids.
    std::map<pid_t, int> running;
    std::vector<int> failed;
    size_t next = 0;
    int done = 0;
    Progress(0, o.simulate);
    while (done < o.simulate) {
        while (next < runs.size() && static_cast<int>(running.size()) < parallel) {
            pid_t pid = Spawn(o, runs[next]);
            // A session that could not start still counts as done, or the outer loop would never
            // reach its total.
            if (pid < 0) {
                failed.push_back(runs[next].index), ++done;
            } else {
                running[pid] = runs[next].index;
            }
            ++next;
        }
        // With no child left there is nothing to wait for; the outer condition decides whether to
        // go on.
        if (running.empty()) continue;
        int status = 0;
        pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) break;
        auto it = running.find(pid);
        if (it == running.end()) continue;
        // A child killed by a signal fails just like one with a nonzero exit code.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed.push_back(it->second);
        running.erase(it);
        Progress(++done, o.simulate);
    }

    std::vector<engine::Json> summaries;
    for (const SessionRun& run : runs) {
        auto text = engine::files::ReadFile(run.summary);
        engine::Json s = text ? engine::Json::parse(*text, nullptr, false) : engine::Json();
        // A missing, unreadable or malformed summary marks the session as failed, unless its exit
        // already did, so no index is listed twice. A session that exited badly but left a valid
        // summary is still merged.
        if (!s.is_object()) {
            if (std::find(failed.begin(), failed.end(), run.index) == failed.end())
                failed.push_back(run.index);
            continue;
        }
        summaries.push_back(std::move(s));
    }
    engine::Json report = Merge(summaries, o, firstSeed);
    std::ofstream(dir / "report.json")
        << report.dump(1, ' ', false, engine::Json::error_handler_t::replace) << "\n";
    std::ofstream(dir / "report.html") << ReportHtml(report);
    std::fprintf(stderr, "volley: %zu sessions in %s/report.json and report.html\n",
                 summaries.size(), o.reportDir.c_str());
    // Ads start only after the filter check has answered 0: say so when none did.
    if (!summaries.empty() && report["providers"].empty())
        std::fprintf(stderr,
                     "volley: no session created an ad provider; does the filter check's server "
                     "answer (see a session's volley.log)?\n");
    if (failed.empty()) return 0;
    // Failures were collected as they came up, so they are put in index order for the message.
    std::sort(failed.begin(), failed.end());
    std::string list;
    for (int i : failed) list += " " + std::to_string(i);
    std::fprintf(stderr, "volley: %zu sessions failed (see their data folders):%s\n", failed.size(),
                 list.c_str());
    return 1;
}

}  // namespace app
