#include "engine/pref_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class PrefStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mFolder = fs::temp_directory_path() /
                  ("volley-prefs-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
        mPath = (mFolder / "prefs.db").string();
    }
    void TearDown() override { fs::remove_all(mFolder); }

    std::unique_ptr<PrefStore> OpenStore() {
        std::string error;
        auto store = PrefStore::Open(mPath, &error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    fs::path mFolder;
    std::string mPath;
};

// The value under key as another connection (the sqlite3 tool) finds it in the file.
std::optional<std::string> InFile(const std::string& path, const char* key) {
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) ==
            SQLITE_OK &&
        sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

TEST_F(PrefStoreTest, StoresExactTextAndSeesItAfterReopening) {
    const std::pair<std::string, std::string> cases[] = {
        {"empty", ""},
        {"json", R"({"coins":3,"boardList":[[1,0],[0,2]]})"},
        {"quotes", "it's \"quoted\"'); DROP TABLE prefs; --"},
        {"utf8", "\xE2\x98\x85 caf\xC3\xA9"},
        {"nul", std::string("a\0b", 3)},
        {"lines", "one\ntwo\r\n\tthree"},
        {"long", std::string(1 << 20, 'x')},
        {"", "the empty key"},
        {"key with spaces/and:signs", "v"},
    };
    {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        for (const auto& [key, value] : cases) ASSERT_TRUE(store->SetString(key, value)) << key;
        for (const auto& [key, value] : cases) EXPECT_EQ(store->GetString(key), value) << key;
    }
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    for (const auto& [key, value] : cases) {
        EXPECT_TRUE(store->HasKey(key)) << key;
        EXPECT_EQ(store->GetString(key), value) << key;
    }
    EXPECT_EQ(store->All().size(), std::size(cases));
}

TEST_F(PrefStoreTest, ReplacesDeletesAndListsSorted) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Path(), mPath);
    EXPECT_EQ(store->GetString("b"), std::nullopt);
    ASSERT_TRUE(store->SetString("b", "1"));
    ASSERT_TRUE(store->SetString("a", "2"));
    ASSERT_TRUE(store->SetString("b", "3"));
    ASSERT_TRUE(store->SetString("B", "4"));
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(store->All(), (Pairs{{"B", "4"}, {"a", "2"}, {"b", "3"}}));

    EXPECT_TRUE(store->DeleteKey("b"));
    EXPECT_TRUE(store->DeleteKey("b"));  // already gone
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->All(), (Pairs{{"B", "4"}, {"a", "2"}}));
}

// The file is meant to be read and fixed by hand with the sqlite3 tool.
TEST_F(PrefStoreTest, FileIsOnePlainTableInWalMode) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetString("coins", "10"));
    ASSERT_TRUE(store->Flush());

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(mPath.c_str(), &db), SQLITE_OK);
    auto text = [&](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return result;
    };
    EXPECT_EQ(text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(text("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    EXPECT_EQ(text("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), "1");
    EXPECT_EQ(text("SELECT value FROM prefs WHERE key = 'coins'"), "10");
    ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = '99' WHERE key = 'coins'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(store->GetString("coins"), "99");
}

// Commits in the write-ahead log: frames whose "database size after commit" field is set.
int WalCommits(const std::string& walPath) {
    std::FILE* f = std::fopen(walPath.c_str(), "rb");
    if (!f) return 0;
    std::array<unsigned char, 32> header{};
    int commits = 0;
    if (std::fread(header.data(), 1, 32, f) == 32) {
        const uint32_t page =
            uint32_t(header[8]) << 24 | header[9] << 16 | header[10] << 8 | header[11];
        std::array<unsigned char, 24> frame{};
        while (std::fread(frame.data(), 1, 24, f) == 24 && std::fseek(f, long(page), SEEK_CUR) == 0)
            commits += (frame[4] | frame[5] | frame[6] | frame[7]) != 0;
    }
    std::fclose(f);
    return commits;
}

TEST_F(PrefStoreTest, BatchWritesATableAndManyRecordsAsOneCommit) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store->BeginBatch());
        EXPECT_TRUE(store->BeginBatch());  // nested: only the outermost commits
        EXPECT_TRUE(store->SetString("DataSettingSave", "{}"));
        EXPECT_TRUE(store->SetString("DataUserSave", "{\"coins\":0}"));
        EXPECT_TRUE(store->CommitBatch());
        EXPECT_TRUE(store->SetString("DataStatisticsSave", "{}"));
        EXPECT_EQ(WalCommits(mPath + "-wal"), 0);  // nothing durable yet...
        EXPECT_TRUE(store->CommitBatch());
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(WalCommits(mPath + "-wal"), 1);     // ...then everything at once
        EXPECT_FALSE(store->CommitBatch());           // no batch left
        EXPECT_TRUE(store->SetString("after", "1"));  // outside a batch: the writer's next one
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(WalCommits(mPath + "-wal"), 2);
    }
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->All().size(), 4u);
}

// A held batch keeps everything pending, so what readers see can only come from the hand-overs.
TEST_F(PrefStoreTest, ReadersSeeTheLatestHandOverBeforeItIsCommitted) {
    auto store = OpenStore();
    ASSERT_TRUE(store->SetString("kept", "old"));
    ASSERT_TRUE(store->SetString("gone", "old"));
    ASSERT_TRUE(store->Flush());

    ASSERT_TRUE(store->BeginBatch());
    EXPECT_TRUE(store->SetString("kept", "first"));
    EXPECT_TRUE(store->SetString("kept", "latest"));
    EXPECT_TRUE(store->SetString("new", "1"));
    EXPECT_TRUE(store->DeleteKey("gone"));
    EXPECT_TRUE(store->DeleteKey("never there"));
    EXPECT_TRUE(store->SetString("back", "x"));
    EXPECT_TRUE(store->DeleteKey("back"));
    EXPECT_TRUE(store->SetString("back", "again"));
    struct Case {
        const char* key;
        std::optional<std::string> seen, inFile;
    };
    const Case cases[] = {
        {"kept", "latest", "old"},       {"new", "1", std::nullopt},
        {"gone", std::nullopt, "old"},   {"never there", std::nullopt, std::nullopt},
        {"back", "again", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->GetString(c.key), c.seen);
        EXPECT_EQ(store->HasKey(c.key), c.seen.has_value());
        EXPECT_EQ(InFile(mPath, c.key), c.inFile);
    }
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(store->All(), (Pairs{{"back", "again"}, {"kept", "latest"}, {"new", "1"}}));
    EXPECT_TRUE(store->CommitBatch());
    ASSERT_TRUE(store->Flush());
    for (const Case& c : cases) EXPECT_EQ(InFile(mPath, c.key), c.seen) << c.key;
}

// A batch holds the writer back, yet a pause or the store closing commits it all.
TEST_F(PrefStoreTest, PauseAndCloseCommitEverythingHandedOver) {
    InstallPrefs(OpenStore());
    ASSERT_NE(Prefs(), nullptr);
    Prefs()->BeginBatch();
    Prefs()->SetString("before pause", "1");
    Engine::SetAppPaused(true);
    EXPECT_EQ(InFile(mPath, "before pause"), "1");
    Engine::SetAppPaused(false);
    Prefs()->SetString("before close", "2");
    Prefs()->DeleteKey("before pause");
    EXPECT_EQ(InFile(mPath, "before close"), std::nullopt);
    InstallPrefs(nullptr);
    EXPECT_EQ(InFile(mPath, "before close"), "2");
    EXPECT_EQ(InFile(mPath, "before pause"), std::nullopt);
}

// The file locked by someone else: the commit fails, is logged, the values stay readable and
// pending, the failure reaches the next save, and the retry commits them once the lock is gone.
TEST_F(PrefStoreTest, AFailedCommitIsReportedAndKeptForTheRetry) {
    auto store = OpenStore();
    ASSERT_TRUE(store->SetString("first", "1"));
    ASSERT_TRUE(store->Flush());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(mPath.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        store->SetString("first", "2");
        EXPECT_FALSE(store->Flush());
        EXPECT_TRUE(log.Contains("kept for a retry"));
        EXPECT_EQ(store->GetString("first"), "2");
        EXPECT_FALSE(store->SetString("second", "3"));  // the failure, told where it is saved
        EXPECT_EQ(InFile(mPath, "first"), "1");
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(store->SetString("third", "4"));
    store.reset();
    auto reopened = OpenStore();
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(reopened->All(), (Pairs{{"first", "2"}, {"second", "3"}, {"third", "4"}}));
}

// A browser page copies the file to lasting storage on this call, so it must come after every
// commit that reached the file, and never while a batch still holds its writes.
TEST_F(PrefStoreTest, CommitCallbackFollowsEachCommitThatReachedTheFile) {
    auto store = OpenStore();
    const std::string wal = mPath + "-wal";
    std::atomic<int> calls = 0;
    store->SetOnCommitted([&] { ++calls; });
    const int before = WalCommits(wal);
    struct Step {
        const char* what;
        std::function<bool()> run;
        bool inBatch;  // the writer is held: nothing may reach the file, so nothing is flushed
    };
    const Step steps[] = {
        {"a save", [&] { return store->SetString("a", "1"); }, false},
        {"a delete", [&] { return store->DeleteKey("a"); }, false},
        {"a batch opens", [&] { return store->BeginBatch(); }, true},
        {"a save inside it", [&] { return store->SetString("b", "2"); }, true},
        {"the batch commits", [&] { return store->CommitBatch(); }, false},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(step.run()) << step.what;
        if (!step.inBatch) {
            ASSERT_TRUE(store->Flush()) << step.what;
        }
        EXPECT_EQ(calls, WalCommits(wal) - before) << "after " << step.what;
    }
    EXPECT_GT(calls, 0);
}

TEST_F(PrefStoreTest, FreshStoreClosedInsideABatchKeepsItsWrites) {
    {
        auto store = OpenStore();
        store->BeginBatch();
        store->SetString("k", "v");
    }
    EXPECT_EQ(OpenStore()->GetString("k"), "v");
}

// A first launch that saved nothing still leaves the table, for whatever opens the file next.
TEST_F(PrefStoreTest, FreshStoreClosedUnwrittenLeavesItsTable) {
    OpenStore().reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(mPath.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO prefs(key, value) VALUES('CheckPoint', '50')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    EXPECT_EQ(OpenStore()->GetString("CheckPoint"), "50");
}

TEST_F(PrefStoreTest, UnopenableFileGivesNullAndAReason) {
    fs::create_directories(mFolder / "a-folder");
    for (const fs::path& path : {mFolder / "missing" / "prefs.db", mFolder / "a-folder"}) {
        SCOPED_TRACE(path.string());
        LogCapture log;
        std::string error;
        EXPECT_EQ(PrefStore::Open(path.string(), &error), nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(log.Contains(path.string()));
        EXPECT_EQ(PrefStore::Open(path.string()), nullptr);  // the reason is optional
    }
}

TEST_F(PrefStoreTest, InstalledStoreIsTheProcessWideOne) {
    InstallPrefs(OpenStore());
    ASSERT_NE(Prefs(), nullptr);
    EXPECT_EQ(Prefs()->Path(), mPath);
    ASSERT_TRUE(Prefs()->SetString("k", "v"));
    InstallPrefs(nullptr);
    EXPECT_EQ(Prefs(), nullptr);
    EXPECT_EQ(OpenStore()->GetString("k"), "v");
}

// A child saves increasing numbers and reports each flushed one; killed at an arbitrary point,
// every key must still open and hold the last reported number or the one in flight.
TEST_F(PrefStoreTest, SurvivesBeingKilledMidSave) {
    constexpr int kKeys = 3;
    constexpr int kReportsBeforeKill = 400;
    struct Report {
        int32_t key;
        int64_t value;
    };
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        auto store = PrefStore::Open(mPath);
        if (!store) ::_exit(2);
        for (int64_t value = 1;; ++value) {
            for (int32_t key = 0; key < kKeys; ++key)
                if (!store->SetString("key" + std::to_string(key), std::to_string(value)))
                    ::_exit(3);
            // The writer may commit any part of a round on its own; after Flush, all of it.
            if (!store->Flush()) ::_exit(3);
            for (int32_t key = 0; key < kKeys; ++key) {
                const Report report{key, value};
                if (::write(fds[1], &report, sizeof report) != sizeof report) ::_exit(4);
            }
        }
    }
    ::close(fds[1]);

    std::array<int64_t, kKeys> reported{};
    int reports = 0;
    bool killed = false;
    Report report;
    size_t have = 0;
    for (;;) {
        const ssize_t n =
            ::read(fds[0], reinterpret_cast<char*>(&report) + have, sizeof report - have);
        if (n <= 0) break;  // the child is gone and the pipe drained
        have += static_cast<size_t>(n);
        if (have < sizeof report) continue;
        have = 0;
        ASSERT_TRUE(report.key >= 0 && report.key < kKeys);
        reported[report.key] = report.value;
        if (++reports == kReportsBeforeKill) {
            ::kill(child, SIGKILL);
            killed = true;
        }
    }
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(killed) << "child stopped early, exit status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    for (int key = 0; key < kKeys; ++key) {
        SCOPED_TRACE("key" + std::to_string(key));
        const auto text = store->GetString("key" + std::to_string(key));
        ASSERT_TRUE(text.has_value());
        const int64_t value = std::stoll(*text);
        EXPECT_TRUE(value == reported[key] || value == reported[key] + 1)
            << "stored " << value << ", last reported " << reported[key];
    }
}

// The board-sized record of frame n: whole only if both ends and the filling agree with n.
std::string FrameRecord(int64_t n) {
    const std::string mark = std::to_string(n);
    std::string text = "{\"frame\":" + mark + ",\"fill\":\"";
    while (text.size() < 1900) text += mark + ";";
    return text + "\",\"end\":" + mark + "}";
}

// A process of its own writing 1 MB blocks directly into one file, over and over, as
// `dd oflag=direct` does: the disk's queue stays full, so every sync the writer makes waits
// behind them. (A process, so the test forks its players from a single thread.)
class DiskLoad {
  public:
    explicit DiskLoad(const std::string& path) {
        mPid = ::fork();
        if (mPid != 0) return;
        constexpr size_t kBlock = 1 << 20;
        void* block = nullptr;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_DIRECT, 0600);
        if (fd < 0 || ::posix_memalign(&block, 4096, kBlock) != 0) ::_exit(1);
        std::memset(block, 0, kBlock);
        for (off_t at = 0;; at = (at + off_t(kBlock)) % (64 * off_t(kBlock)))
            if (::pwrite(fd, block, kBlock, at) != ssize_t(kBlock)) ::_exit(1);
    }
    ~DiskLoad() {
        if (mPid <= 0) return;
        ::kill(mPid, SIGKILL);
        ::waitpid(mPid, nullptr, 0);
    }
    bool Running() const { return mPid > 0 && ::waitpid(mPid, nullptr, WNOHANG) == 0; }

  private:
    pid_t mPid = -1;
};

// A child plays frames at 60 a second, saving a board-sized record and the frame number each
// frame and reporting the number once handed over; it is killed at an arbitrary frame while the
// disk is busy. Every time the store opens with both records whole and at most half a second
// (30 frames) behind the last frame reported.
TEST_F(PrefStoreTest, KilledUnderDiskLoadLosesAtMostHalfASecond) {
    constexpr int64_t kFramesInHalfASecond = 30;
    DiskLoad load((mFolder / "load.bin").string());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(load.Running()) << "no direct writes on this file system";
    std::mt19937 random(7);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int64_t killAt = std::uniform_int_distribution<int64_t>(40, 90)(random);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            auto store = PrefStore::Open(mPath);
            if (!store) ::_exit(2);
            auto beat = std::chrono::steady_clock::now();
            for (int64_t frame = 1;; ++frame) {
                store->SetString("record", FrameRecord(frame));
                store->SetString("frame", std::to_string(frame));
                store->CommitDue();
                if (::write(fds[1], &frame, sizeof frame) != sizeof frame) ::_exit(4);
                beat += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(beat);
            }
        }
        ::close(fds[1]);
        int64_t last = 0, report = 0;
        bool killed = false;
        while (::read(fds[0], &report, sizeof report) == sizeof report) {
            last = report;
            if (last == killAt && !killed) {
                ::kill(child, SIGKILL);
                killed = true;
            }
        }
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(killed && WIFSIGNALED(status)) << "child stopped early, status " << status;

        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        const auto frameText = store->GetString("frame");
        const auto record = store->GetString("record");
        ASSERT_TRUE(frameText && record) << "nothing saved by frame " << last;
        const int64_t frame = std::stoll(*frameText);
        const auto parsed = std::stoll(record->substr(record->find(':') + 1));
        EXPECT_EQ(*record, FrameRecord(parsed));
        for (int64_t saved : {frame, int64_t(parsed)}) {
            EXPECT_LE(saved, last);
            EXPECT_LE(last - saved, kFramesInHalfASecond)
                << "saved " << saved << ", played " << last;
        }
    }
}

}  // namespace
}  // namespace engine
