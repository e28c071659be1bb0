// The download queue against a real loopback server, with its delays on the game clock: one
// request at a time in queue order, retries that jump the queue, error answers, the file cache,
// and bad input that must never stop the queue nor leave half a file in the cache.
#include "promo/asset_downloader.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>

#include "core/utils.h"
#include "engine/files.h"
#include "engine/graphics.h"
#include "engine/http_client.h"
#include "engine/log.h"
#include "engine/md5.h"
#include "engine/time.h"
#include "support/loopback_server.h"
#include "support/store_fixture.h"

namespace {
namespace fs = std::filesystem;

// Each test gets its own loopback server and an HTTP client with short timeouts. Route handlers
// run on the server's threads, so the counters they share with the test are atomic. The received
// list is filled by callbacks that must come on the test's own thread, so it has no lock.
class AssetDownloaderTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Half a second keeps the failing cases quick, and it must stay below the 800 ms that the
        // /slow handler sleeps, or that case would get its answer instead of timing out.
        engine::InstallHttp(
            engine::CreateHttpClient({.connectTimeoutSeconds = 0.5, .timeoutSeconds = 0.5}));
        // Text answers "body of <name>"; pictures (all the cache takes) a small PNG.
        server.server.Get(R"(/(text|pic)/(\w+))",
                          [this](const httplib::Request& req, httplib::Response& res) {
                              // The count goes up on entry and down once the answer is set, so two
                              // requests handled at the same time would push the maximum to 2. The
                              // short sleep widens the window in which such an overlap would show.
                              const int now = ++inHandler;
                              maxInHandler = std::max(maxInHandler.load(), now);
                              std::this_thread::sleep_for(std::chrono::milliseconds(5));
                              if (req.matches[1] == "pic")
                                  res.set_content(png, "image/png");
                              else
                                  res.set_content("body of " + req.matches[2].str(), "text/plain");
                              --inHandler;
                          });
        server.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("gone", "text/plain");
        });
        // The redirect points at itself, so following it can never reach an answer. The client has
        // to give up, and the queue sees a plain error.
        server.server.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/loop");
        });
        server.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            res.set_content("late", "text/plain");
        });
        // The first request gets the PNG and later ones the JPEG, under the same content type, so
        // the bytes in the cache tell which of two downloads is on disk.
        server.server.Get("/changing", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(++changes == 1 ? png : jpeg, "image/png");
        });
        // In UTF-8 the byte e9 opens a three-byte character, but a space follows it, so it stands
        // alone and is invalid. The pair c3 a9 after the space is a proper "é" and must survive
        // decoding unchanged.
        server.server.Get("/latin1", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("caf\xe9 \xc3\xa9", "text/plain");
        });
        server.AddCutBody("/cut", 1 << 20, 200000);
        AddFaults();
        // All routes are registered before the server starts answering, so its threads never look
        // up a route while the table is still growing.
        server.Start();
    }
    void TearDown() override {
        // The client goes first, so nothing new is sent to a server that is shutting down. The
        // base fixture was set up first and is torn down last.
        engine::InstallHttp(nullptr);
        server.Stop();
        StoreTest::TearDown();
    }

    /// Servers that send too much, too little or the wrong thing.
    void AddFaults() {
        // 64 MB of text, with a Content-Length or chunked without one.
        for (bool sized : {true, false}) {
            // The handler runs long after this loop has ended, so the flag is captured by value.
            server.server.Get(sized ? "/huge/text" : "/huge/chunked",
                              [this, sized](const httplib::Request&, httplib::Response& res) {
                                  // httplib calls this again and again with the offset reached so
                                  // far. Each call writes 64 KB, so the full 64 MB would take 1024
                                  // calls, and the pieces end exactly at the announced length. A
                                  // write that fails because the client hung up returns false and
                                  // ends the body early.
                                  auto part = [this](size_t offset, httplib::DataSink& sink) {
                                      if (offset >= kHuge) return false;
                                      const std::string piece(64 * 1024, 'a');
                                      // Counted before the write, so the total also includes a
                                      // last piece the client never took. It can overstate what
                                      // was delivered but not understate it.
                                      sent += piece.size();
                                      return sink.write(piece.data(), piece.size());
                                  };
                                  // httplib pulls the body after this handler has returned, so the
                                  // providers hold their own copy of the piece writer, which is a
                                  // local here.
                                  if (sized)
                                      res.set_content_provider(
                                          kHuge, "text/plain",
                                          [part](size_t offset, size_t, httplib::DataSink& sink) {
                                              return part(offset, sink);
                                          });
                                  else
                                      res.set_chunked_content_provider("text/plain", part);
                              });
        }
        const std::string bomb = Picture("bomb_12000.png");
        // The file passes the byte limit and is refused for its dimensions: 12000 x 12000 is 144
        // million pixels, or 576 MB at four bytes each, against about 4.2 million for 2048 x 2048.
        server.server.Get("/bomb.png", [bomb](const httplib::Request&, httplib::Response& res) {
            res.set_content(bomb, "image/png");
        });
        // A real picture's start, padded to 9 MB.
        const std::string big = png + std::string((9 << 20) - png.size(), '\0');
        // 9 << 20 is 9437184 bytes, the number the expected warning quotes, and just over the
        // picture limit of 8388608 (8 << 20).
        server.server.Get("/big.png", [big](const httplib::Request&, httplib::Response& res) {
            res.set_content(big, "image/png");
        });
        server.server.Get("/empty.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("", "image/png");
        });
        server.server.Get(
            "/same.png", [](const httplib::Request&, httplib::Response& res) { res.status = 304; });
        // The end of a Content-Range is inclusive, so 0-33 matches the 34 bytes sent. The answer
        // is well formed in itself, and the status is what has to get it refused.
        server.server.Get("/part.png", [this](const httplib::Request&, httplib::Response& res) {
            res.status = 206;
            res.set_header("Content-Range", "bytes 0-33/" + std::to_string(png.size()));
            res.set_content(png.substr(0, 34), "image/png");
        });
        std::string corrupt = png;
        // A PNG ends with a 12-byte IEND chunk, and the 4-byte CRC of the last data chunk stands
        // before it, so 20 bytes from the end lies four bytes ahead of that CRC. An XOR with a
        // nonzero value is sure to change the byte.
        corrupt[corrupt.size() - 20] ^= 0x55;  // in the image data: the chunk's CRC no longer fits
        server.server.Get("/corrupt.png",
                          [corrupt](const httplib::Request&, httplib::Response& res) {
                              res.set_content(corrupt, "image/png");
                          });
    }

    AssetDownloader& Downloader() { return *AssetDownloader::Instance(); }
    /// Frames until the queue is idle and empty, with nothing in flight.
    void Drain() {
        // Both conditions are needed. The task being run is no longer in the list, so an empty
        // list alone would already hold while the last download is under way.
        EXPECT_TRUE(
            FramesUntil([&] { return !Downloader().isRunning && Downloader().taskList.empty(); }));
    }
    /// A callback that records what it received under a name.
    Callback<std::string> Record(const std::string& name) {
        // The name is copied into the callback because it runs frames later, when the caller's
        // string may be gone. The thread check also guards the unlocked list it appends to.
        return [this, name](std::string value) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            received.emplace_back(name, std::move(value));
        };
    }
    // Mirrors the cache's naming: the MD5 of the whole URL in hex, with no extension, directly in
    // the data folder. The URL includes the server's address, so the name has to be computed in
    // each run.
    std::string CacheFile(const std::string& url) const {
        return dataDir + "/" + engine::Md5Hex(url);
    }
    /// Files in the data folder other than the store and the log.
    std::vector<std::string> CacheFolderFiles() const {
        // The prefix test also drops the files SQLite may keep beside its database, such as a
        // journal. Folders are listed too. Directory order is unspecified, so callers compare
        // against no more than one name.
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dataDir)) {
            std::string name = e.path().filename().string();
            if (!name.starts_with("prefs.sqlite3")) names.push_back(name);
        }
        return names;
    }

    static std::string Picture(const std::string& name) {
        return engine::files::ReadFile(std::string(VOLLEY_TEST_DATA) + "/pictures/" + name)
            .value_or("");
    }

    static constexpr size_t kHuge = 64u << 20;
    const std::string png = Picture("small.png"), jpeg = Picture("small.jpg");
    // Server threads add to this while the test thread resets and reads it, hence the atomic.
    std::atomic<size_t> sent{0};  // bytes of the huge answers made so far
    LoopbackServer server;
    std::atomic<int> inHandler{0}, maxInHandler{0}, changes{0};
    std::vector<std::pair<std::string, std::string>> received;
    std::thread::id mainThread = std::this_thread::get_id();
};

// Four tasks are queued in one go with different delays. Order is checked from both ends, by the
// paths the server saw and by the callbacks, and a shorter delay must not let a later task
// overtake.
TEST_F(AssetDownloaderTest, TasksRunOneAtATimeInQueueOrder) {
    engine::LogCapture log;
    Downloader().DownloadContent(server.Url("/text/a"), 0, 3, Record("a"));
    // The first task becomes the current one within the call, before any frame has run. That is
    // why the list below holds three tasks and not four.
    EXPECT_TRUE(Downloader().isRunning);
    EXPECT_EQ(Downloader().currentTask.url, server.Url("/text/a"));
    Downloader().DownloadFile(server.Url("/pic/b"), 0.2f, 1, Record("b"));
    Downloader().DownloadContent(server.Url("/text/c"), 0.5f, 1, Record("c"));
    Downloader().DownloadContent(server.Url("/text/d"), 0, 0, nullptr);  // no callback: fine
    EXPECT_EQ(Downloader().taskList.size(), 3u);
    // Overlap is watched on both sides: here by the client's requests in flight, sampled each
    // frame, and on the server by the highest number of handlers active at once.
    bool overlapped = false;
    EXPECT_TRUE(FramesUntil([&] {
        overlapped |= engine::Http().InFlight() > 1;
        return server.Hits("/text/d") == 1 && !Downloader().isRunning;
    }));
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(maxInHandler, 1);
    EXPECT_EQ(server.Paths(),
              (std::vector<std::string>{"/text/a", "/pic/b", "/text/c", "/text/d"}));
    const std::string bPath = CacheFile(server.Url("/pic/b"));
    EXPECT_EQ(received, (std::vector<std::pair<std::string, std::string>>{
                            {"a", "body of a"}, {"b", bPath}, {"c", "body of c"}}));
    EXPECT_EQ(engine::files::ReadFile(bPath), png);
    EXPECT_EQ(log.Count("AssetDownloader start download: " + server.Url("/text/a")), 1);
    // Four, although only three callbacks were recorded: a task without a callback runs to its end
    // like the others.
    EXPECT_EQ(log.Count("AssetDownloader state: Finished"), 4);
}

TEST_F(AssetDownloaderTest, DelaysAreGameTimeBeforeEachAttempt) {
    engine::LogCapture log;
    const std::string start = "AssetDownloader start download: ";
    Downloader().DownloadContent(server.Url("/text/zero"), 0, 0, nullptr);
    EXPECT_FALSE(log.Contains(start));  // a delay of 0 still waits one frame
    engine::Engine::Frame(1.f / 60.f);
    EXPECT_EQ(log.Count(start), 1);
    Drain();

    // A failing task with retry 1 waits its delay again before the second attempt.
    log.Clear();
    // The 0.5 s delay is bracketed with room for frame rounding. At 1/60 s a frame, the first loop
    // stops between 0.47 and about 0.487, still too early. The attempt is due by 0.517 at the
    // latest, so it must have started once the second loop passes 0.52.
    const double queued = engine::Time::time;
    Downloader().DownloadContent(RefusedUrl("/x"), 0.5f, 1, Record("never"));
    while (engine::Time::time < queued + 0.47) engine::Engine::Frame(1.f / 60.f);
    EXPECT_EQ(log.Count(start), 0);
    while (engine::Time::time < queued + 0.52) engine::Engine::Frame(1.f / 60.f);
    EXPECT_EQ(log.Count(start), 1);
    // Fatal on failure, because the time taken next is the start of the second delay and means
    // nothing unless the first attempt has failed.
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("AssetDownloader state: Error"); }));
    const double failed = engine::Time::time;
    while (engine::Time::time < failed + 0.47) engine::Engine::Frame(1.f / 60.f);
    EXPECT_EQ(log.Count(start), 1);
    Drain();
    // One retry makes two attempts in all. The log was cleared before this task was queued, so the
    // count covers only its own starts.
    EXPECT_EQ(log.Count(start), 2);
    EXPECT_TRUE(received.empty());
}

// A retry goes to the front of the queue. Had it been put at the back, the server would have seen
// /cut, /text/b, /text/c, /cut.
TEST_F(AssetDownloaderTest, RetriedTaskRunsBeforeTheTasksQueuedBeforeItFailed) {
    Downloader().DownloadContent(server.Url("/cut"), 0.1f, 1, Record("cut"));
    Downloader().DownloadContent(server.Url("/text/b"), 0.1f, 0, Record("b"));
    Downloader().DownloadContent(server.Url("/text/c"), 0.1f, 0, Record("c"));
    Drain();
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/cut", "/cut", "/text/b", "/text/c"}));
    EXPECT_EQ(received, (std::vector<std::pair<std::string, std::string>>{{"b", "body of b"},
                                                                          {"c", "body of c"}}));
}

TEST_F(AssetDownloaderTest, NetworkFailuresAreRetriedAsOftenAsAskedThenDropped) {
    for (int retry : {0, 1, 3}) {
        SCOPED_TRACE(retry);
        // The query gives each round its own URL and so its own cache name, while the server still
        // routes it to /cut.
        const std::string path = "/cut?r=" + std::to_string(retry);
        const size_t before = server.Paths().size();
        Downloader().DownloadFile(server.Url(path), 0, retry, Record("never"));
        Downloader().DownloadContent(server.Url("/text/next"), 0, 0, Record("next"));
        Drain();
        // The failing task makes one attempt plus its retries, and the task behind it adds one
        // request. With retry 3 that is 4 + 1 = 5.
        EXPECT_EQ(server.Paths().size() - before, static_cast<size_t>(retry + 1 + 1));
        ASSERT_FALSE(received.empty());
        EXPECT_EQ(received.back().first, "next");
        EXPECT_EQ(Downloader().GetCachedAssetFilePath(server.Url(path)), "");
    }
    EXPECT_EQ(received.size(), 3u);           // the three "next" tasks only
    EXPECT_TRUE(CacheFolderFiles().empty());  // the killed file downloads left nothing behind
}

// An error status is still an answer from the server, so the retries go unused: two tasks with
// retry 3 make two requests, where retrying would have made eight.
TEST_F(AssetDownloaderTest, ErrorStatusIsOneAttemptAndTheLogLine) {
    engine::LogCapture log;
    Downloader().DownloadContent(server.Url("/missing"), 0, 3, Record("never"));
    Downloader().DownloadFile(server.Url("/missing"), 0, 3, Record("never"));
    Downloader().DownloadContent(server.Url("/text/after"), 0, 0, Record("after"));
    Drain();
    EXPECT_EQ(server.Hits("/missing"), 2);
    EXPECT_EQ(log.Count("Request finished Successfully, but the server sent an error. Status Code: "
                        "404-Not Found Message: gone"),
              2);
    EXPECT_EQ(received,
              (std::vector<std::pair<std::string, std::string>>{{"after", "body of after"}}));
    EXPECT_EQ(Downloader().GetCachedAssetFilePath(server.Url("/missing")), "");
}

// DownloadFile does not ask the cache first, so both tasks reach the server and the second
// overwrites the file of the first. The path stays the same because it depends only on the URL.
TEST_F(AssetDownloaderTest, CachedFileIsFoundByUrlAndReplacedByALaterDownload) {
    const std::string url = server.Url("/changing");
    EXPECT_EQ(Downloader().GetCachedAssetFilePath(url), "");
    EXPECT_FALSE(Downloader().IsAssetCached(url));
    Downloader().DownloadFile(url, 0.2f, 1, Record("first"));
    Downloader().DownloadFile(url, 0.2f, 1, Record("second"));
    Drain();
    EXPECT_EQ(server.Hits("/changing"), 2);
    const std::string path = dataDir + "/" + engine::Md5Hex(url);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].second, path);
    EXPECT_EQ(received[1].second, path);
    EXPECT_EQ(Downloader().GetCachedAssetFilePath(url), path);
    EXPECT_TRUE(Downloader().IsAssetCached(url));
    EXPECT_EQ(engine::files::ReadFile(path), jpeg);
    EXPECT_EQ(fs::path(path).filename().string().size(), 32u);
    // Exactly one file also shows that neither download left a temporary file beside the finished
    // one.
    EXPECT_EQ(CacheFolderFiles(), std::vector<std::string>{fs::path(path).filename().string()});
}

TEST_F(AssetDownloaderTest, FetchCachedDownloadsOnlyWhatTheCacheDoesNotHold) {
    const std::string url = server.Url("/changing");
    // An empty result means the file is not cached yet and a download has been queued, whose
    // callback will bring the path.
    EXPECT_EQ(Downloader().FetchCached(url, 0.2f, 1, Record("first")), "");
    Drain();
    ASSERT_EQ(received.size(), 1u);
    const std::string path = received[0].second;
    // Now cached: the path at once, no callback and nothing asked of the server.
    EXPECT_EQ(Downloader().FetchCached(url, 0.2f, 1, Record("second")), path);
    Drain();
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(server.Hits("/changing"), 1);
}

TEST_F(AssetDownloaderTest, TextIsDecodedAsUtf8) {
    Downloader().DownloadContent(server.Url("/latin1"), 0, 0, Record("text"));
    Drain();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].second, "caf\xef\xbf\xbd \xc3\xa9");  // the stray byte becomes U+FFFD
}

// Each case queues a bad task with one retry and a good one behind it. The good one's callback
// proves that the queue went on, and the bad one's must never be called.
TEST_F(AssetDownloaderTest, BadInputDropsItsTaskAndTheQueueGoesOn) {
    GarbageServer garbage;
    const std::string goodUrl = server.Url("/pic/good");
    // A cache file that cannot be written: its name is taken by a folder.
    const std::string blocked = server.Url("/pic/blocked");
    fs::create_directory(CacheFile(blocked));
    const struct {
        const char* what;
        std::string url;
        bool isContent;
        const char* logged;
    } cases[] = {
        {"unparsable URL", "::not a url::", true,
         "AssetDownloader dropped a task, its URL cannot be parsed: ::not a url::"},
        {"other scheme", "file:///etc/hostname", false, "its URL cannot be parsed"},
        {"empty URL", "", true, "its URL cannot be parsed"},
        {"unwritable cache file", blocked, false, "its cache file cannot be written"},
        {"garbage answer", garbage.Url("/x"), false, "AssetDownloader state: Error"},
        {"redirect loop", server.Url("/loop"), false, "AssetDownloader state: Error"},
        {"refused", RefusedUrl("/x"), true, "AssetDownloader state: Error"},
        {"killed mid-body", server.Url("/cut"), false, "AssetDownloader state: Error"},
        {"slow server", server.Url("/slow"), false, "AssetDownloader state: TimedOut"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        received.clear();
        if (c.isContent)
            Downloader().DownloadContent(c.url, 0, 1, Record("bad"));
        else
            Downloader().DownloadFile(c.url, 0, 1, Record("bad"));
        Downloader().DownloadFile(goodUrl, 0, 0, Record("good"));
        Drain();
        EXPECT_TRUE(log.Contains(c.logged));
        // Each is worth more than an info line.
        EXPECT_TRUE(std::any_of(log.Lines().begin(), log.Lines().end(),
                                [](auto& l) { return l.first != engine::LogLevel::Info; }));
        EXPECT_EQ(received,
                  (std::vector<std::pair<std::string, std::string>>{{"good", CacheFile(goodUrl)}}));
        // For the blocked URL a folder does stand at the cache path, so the lookup may only report
        // regular files, not anything that exists there.
        EXPECT_EQ(Downloader().GetCachedAssetFilePath(c.url), "");
        // Nothing half-written: only the good file (and the blocking folder) in the cache.
        std::vector<std::string> files = CacheFolderFiles();
        // The folder was made before the first round and stays through all of them, so it is taken
        // out before the comparison.
        std::erase(files, engine::Md5Hex(blocked));
        EXPECT_EQ(files, std::vector<std::string>{engine::Md5Hex(goodUrl)});
    }
    // The download itself worked and only the write failed. Fetching the same bytes again would
    // not help, so the one retry stays unused.
    EXPECT_EQ(server.Hits("/pic/blocked"), 1);  // fetched once, never retried
    EXPECT_EQ(server.Hits("/cut"), 2);          // a network failure is retried
}

// In every case the server does answer, but with something that must not be used. Retries are
// asked for throughout, so exactly one warning for each case shows that none was spent.
TEST_F(AssetDownloaderTest, FaultyAnswersAreDroppedWithAWarningAndNeverCached) {
    // No Content-Length: the body ends when the connection closes, here half-way.
    GarbageServer closed("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n" +
                         png.substr(0, png.size() / 2));
    const std::string goodUrl = server.Url("/pic/good");
    const struct {
        const char* what;
        std::string url;
        bool isContent;
        const char* warning;
    } cases[] = {
        {"text with a Content-Length over the limit", server.Url("/huge/text"), true,
         "its answer of 67108864 bytes is over the limit of 1048576"},
        {"text without a length, over the limit", server.Url("/huge/chunked"), true,
         "its answer is over the limit of 1048576 bytes and was cut off there"},
        {"picture bomb", server.Url("/bomb.png"), false,
         "it is 12000 x 12000 pixels, over the limit of 2048 x 2048"},
        {"picture file over the limit", server.Url("/big.png"), false,
         "its answer of 9437184 bytes is over the limit of 8388608"},
        {"empty 200", server.Url("/empty.png"), false, "the body is empty"},
        {"304", server.Url("/same.png"), false, "the answer is 304 Not Modified, not 200"},
        {"206 with half the body", server.Url("/part.png"), false,
         "the answer is 206 Partial Content, not 200"},
        {"corrupt PNG", server.Url("/corrupt.png"), false, "the picture is cut short or damaged"},
        {"close-delimited body cut short", closed.Url("/cut.png"), false,
         "the picture is cut short or damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        received.clear();
        sent = 0;
        if (c.isContent)
            Downloader().DownloadContent(c.url, 0, 3, Record("bad"));
        else
            Downloader().DownloadFile(c.url, 0, 1, Record("bad"));
        Downloader().DownloadFile(goodUrl, 0, 0, Record("good"));
        Drain();
        int warnings = 0;
        for (const auto& [level, line] : log.Lines()) {
            if (level == engine::LogLevel::Info) continue;
            ++warnings;
            EXPECT_EQ(level, engine::LogLevel::Warning) << line;
            EXPECT_EQ(line, "AssetDownloader dropped " + c.url + ": " + c.warning);
        }
        EXPECT_EQ(warnings, 1);  // the server answered: asking again would get the same
        EXPECT_EQ(received,
                  (std::vector<std::pair<std::string, std::string>>{{"good", CacheFile(goodUrl)}}));
        EXPECT_EQ(CacheFolderFiles(), std::vector<std::string>{engine::Md5Hex(goodUrl)});
        // An answer over the limit is cut off, not read to its end.
        EXPECT_LT(sent.load(), kHuge / 2);
    }
}

// Files are put straight into the cache without a download, so the checks made when a picture is
// loaded have to catch the bad ones by themselves.
TEST_F(AssetDownloaderTest, CachedPictureThatCannotBeShownIsDeletedAndTheImageKeepsItsOwn) {
    std::string corrupt = png;
    corrupt[corrupt.size() - 20] ^= 0x55;
    const struct {
        const char* what;
        std::string bytes;
        bool shown;
    } cases[] = {
        {"good picture", png, true},
        {"picture bomb", Picture("bomb_12000.png"), false},
        {"file over the byte limit", png + std::string(9 << 20, '\0'), false},
        {"corrupt picture", corrupt, false},
        {"not a picture", "<html>gone</html>", false},
    };
    auto placeholder = engine::Textures::Get("white");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        // The case name makes the URL unique, so each round has its own cache file. Nothing is
        // requested from that address; only its MD5 matters.
        const std::string path = CacheFile(std::string("http://example/") + c.what);
        ASSERT_TRUE(engine::files::WriteFile(path, c.bytes));
        engine::GameObject* go = engine::GameObject::Create("row");
        auto* image = go->AddComponent<engine::Image>();
        image->sprite = engine::Sprite(placeholder);
        // A bare component serves as the host that runs the coroutine.
        auto* runner = go->AddComponent<engine::Component>();
        runner->StartCoroutine(Utils::SetTexture(image, path));
        Frames(2);
        // A refused picture must leave the placeholder in place, so a changed texture is the sign
        // that the file was shown.
        EXPECT_EQ(image->sprite.texture != placeholder, c.shown);
        EXPECT_EQ(engine::files::IsFile(path), c.shown);
        EXPECT_EQ(log.Count("deleted from the cache"), c.shown ? 0 : 1);
        engine::Destroy(go);
    }
}

TEST_F(AssetDownloaderTest, StartRemovesTheTempFilesOfDownloadsACrashCutOff) {
    // A process that has ended, as one killed in the middle of a download has.
    const pid_t dead = fork();
    // _exit ends the child at once, without running exit handlers or flushing buffers it shares in
    // copy with the test process.
    if (dead == 0) _exit(0);
    ASSERT_GT(dead, 0);
    // Until it is reaped, an ended child still holds its process id as a zombie and would look
    // alive to a check by id.
    waitpid(dead, nullptr, 0);
    const std::string cache = dataDir + "/" + engine::Md5Hex("http://example/icon.png");
    // A temporary file is named after its cache file, then the id of the process writing it, then
    // a number. The id is what separates leftovers from downloads that may still be running.
    const std::string stale = cache + ".tmp-" + std::to_string(dead) + "-3";
    const std::string running = cache + ".tmp-" + std::to_string(getpid()) + "-9";
    for (const auto& path : {cache, stale, running})
        ASSERT_TRUE(engine::files::WriteFile(path, "x"));
    Downloader();  // the cache's start in this run
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(running));  // this process's: it may still be on its way
    EXPECT_TRUE(fs::exists(cache));
}

// The manager is destroyed while its request is in flight. The client still completes the request,
// and the answer must neither reach the recorded callback nor touch the destroyed object.
TEST_F(AssetDownloaderTest, AnswerAfterTheManagerIsGoneIsIgnored) {
    Downloader().DownloadContent(server.Url("/text/a"), 0, 0, Record("a"));
    engine::Engine::Frame(1.f / 60.f);  // sent
    EXPECT_EQ(engine::Http().InFlight(), 1);
    engine::Destroy(Downloader().gameObject());
    EXPECT_TRUE(FramesUntil([] { return engine::Http().InFlight() == 0; }));
    EXPECT_TRUE(received.empty());
}

}  // namespace
