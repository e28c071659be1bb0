#pragma once
// The preference store: one SQLite table of key -> text. A save hands the text to one writer
// thread and returns at once; the writer commits everything changed since its last batch as one
// transaction, with synchronous=FULL, so a crash never leaves half a value and what it committed
// survives a power loss. A kill loses at most the last half second of saves; Flush waits for all.
//
// Built with VOLLEY_NO_THREADS (or for the web), there is no thread: the same batches run on the
// caller's thread, from CommitDue once a frame and from Flush.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// A key -> text store in one SQLite file with the table `prefs(key TEXT PRIMARY KEY, value TEXT
/// NOT NULL)`, readable and editable with the sqlite3 tool. Called from the main thread only.
class PrefStore {
  public:
    /// Opens (creating if needed) the store file; nullptr and *error set when it cannot be opened.
    static std::unique_ptr<PrefStore> Open(const std::string& path, std::string* error = nullptr);
    /// Commits everything handed over, then closes.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// Hands value over under key, replacing what was there; the latest value of a key wins.
    /// Readers see it at once; it is on disk after the writer's next batch (or a Flush).
    /// False (the value is still kept, for a retry) while the writer's last batch failed.
    bool SetString(std::string_view key, std::string_view value);
    /// The latest text handed over, byte for byte, committed or not; nullopt when absent or on a
    /// read failure (logged).
    std::optional<std::string> GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    /// True when the key reads as absent afterwards; otherwise as SetString.
    bool DeleteKey(std::string_view key);
    /// Every pair as readers see it, sorted by key (byte order).
    std::vector<std::pair<std::string, std::string>> All() const;
    const std::string& Path() const;
    /// Values stored or deleted since the store opened: how tests count saves without a clock.
    int Changes() const;

    /// Holds the writer back until the matching CommitBatch, so the saves and deletes between
    /// go into one transaction: start-up writes many records with one sync. Nests.
    bool BeginBatch();
    /// Ends a batch (false without one); the outermost lets the writer commit it at once.
    bool CommitBatch();
    /// Waits until everything handed over is committed, a held batch included: for pause, exit
    /// and signals. False (and logged) when the commit failed; the values stay for a retry.
    bool Flush();
    /// Once a frame. Without a writer thread, runs the batch when it is due; otherwise nothing.
    void CommitDue();
    /// Called after each commit that reached the file, on the thread that made it (the writer's,
    /// or the caller's without one), with the store's lock held: it must not call back into the
    /// store. A browser page copies the file to its lasting storage then.
    void SetOnCommitted(std::function<void()> onCommitted);

  private:
    struct State;
    explicit PrefStore(std::unique_ptr<State> state);
    std::unique_ptr<State> mState;
};

/// The process-wide store the game uses; installed once at start-up (tests install their own).
/// nullptr until something is installed.
PrefStore* Prefs();
/// Replaces (and closes) the previous store; nullptr uninstalls.
void InstallPrefs(std::unique_ptr<PrefStore> store);

}  // namespace engine
