#include "engine/pref_store.h"

#include <sqlite3.h>

#include <cstring>

#include "engine/log.h"

namespace engine {
namespace {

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

std::unique_ptr<PrefStore>& Installed() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

}  // namespace

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path, std::string* error) {
    auto fail = [&](std::string reason) -> std::unique_ptr<PrefStore> {
        Log::Error("PrefStore: cannot open " + path + ": " + reason);
        if (error) *error = std::move(reason);
        return nullptr;
    };
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
        if (db && sqlite3_system_errno(db) != 0)
            reason += std::string(" (") + std::strerror(sqlite3_system_errno(db)) + ")";
        sqlite3_close(db);
        return fail(std::move(reason));
    }
    // SQLite falls back to read-only when it may not write; a store that cannot save is useless.
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close(db);
        return fail("the file is read-only");
    }
    sqlite3_busy_timeout(db, 2000);
    char* message = nullptr;
    // WAL + FULL: a commit is one synced append to the log, and survives a crash or power loss.
    // A fresh store's table is made in an open transaction that the first save (or batch)
    // commits, so a first launch syncs once for the table and everything it writes.
    const bool fresh = !HasTable(db);
    const std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; ") +
                              (fresh ? "BEGIN IMMEDIATE; " : "") + kSchema + ";";
    if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string reason = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        sqlite3_close(db);
        return fail(std::move(reason));
    }
    sqlite3_stmt* mode = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
        if (!name || std::string_view(name) != "wal")
            Log::Warning("PrefStore: " + path + " is not in WAL mode; saves are slower");
    }
    sqlite3_finalize(mode);
    std::unique_ptr<PrefStore> store(new PrefStore(path, db));
    store->mOpenTransaction = fresh;
    if (!store->Prepare()) return fail(sqlite3_errmsg(db));
    return store;
}

PrefStore::PrefStore(std::string path, sqlite3* db) : mPath(std::move(path)), mDb(db) {}

PrefStore::~PrefStore() {
    if (mOpenTransaction) Commit();
    for (sqlite3_stmt* stmt : {mUpsert, mSelect, mDelete, mSelectAll}) sqlite3_finalize(stmt);
    if (sqlite3_close(mDb) != SQLITE_OK) LogFailure("close");
}

bool PrefStore::Prepare() {
    auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
        return sqlite3_prepare_v3(mDb, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) ==
               SQLITE_OK;
    };
    return prepare(kUpsert, &mUpsert) && prepare(kSelect, &mSelect) && prepare(kDelete, &mDelete) &&
           prepare(kSelectAll, &mSelectAll);
}

void PrefStore::LogFailure(std::string_view what) const {
    Log::Error("PrefStore: " + std::string(what) + " failed on " + mPath + ": " +
               sqlite3_errmsg(mDb));
}

bool PrefStore::Commit() {
    mOpenTransaction = false;
    if (sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        if (mOnCommitted) mOnCommitted();
        return true;
    }
    LogFailure("commit");
    sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// Outside a batch a write commits itself, together with a fresh store's table if that is
// still waiting.
bool PrefStore::Finish(bool ok) {
    if (mBatchDepth > 0) return ok;
    if (mOpenTransaction) return Commit() && ok;
    // The statement was its own transaction, committed as it ended.
    if (ok && mOnCommitted) mOnCommitted();
    return ok;
}

bool PrefStore::BeginBatch() {
    if (mBatchDepth++ > 0 || mOpenTransaction) {
        mOpenTransaction = true;
        return true;
    }
    if (sqlite3_exec(mDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogFailure("start of a batch");
        --mBatchDepth;
        return false;
    }
    mOpenTransaction = true;
    return true;
}

bool PrefStore::CommitBatch() {
    if (mBatchDepth == 0) return false;
    if (--mBatchDepth > 0 || !mOpenTransaction) return true;
    return Commit();
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
    bool ok;
    {
        StatementUse use(mUpsert);
        ok = use.Bind(1, key) && use.Bind(2, value) && use.Step() == SQLITE_DONE;
    }
    if (!ok) LogFailure("save of '" + std::string(key) + "'");
    return Finish(ok);
}

std::optional<std::string> PrefStore::GetString(std::string_view key) const {
    StatementUse use(mSelect);
    if (!use.Bind(1, key)) {
        LogFailure("read of '" + std::string(key) + "'");
        return std::nullopt;
    }
    const int rc = use.Step();
    if (rc == SQLITE_ROW) return use.Column(0);
    if (rc != SQLITE_DONE) LogFailure("read of '" + std::string(key) + "'");
    return std::nullopt;
}

bool PrefStore::HasKey(std::string_view key) const { return GetString(key).has_value(); }

int PrefStore::Changes() const { return sqlite3_total_changes(mDb); }

bool PrefStore::DeleteKey(std::string_view key) {
    bool ok;
    {
        StatementUse use(mDelete);
        ok = use.Bind(1, key) && use.Step() == SQLITE_DONE;
    }
    if (!ok) LogFailure("delete of '" + std::string(key) + "'");
    return Finish(ok);
}

std::vector<std::pair<std::string, std::string>> PrefStore::All() const {
    std::vector<std::pair<std::string, std::string>> pairs;
    StatementUse use(mSelectAll);
    int rc;
    while ((rc = use.Step()) == SQLITE_ROW) pairs.emplace_back(use.Column(0), use.Column(1));
    if (rc != SQLITE_DONE) LogFailure("listing");
    return pairs;
}

PrefStore* Prefs() { return Installed().get(); }

void InstallPrefs(std::unique_ptr<PrefStore> store) { Installed() = std::move(store); }

}  // namespace engine
