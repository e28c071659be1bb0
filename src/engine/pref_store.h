#pragma once
// The preference store: one SQLite table of key -> text. Every write is its own committed
// transaction, so a crash never leaves half a value and a value is on disk once the call returns;
// inside a batch, the writes are on disk together once the batch commits.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// A key -> text store in one SQLite file with the table `prefs(key TEXT PRIMARY KEY, value TEXT
/// NOT NULL)`, readable and editable with the sqlite3 tool. Main thread only.
class PrefStore {
  public:
    /// Opens (creating if needed) the store file; nullptr and *error set when it cannot be opened.
    static std::unique_ptr<PrefStore> Open(const std::string& path, std::string* error = nullptr);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// Stores value under key, replacing it; one committed transaction, durable when it returns
    /// (inside a batch: when the batch commits).
    /// False (and an error logged) when SQLite fails; the old value is then kept.
    bool SetString(std::string_view key, std::string_view value);
    /// The stored text, byte for byte; nullopt when absent or on a read failure (logged).
    std::optional<std::string> GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    /// True when the key is absent afterwards (deleting a missing key succeeds).
    bool DeleteKey(std::string_view key);
    /// Every pair, sorted by key (byte order).
    std::vector<std::pair<std::string, std::string>> All() const;
    const std::string& Path() const { return mPath; }
    /// Values stored or deleted since the store opened: how tests count saves without a clock.
    int Changes() const;

    /// Groups the saves and deletes that follow into one transaction, made durable by the
    /// matching CommitBatch (or when the store closes): start-up writes many records with one
    /// sync. Nests; only the outermost commit syncs. False when SQLite cannot start it.
    bool BeginBatch();
    /// Ends the batch; false without one, or when the commit fails (the batch's writes are
    /// then rolled back and logged).
    bool CommitBatch();
    bool InBatch() const { return mBatchDepth > 0; }
    /// Called after each commit that reached the file: a browser page copies the file to its
    /// lasting storage then.
    void SetOnCommitted(std::function<void()> onCommitted) {
        mOnCommitted = std::move(onCommitted);
    }

  private:
    PrefStore(std::string path, sqlite3* db);
    bool Prepare();
    void LogFailure(std::string_view what) const;
    bool Commit();
    bool Finish(bool ok);

    std::string mPath;
    sqlite3* mDb = nullptr;
    // Prepared once: a save is then bind + step + reset, with no SQL compiled per call.
    sqlite3_stmt* mUpsert = nullptr;
    sqlite3_stmt* mSelect = nullptr;
    sqlite3_stmt* mDelete = nullptr;
    sqlite3_stmt* mSelectAll = nullptr;
    int mBatchDepth = 0;
    std::function<void()> mOnCommitted;
    bool mOpenTransaction = false;  // a batch, or a fresh store's table not yet committed
};

/// The process-wide store the game uses; installed once at start-up (tests install their own).
/// nullptr until something is installed.
PrefStore* Prefs();
/// Replaces (and closes) the previous store; nullptr uninstalls.
void InstallPrefs(std::unique_ptr<PrefStore> store);

}  // namespace engine
