// What one save of the player's data costs, against the floor: a bare SQLite upsert + commit of
// the same text with raw prepared statements. The two take turns within each iteration, so load
// from the rest of the machine falls on both alike.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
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

// The floor: one prepared upsert on a second file with the store's schema and pragmas.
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

void BM_SaveAgainstBareUpsert(benchmark::State& state) {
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
        // The scene the name promises: a saved record whose board holds a hundred floors.
        saveOnce();
        auto stored = engine::Prefs()->GetString("DataUserSave");
        auto parsed = engine::Json::parse(stored.value_or(""), nullptr, false);
        if (parsed.is_discarded() || !parsed.contains("boardList") ||
            parsed["boardList"].size() != 100) {
            state.SkipWithError("the saved record does not hold a 100-floor board");
            return;
        }
        std::string bareText;
        SaveTimes saves, bares;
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
                    ok = saveOnce() && ok;
                    saves.Add(Clock::now() - start);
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
        const double saveMedian = saves.At(0.5);
        const double bareMedian = bares.At(0.5);
        state.counters["save_median_us"] = saveMedian;
        state.counters["save_p99_us"] = saves.At(0.99);
        state.counters["bare_median_us"] = bareMedian;
        state.counters["bare_p99_us"] = bares.At(0.99);
        state.counters["median_ratio"] = bareMedian > 0 ? saveMedian / bareMedian : 0;
    }
    engine::Engine::Shutdown();
    ResetSingletons();
    engine::InstallPrefs(nullptr);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

BENCHMARK(BM_SaveAgainstBareUpsert)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

VOLLEY_BENCHMARK_MAIN()
