// What one save of the player's data costs the frame thread (serialising the record and handing
// it to the store's writer), against the old policy: a synced SQLite upsert + commit of the same
// text on the calling thread, with raw prepared statements. The two take turns within each
// iteration, so load from the rest of the machine falls on both alike. The median hides what a
// player feels, so both report their p99 and their maximum. For the figures with a busy disk:
//   bench/disk_load.sh build/bench_save_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_main.h"
#include "core/data_user.h"
#include "core/singleton.h"
#include "engine/engine.h"
#include "engine/json_record.h"
#include "engine/pref_store.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void FillHundredFloors(DataUserSave& save) {
    save.coins = 1000;
    save.bestScore = 100;
    save.ballNum = 57;
    save.boardList->clear();
    for (int row = 0; row < 100; ++row) {
        std::vector<int> cells;
        for (int col = 0; col < 7; ++col) cells.push_back((row * 7 + col) % 3 == 0 ? row + 1 : 0);
        save.boardList->push_back(std::move(cells));
    }
}

// The old policy: one prepared upsert on a second file with the store's schema and pragmas,
// committed and synced before it returns.
class BareUpsert {
  public:
    explicit BareUpsert(const std::string& path) {
        mReady =
            sqlite3_open(path.c_str(), &mDb) == SQLITE_OK &&
            sqlite3_exec(mDb,
                         "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE IF NOT "
                         "EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
                         nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(mDb,
                               "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                               -1, &mUpsert, nullptr) == SQLITE_OK;
    }
    ~BareUpsert() {
        sqlite3_finalize(mUpsert);
        sqlite3_close(mDb);
    }
    bool Ready() const { return mReady; }
    bool Save(const std::string& text) {
        sqlite3_bind_text(mUpsert, 1, "DataUser", -1, SQLITE_STATIC);
        sqlite3_bind_text(mUpsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(mUpsert);
        sqlite3_reset(mUpsert);
        return rc == SQLITE_DONE;
    }

  private:
    sqlite3* mDb = nullptr;
    sqlite3_stmt* mUpsert = nullptr;
    bool mReady = false;
};

// Per-iteration times, so the median and the tail are real save times, not batch averages.
class SaveTimes {
  public:
    void Add(Clock::duration d) {
        mMicros.push_back(std::chrono::duration<double, std::micro>(d).count());
    }
    double At(double quantile) {
        if (mMicros.empty()) return 0;
        std::sort(mMicros.begin(), mMicros.end());
        const auto index = static_cast<size_t>(quantile * static_cast<double>(mMicros.size()));
        return mMicros[std::min(mMicros.size() - 1, index)];
    }

  private:
    std::vector<double> mMicros;
};

double ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// The record as committed in the file, read by a connection of its own.
std::string InFile(const fs::path& path) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::string text;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'DataUserSave'", -1, &stmt,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return text;
}

void BM_SaveHandOverAgainstSyncedUpsert(benchmark::State& state) {
    const fs::path folder =
        fs::temp_directory_path() / ("volley-save-bench-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        engine::InstallPrefs(engine::PrefStore::Open((folder / "prefs.db").string()));
        BareUpsert bare((folder / "bare.db").string());
        DataUser* user = DataUser::Instance();
        if (!engine::Prefs() || !bare.Ready() || !user) {
            state.SkipWithError("cannot open the stores");
            return;
        }
        DataUserSave& save = user->GetDataUser();
        FillHundredFloors(save);
        // A new text each time: SQLite skips rewriting a row whose bytes did not change, and then
        // commits without touching the disk, which no real save gets away with.
        auto saveOnce = [&] {
            ++save.coins;
            user->Save();
            return true;
        };
        // The scene the name promises: a saved record, on disk, whose board holds a hundred
        // floors.
        saveOnce();
        engine::Prefs()->Flush();
        auto parsed = engine::Json::parse(InFile(folder / "prefs.db"), nullptr, false);
        if (parsed.is_discarded() || !parsed.contains("boardList") ||
            parsed["boardList"].size() != 100) {
            state.SkipWithError("the saved record does not hold a 100-floor board");
            return;
        }
        std::string bareText;
        SaveTimes saves, bares;
        double saveCpuMax = 0;
        bool saveFirst = true;
        for (auto _ : state) {
            state.PauseTiming();
            ++save.coins;
            bareText = engine::ToJsonText(save);
            --save.coins;
            state.ResumeTiming();
            bool ok = true;
            // Alternate which goes first, so neither always follows the other's sync.
            for (int turn = 0; turn < 2; ++turn) {
                const auto start = Clock::now();
                if ((turn == 0) == saveFirst) {
                    const double cpuStart = ThreadCpuMicros();
                    ok = saveOnce() && ok;
                    const auto end = Clock::now();
                    saveCpuMax = std::max(saveCpuMax, ThreadCpuMicros() - cpuStart);
                    saves.Add(end - start);
                } else {
                    ok = bare.Save(bareText) && ok;
                    bares.Add(Clock::now() - start);
                }
            }
            saveFirst = !saveFirst;
            if (!ok) {
                state.SkipWithError("a save failed");
                break;
            }
        }
        // The hand-overs were saves only if the writer committed the last of them.
        const int coins = save.coins;
        if (!engine::Prefs()->Flush() ||
            engine::Json::parse(InFile(folder / "prefs.db"), nullptr, false).value("coins", -1) !=
                coins)
            state.SkipWithError("the last save is not in the file");
        state.counters["save_p50_us"] = saves.At(0.5);
        state.counters["save_p99_us"] = saves.At(0.99);
        state.counters["save_max_us"] = saves.At(1.0);
        // Against the wall-clock maximum: how much of it was this thread's own work, the rest
        // being the machine's other threads running instead.
        state.counters["save_max_cpu_us"] = saveCpuMax;
        state.counters["synced_p50_us"] = bares.At(0.5);
        state.counters["synced_p99_us"] = bares.At(0.99);
        state.counters["synced_max_us"] = bares.At(1.0);
    }
    engine::Engine::Shutdown();
    ResetSingletons();
    engine::InstallPrefs(nullptr);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

BENCHMARK(BM_SaveHandOverAgainstSyncedUpsert)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

VOLLEY_BENCHMARK_MAIN()
