#include "engine/pref_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>

#include "engine/log.h"
#include "engine/threads.h"
#ifndef VOLLEY_NO_THREADS
#include <thread>
#endif

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A frame's saves, and the several of a turn's end, land within this and share one commit.
constexpr auto kSettle = 20ms;
// After a failed commit (disk full, the file locked by the sqlite3 tool) the values wait this
// long before the next try, unless someone flushes.
constexpr auto kRetry = 250ms;
// The writer retries on its own, so it need not wait long for a lock.
constexpr int kBusyMs = 200;
// SQLite's own default threshold, but checkpointed by the writer instead of inside a commit.
constexpr int kCheckpointPages = 1000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs ORDER BY key";

// The statement is always reset before returning, so its bound text (SQLITE_STATIC) may point
// into the caller's buffers.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* stmt) : mStmt(stmt) {}
    ~StatementUse() {
        sqlite3_reset(mStmt);
        sqlite3_clear_bindings(mStmt);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    bool Bind(int index, std::string_view text) {
        return sqlite3_bind_text64(mStmt, index, text.data(), text.size(), SQLITE_STATIC,
                                   SQLITE_UTF8) == SQLITE_OK;
    }
    int Step() { return sqlite3_step(mStmt); }
    std::string Column(int index) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(mStmt, index));
        const int size = sqlite3_column_bytes(mStmt, index);
        return bytes ? std::string(bytes, static_cast<size_t>(size)) : std::string();
    }

  private:
    sqlite3_stmt* mStmt;
};

bool HasTable(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    bool found = sqlite3_prepare_v2(
                     db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                     &stmt, nullptr) == SQLITE_OK &&
                 sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool PreparePersistent(sqlite3* db, const char* sql, sqlite3_stmt** stmt) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK;
}

std::unique_ptr<PrefStore>& Installed() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

}  // namespace

// Two connections: the writer's, used only by the writer (and by Open and the destructor while
// no writer runs), and the readers', used only by the main thread. In WAL mode neither waits for
// the other, so a read never waits for a sync.
struct PrefStore::State {
    // A value handed over and not yet committed; nullopt is a delete. seq orders hand-overs.
    struct Entry {
        std::optional<std::string> value;
        uint64_t seq = 0;
    };

    std::string path;
    sqlite3* writeDb = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    bool writeOpen = false;  // a fresh store's table, created but not yet committed
    int walPages = 0;        // the log's length after the last commit
    sqlite3* readDb = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* selectAll = nullptr;
    std::atomic<bool> tableCommitted{false};
    int changes = 0;
    int batchDepth = 0;

    std::mutex mutex;
    std::map<std::string, Entry, std::less<>> pending;
    uint64_t handed = 0;       // seq of the latest hand-over
    uint64_t attempted = 0;    // every hand-over up to this was in a finished commit attempt
    uint64_t committed = 0;    // every hand-over up to this is on disk
    uint64_t flushWanted = 0;  // a Flush waits for an attempt that covers this
    bool held = false;         // inside BeginBatch / CommitBatch
    bool failing = false;
    Clock::time_point dueAt{};
    bool stop = false;
    std::function<void()> onCommitted;
#ifndef VOLLEY_NO_THREADS
    std::condition_variable wake, done;
    std::thread writer;
#endif

    ~State() {
        for (sqlite3_stmt* stmt : {upsert, erase, select, selectAll}) sqlite3_finalize(stmt);
        if (writeDb && sqlite3_close(writeDb) != SQLITE_OK) LogFailure(writeDb, "close");
        if (readDb && sqlite3_close(readDb) != SQLITE_OK) LogFailure(readDb, "close");
    }

    void LogFailure(sqlite3* db, std::string_view what) const {
        Log::Error("PrefStore: " + std::string(what) + " failed on " + path + ": " +
                   sqlite3_errmsg(db));
    }

    bool Due(Clock::time_point now) const {
        if (pending.empty()) return false;
        return flushWanted > attempted || (!held && now >= dueAt);
    }

    // False while the last commit failed: the value waits for the retry.
    bool HandOver(std::string_view key, std::optional<std::string_view> value) {
        std::lock_guard lock(mutex);
        const bool first = pending.empty();
        auto it = pending.find(key);
        if (it == pending.end()) it = pending.emplace(std::string(key), Entry{}).first;
        it->second.value = value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
        it->second.seq = ++handed;
        ++changes;
        // A value joining ones already waiting keeps their due time; a failure's wait stays.
        if (first && !failing) {
            dueAt = Clock::now() + kSettle;
#ifndef VOLLEY_NO_THREADS
            wake.notify_one();
#endif
        }
        return !failing;
    }

    // One commit attempt of everything pending; lock held on entry and exit, released while
    // SQLite works.
    void RunBatch(std::unique_lock<std::mutex>& lock) {
        std::vector<std::pair<std::string, std::optional<std::string>>> batch;
        batch.reserve(pending.size());
        for (const auto& [key, entry] : pending) batch.emplace_back(key, entry.value);
        const uint64_t upto = handed;
        lock.unlock();
        const bool ok = Write(batch);
        lock.lock();
        attempted = std::max(attempted, upto);
        if (ok) {
            committed = std::max(committed, upto);
            std::erase_if(pending, [&](const auto& kv) { return kv.second.seq <= upto; });
            if (failing) Log::Info("PrefStore: saving to " + path + " works again");
            if (onCommitted) onCommitted();
            failing = false;
            dueAt = Clock::now();  // what came in during the commit has waited long enough
        } else {
            failing = true;
            dueAt = Clock::now() + kRetry;
        }
#ifndef VOLLEY_NO_THREADS
        done.notify_all();
#endif
    }

    // One transaction for the batch; on any failure it is rolled back whole and logged.
    bool Write(const std::vector<std::pair<std::string, std::optional<std::string>>>& batch) {
        auto fail = [&](const std::string& what) {
            // Only the first failure of a run of them is logged: the retries would repeat it.
            if (!failing)
                LogFailure(writeDb, what + " of " + std::to_string(batch.size()) +
                                        " values (kept for a retry)");
            Exec(writeDb, "ROLLBACK");
            writeOpen = false;
            return false;
        };
        if (!writeOpen && !Exec(writeDb, "BEGIN IMMEDIATE")) return fail("start of a commit");
        // A rolled-back first commit took the fresh table with it.
        if (!tableCommitted && !Exec(writeDb, kSchema)) return fail("creating the table");
        writeOpen = true;
        for (const auto& [key, value] : batch) {
            StatementUse use(value ? upsert : erase);
            const bool ok =
                use.Bind(1, key) && (!value || use.Bind(2, *value)) && use.Step() == SQLITE_DONE;
            if (!ok) return fail("save of '" + key + "'");
        }
        if (!Exec(writeDb, "COMMIT")) return fail("commit");
        writeOpen = false;
        tableCommitted = true;
        // The log is copied back into the file here, off the main thread; PASSIVE never waits
        // for a reader.
        if (walPages >= kCheckpointPages) {
            if (sqlite3_wal_checkpoint_v2(writeDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                          nullptr) != SQLITE_OK)
                LogFailure(writeDb, "checkpoint");
            walPages = 0;
        }
        return true;
    }

#ifndef VOLLEY_NO_THREADS
    void WriterLoop() {
        std::unique_lock lock(mutex);
        while (!stop) {
            if (Due(Clock::now())) {
                RunBatch(lock);
            } else if (pending.empty() || (held && flushWanted <= attempted)) {
                wake.wait(lock);
            } else {
                wake.wait_until(lock, dueAt);
            }
        }
    }
#endif

    // The reader's statements need the table, which a fresh store has only after its first
    // commit; until then everything a reader sees is pending.
    bool ReaderReady() {
        if (select) return true;
        if (!tableCommitted) return false;
        if (PreparePersistent(readDb, kSelect, &select) &&
            PreparePersistent(readDb, kSelectAll, &selectAll))
            return true;
        LogFailure(readDb, "preparing the reads");
        sqlite3_finalize(select);
        select = nullptr;
        return false;
    }
};

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path, std::string* error) {
    auto state = std::make_unique<State>();
    state->path = path;
    auto fail = [&](std::string reason) -> std::unique_ptr<PrefStore> {
        Log::Error("PrefStore: cannot open " + path + ": " + reason);
        if (error) *error = std::move(reason);
        return nullptr;
    };
    auto open = [&](sqlite3** db) -> std::optional<std::string> {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), db, flags, nullptr) != SQLITE_OK) {
            std::string reason = *db ? sqlite3_errmsg(*db) : "out of memory";
            if (*db && sqlite3_system_errno(*db) != 0)
                reason += std::string(" (") + std::strerror(sqlite3_system_errno(*db)) + ")";
            return reason;
        }
        // SQLite falls back to read-only when it may not write; a store that cannot save is
        // useless.
        if (sqlite3_db_readonly(*db, "main") == 1) return "the file is read-only";
        sqlite3_busy_timeout(*db, kBusyMs);
        return std::nullopt;
    };
    if (auto reason = open(&state->writeDb)) return fail(*reason);
    sqlite3* db = state->writeDb;
    // WAL + FULL: a commit is one synced append to the log, and survives a crash or power loss.
    // Checkpoints are the writer's (below), never part of a commit. A fresh store's table is
    // made in an open transaction that the first batch commits, so a first launch syncs once for
    // the table and everything it writes.
    const bool fresh = !HasTable(db);
    const std::string setup = std::string(
                                  "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
                                  "PRAGMA wal_autocheckpoint=0; ") +
                              (fresh ? "BEGIN IMMEDIATE; " : "") + kSchema + ";";
    char* message = nullptr;
    if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string reason = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return fail(std::move(reason));
    }
    state->writeOpen = fresh;
    state->tableCommitted = !fresh;
    sqlite3_stmt* mode = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
        if (!name || std::string_view(name) != "wal")
            Log::Warning("PrefStore: " + path + " is not in WAL mode; saves are slower");
    }
    sqlite3_finalize(mode);
    // Installed after the pragma (which would replace it): it only notes the log's length.
    sqlite3_wal_hook(
        db,
        [](void* pages, sqlite3*, const char*, int count) {
            *static_cast<int*>(pages) = count;
            return SQLITE_OK;
        },
        &state->walPages);
    if (!PreparePersistent(db, kUpsert, &state->upsert) ||
        !PreparePersistent(db, kDelete, &state->erase))
        return fail(sqlite3_errmsg(db));
    if (auto reason = open(&state->readDb)) return fail(*reason);
    if (!fresh && !state->ReaderReady()) return fail(sqlite3_errmsg(state->readDb));
#ifndef VOLLEY_NO_THREADS
    state->writer = std::thread([s = state.get()] { s->WriterLoop(); });
#endif
    return std::unique_ptr<PrefStore>(new PrefStore(std::move(state)));
}

PrefStore::PrefStore(std::unique_ptr<State> state) : mState(std::move(state)) {}

PrefStore::~PrefStore() {
    State& s = *mState;
    if (!Flush()) {
        std::lock_guard lock(s.mutex);
        Log::Error("PrefStore: " + std::to_string(s.pending.size()) + " values were not saved to " +
                   s.path);
    }
#ifndef VOLLEY_NO_THREADS
    {
        std::lock_guard lock(s.mutex);
        s.stop = true;
    }
    s.wake.notify_one();
    s.writer.join();
#endif
    // A fresh store that was never written to: its table is still in the open transaction. It
    // is committed, so the file holds the table whatever reads it next.
    if (s.writeOpen && !Exec(s.writeDb, "COMMIT")) Exec(s.writeDb, "ROLLBACK");
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
    return mState->HandOver(key, value);
}

bool PrefStore::DeleteKey(std::string_view key) { return mState->HandOver(key, std::nullopt); }

std::optional<std::string> PrefStore::GetString(std::string_view key) const {
    State& s = *mState;
    {
        // Pending first: an entry leaves the map only once it is committed, so a key not found
        // here is read from the file as it stands.
        std::lock_guard lock(s.mutex);
        if (auto it = s.pending.find(key); it != s.pending.end()) return it->second.value;
    }
    if (!s.ReaderReady()) return std::nullopt;
    StatementUse use(s.select);
    if (!use.Bind(1, key)) {
        s.LogFailure(s.readDb, "read of '" + std::string(key) + "'");
        return std::nullopt;
    }
    const int rc = use.Step();
    if (rc == SQLITE_ROW) return use.Column(0);
    if (rc != SQLITE_DONE) s.LogFailure(s.readDb, "read of '" + std::string(key) + "'");
    return std::nullopt;
}

bool PrefStore::HasKey(std::string_view key) const { return GetString(key).has_value(); }

std::vector<std::pair<std::string, std::string>> PrefStore::All() const {
    State& s = *mState;
    std::map<std::string, std::optional<std::string>, std::less<>> pending;
    {
        // Copied before the file is read: what the writer commits meanwhile is in the copy.
        std::lock_guard lock(s.mutex);
        for (const auto& [key, entry] : s.pending) pending.emplace(key, entry.value);
    }
    std::map<std::string, std::string, std::less<>> all;
    if (s.ReaderReady()) {
        StatementUse use(s.selectAll);
        int rc;
        while ((rc = use.Step()) == SQLITE_ROW) all.emplace(use.Column(0), use.Column(1));
        if (rc != SQLITE_DONE) s.LogFailure(s.readDb, "listing");
    }
    for (auto& [key, value] : pending) {
        if (value)
            all[key] = std::move(*value);
        else
            all.erase(key);
    }
    return {std::make_move_iterator(all.begin()), std::make_move_iterator(all.end())};
}

const std::string& PrefStore::Path() const { return mState->path; }

int PrefStore::Changes() const { return mState->changes; }

bool PrefStore::BeginBatch() {
    std::lock_guard lock(mState->mutex);
    ++mState->batchDepth;
    mState->held = true;
    return true;
}

bool PrefStore::CommitBatch() {
    State& s = *mState;
    std::lock_guard lock(s.mutex);
    if (s.batchDepth == 0) return false;
    if (--s.batchDepth > 0) return true;
    s.held = false;
    if (!s.failing) s.dueAt = Clock::now();
#ifndef VOLLEY_NO_THREADS
    s.wake.notify_one();
#endif
    return true;
}

bool PrefStore::Flush() {
    State& s = *mState;
    std::unique_lock lock(s.mutex);
    if (s.pending.empty()) return true;
    const uint64_t target = s.handed;
    s.flushWanted = std::max(s.flushWanted, target);
#ifndef VOLLEY_NO_THREADS
    s.wake.notify_one();
    s.done.wait(lock, [&] { return s.attempted >= target; });
#else
    s.RunBatch(lock);
#endif
    return s.committed >= target;
}

void PrefStore::CommitDue() {
#ifdef VOLLEY_NO_THREADS
    State& s = *mState;
    std::unique_lock lock(s.mutex);
    if (s.Due(Clock::now())) s.RunBatch(lock);
#endif
}

void PrefStore::SetOnCommitted(std::function<void()> onCommitted) {
    std::lock_guard lock(mState->mutex);
    mState->onCommitted = std::move(onCommitted);
}

PrefStore* Prefs() { return Installed().get(); }

void InstallPrefs(std::unique_ptr<PrefStore> store) { Installed() = std::move(store); }

}  // namespace engine
