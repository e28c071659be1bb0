#include "engine/pref_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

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
        EXPECT_EQ(WalCommits(mPath + "-wal"), 1);     // ...then everything at once
        EXPECT_FALSE(store->CommitBatch());           // no batch left
        EXPECT_TRUE(store->SetString("after", "1"));  // outside a batch: a commit each
        EXPECT_EQ(WalCommits(mPath + "-wal"), 2);
    }
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->All().size(), 4u);
}

// A browser page copies the file to lasting storage on this call, so it must come after every
// commit that reached the file, and never while a batch still holds its writes.
TEST_F(PrefStoreTest, CommitCallbackFollowsEachCommitThatReachedTheFile) {
    auto store = OpenStore();
    const std::string wal = mPath + "-wal";
    int calls = 0;
    store->SetOnCommitted([&] { ++calls; });
    const int before = WalCommits(wal);
    struct Step {
        const char* what;
        std::function<bool()> run;
    };
    const Step steps[] = {
        {"a save", [&] { return store->SetString("a", "1"); }},
        {"a delete", [&] { return store->DeleteKey("a"); }},
        {"a batch opens", [&] { return store->BeginBatch(); }},
        {"a save inside it", [&] { return store->SetString("b", "2"); }},
        {"the batch commits", [&] { return store->CommitBatch(); }},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(step.run()) << step.what;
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

// A child saves increasing numbers and reports each committed one; killed at an arbitrary point,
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
            for (int32_t key = 0; key < kKeys; ++key) {
                if (!store->SetString("key" + std::to_string(key), std::to_string(value)))
                    ::_exit(3);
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

}  // namespace
}  // namespace engine
