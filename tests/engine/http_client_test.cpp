// The HTTP client against real loopback servers: answers and final states, bodies streamed into
// files that appear whole or not at all, aborts, and handlers that only ever run from Pump.
#include "engine/http_client.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <thread>

#include "engine/files.h"
#include "engine/md5.h"
#include "support/engine_fixture.h"
#include "support/loopback_server.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// What a request's handler saw, copied out so that a test can check it after the handler has
// returned. An empty response means the handler was given a null one.
struct Outcome {
    HttpState state = HttpState::Initial;
    std::optional<HttpResponse> response;
    std::string error;
    bool bodyFileFailed = false;
    std::thread::id thread;
};

class HttpClientTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both limits are 0.5 s, so the 0.8 s sleep of "/slow" outlasts them. Five redirects let
        // "/loop" be asked for six times before the client gives up.
        InstallHttp(CreateHttpClient(
            {.connectTimeoutSeconds = 0.5, .timeoutSeconds = 0.5, .maxRedirects = 5}));
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/volley-http-XXXXXX";
        mDir = mkdtemp(tmpl);
        server.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            // The accented letter is two bytes of UTF-8, so the body is six bytes and shows that
            // they arrive unchanged.
            res.set_content("h\xc3\xa9llo", "text/plain");
        });
        server.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such thing", "text/plain");
        });
        // Redirects to itself, so only the client's redirect limit ends the request.
        server.server.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/loop");
        });
        server.server.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/hello");
        });
        server.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            res.set_content("late", "text/plain");
        });
        server.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // The provider is called again with a growing offset until the whole size is sent, at
            // most 64 KiB a call: 48 full chunks and a last one of 17 bytes.
            res.set_content_provider(kBigSize, "application/octet-stream",
                                     [](size_t offset, size_t length, httplib::DataSink& sink) {
                                         std::string chunk(std::min<size_t>(length, 65536), '\0');
                                         // Each byte depends on its place in the whole body, not
                                         // in the chunk. The pattern repeats every 251 bytes,
                                         // which does not divide 65536, so a lost or swapped chunk
                                         // changes the contents.
                                         for (size_t i = 0; i < chunk.size(); ++i)
                                             chunk[i] = static_cast<char>((offset + i) * 7 % 251);
                                         return sink.write(chunk.data(), chunk.size());
                                     });
        });
        server.AddCutBody("/cut", 1 << 20, 300000);
        server.Start();
    }
    void TearDown() override {
        InstallHttp(nullptr);  // closes the kept-alive connections, so the server stops at once
        server.Stop();
        fs::remove_all(mDir);
        EngineTest::TearDown();
    }

    /// Sends a GET and runs frames until its handler ran.
    Outcome Get(const std::string& url, const std::string& bodyFile = "") {
        Outcome out;
        bool done = false;
        auto request = std::make_unique<HttpRequest>();
        request->url = url;
        request->bodyFile = bodyFile;
        // Captures locals by reference, which works because Get keeps running frames until the
        // handler has set done.
        request->onFinished = [&](const HttpRequest& r, const HttpResponse* response) {
            out.state = r.state;
            out.error = r.error;
            out.bodyFileFailed = r.bodyFileFailed;
            out.thread = std::this_thread::get_id();
            if (response) out.response = *response;
            done = true;
        };
        Http().Send(std::move(request));
        // Holds for URLs that are refused outright too: even their failure is reported from a
        // later frame, so a caller may finish its own bookkeeping after Send.
        EXPECT_FALSE(done) << "a handler ran inside Send";
        EXPECT_TRUE(FramesUntil([&] { return done; }));
        return out;
    }
    // Directory order is unspecified, so the tests compare this only with an empty list or a
    // single name.
    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(mDir)) names.push_back(e.path().filename().string());
        return names;
    }

    static constexpr size_t kBigSize = 3 * 1024 * 1024 + 17;
    LoopbackServer server;
    std::string mDir;
};

TEST_F(HttpClientTest, AnswersArriveOnTheMainThreadWithStatusTextAndBody) {
    Outcome ok = Get(server.Url("/hello"));
    EXPECT_EQ(ok.state, HttpState::Finished);
    ASSERT_TRUE(ok.response);
    EXPECT_EQ(ok.response->statusCode, 200);
    EXPECT_EQ(ok.response->message, "OK");
    EXPECT_EQ(ok.response->data, "h\xc3\xa9llo");
    EXPECT_TRUE(ok.response->IsSuccess());
    // Handlers may touch engine objects without locks only as long as this holds.
    EXPECT_EQ(ok.thread, std::this_thread::get_id());

    // A 404 is still Finished: the state tells whether an answer arrived, and the status code
    // tells what the answer was.
    Outcome missing = Get(server.Url("/missing"));
    EXPECT_EQ(missing.state, HttpState::Finished);
    EXPECT_EQ(missing.response->statusCode, 404);
    EXPECT_EQ(missing.response->message, "Not Found");
    EXPECT_EQ(missing.response->data, "no such thing");
    EXPECT_FALSE(missing.response->IsSuccess());

    Outcome moved = Get(server.Url("/moved"));  // a redirect is followed
    EXPECT_EQ(moved.response->statusCode, 200);
    EXPECT_EQ(moved.response->data, "h\xc3\xa9llo");
    // One hit from the direct request and one from following "/moved".
    EXPECT_EQ(server.Hits("/hello"), 2);
}

TEST_F(HttpClientTest, FailuresEndInTheirFinalStateWithoutAResponse) {
    GarbageServer garbage;
    // The expected states separate a broken exchange from a late one. "/slow" accepts the
    // connection and then answers too late, hence TimedOut, while the last three URLs are refused
    // for their text or scheme.
    const struct {
        const char* what;
        std::string url;
        HttpState state;
    } cases[] = {
        {"refused", RefusedUrl("/x"), HttpState::Error},
        {"not http", garbage.Url("/x"), HttpState::Error},
        {"redirect loop", server.Url("/loop"), HttpState::Error},
        {"reset mid-body", server.Url("/cut"), HttpState::Error},
        {"slow", server.Url("/slow"), HttpState::TimedOut},
        {"not a URL", "no scheme here", HttpState::Error},
        {"other scheme", "file:///etc/hostname", HttpState::Error},
        {"space in it", "http://127.0.0.1/a b", HttpState::Error},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome out = Get(c.url);
        EXPECT_EQ(out.state, c.state) << HttpStateName(out.state) << ": " << out.error;
        EXPECT_FALSE(out.response);
        EXPECT_FALSE(out.error.empty());
    }
    EXPECT_EQ(server.Hits("/loop"), 6);  // the first request and 5 redirects
    // Failed requests must leave the client's count as well, whichever way they ended.
    EXPECT_EQ(Http().InFlight(), 0);
}

TEST_F(HttpClientTest, ConnectionThatNeverOpensTimesOutAsSuch) {
    // A listener that never accepts, with its backlog filled: further handshakes go unanswered.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so bind picks a free one, and getsockname then reads it back into addr
    // for the fillers and the URL.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, so that connect returns at once; a blocking one would hang the test as
        // soon as the backlog is full.
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        (void)::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers.push_back(fd);
    }
    // The connect limit and the total limit are equal here, so the state has to come from the
    // phase that ran out of time, not from the length of the wait.
    Outcome out = Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x");
    EXPECT_EQ(out.state, HttpState::ConnectionTimedOut) << out.error;
    for (int fd : fillers) ::close(fd);
    ::close(listener);
}

TEST_F(HttpClientTest, BodyFileAppearsWholeOnSuccessAndNeverInPart) {
    const std::string target = mDir + "/asset";
    Outcome big = Get(server.Url("/big"), target);
    ASSERT_EQ(big.state, HttpState::Finished) << big.error;
    EXPECT_FALSE(big.bodyFileFailed);
    EXPECT_TRUE(big.response->data.empty());  // the body went to the file, not to memory
    // Rebuilt with the server's formula. Comparing digests keeps a failure message short instead
    // of printing 3 MB, and a missing file reads as "" and so fails the comparison.
    std::string expected(kBigSize, '\0');
    for (size_t i = 0; i < kBigSize; ++i) expected[i] = static_cast<char>(i * 7 % 251);
    EXPECT_EQ(Md5Hex(files::ReadFile(target).value_or("")), Md5Hex(expected));

    // Failed or error answers leave the file there as it was, and no temporary file behind.
    ASSERT_TRUE(files::WriteFile(target, "old"));
    // "/missing" differs from the other three: its exchange completes, yet an error page must not
    // replace a good file either.
    for (const char* path : {"/cut", "/missing", "/slow", "/loop"}) {
        SCOPED_TRACE(path);
        Outcome out = Get(server.Url(path), target);
        // The flag is for trouble with the file itself, so a failed download does not set it.
        EXPECT_FALSE(out.bodyFileFailed);
        EXPECT_EQ(files::ReadFile(target), "old");
        EXPECT_EQ(FilesInDir(), std::vector<std::string>{"asset"});
    }
    // An error answer's body goes to memory even when a body file was asked for, so callers can
    // still read the explanation.
    EXPECT_EQ(Get(server.Url("/missing"), target).response->data, "no such thing");
}

TEST_F(HttpClientTest, BodyFileThatCannotBeWrittenIsReported) {
    // The client does not create missing parent folders.
    Outcome noFolder = Get(server.Url("/hello"), mDir + "/no/such/folder/asset");
    EXPECT_TRUE(noFolder.bodyFileFailed);
    EXPECT_NE(noFolder.error.find("cannot create"), std::string::npos) << noFolder.error;

    // The target is a folder: the whole body arrives, but cannot be renamed into place.
    fs::create_directory(mDir + "/taken");
    Outcome taken = Get(server.Url("/hello"), mDir + "/taken");
    // The exchange itself succeeded, so the state stays Finished. A caller that needs the file
    // must check bodyFileFailed as well.
    EXPECT_EQ(taken.state, HttpState::Finished);
    EXPECT_TRUE(taken.bodyFileFailed);
    EXPECT_FALSE(taken.error.empty());
    EXPECT_TRUE(fs::is_directory(mDir + "/taken"));
    // The temporary file is removed after the failed rename, leaving just the folder.
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"taken"});
}

TEST_F(HttpClientTest, AbortRunsTheHandlerOnceAndDropAllRunsNone) {
    int calls = 0;
    HttpState state = HttpState::Initial;
    auto request = std::make_unique<HttpRequest>();
    request->url = server.Url("/slow");
    request->bodyFile = mDir + "/asset";
    request->onFinished = [&](const HttpRequest& r, const HttpResponse* response) {
        ++calls;
        state = r.state;
        EXPECT_EQ(response, nullptr);
    };
    HttpClient::Id id = Http().Send(std::move(request));
    // One frame lets the request get under way. The server sleeps 0.8 s, so it is still unanswered
    // when the aborts come.
    Engine::Frame(1.f / 60.f);
    Http().Abort(id);
    // A second abort of the same id must be harmless and must not bring a second call.
    Http().Abort(id);
    // Abort does not call the handler itself; the call comes from a later frame, as with other
    // endings.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(FramesUntil([&] { return calls > 0; }));  // once its file is thrown away
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(state, HttpState::Aborted);
    EXPECT_TRUE(FilesInDir().empty());

    auto dropped = std::make_unique<HttpRequest>();
    dropped->url = server.Url("/hello");
    // Shares the counter with the aborted request, so a handler that still ran would raise it from
    // 1 to 2.
    dropped->onFinished = [&](const HttpRequest&, const HttpResponse*) { ++calls; };
    Http().Send(std::move(dropped));
    Engine::Shutdown();  // the end of a run forgets what is in flight
    EXPECT_EQ(Http().InFlight(), 0);
    // The condition is never true, so frames run for the full time and give a late handler its
    // chance.
    FramesUntil([] { return false; }, 0.1);
    EXPECT_EQ(calls, 1);
}

TEST(HttpUrl, OnlyAbsoluteHttpUrlsWithAHostAreSent) {
    // The scheme is matched without regard to case, and a port or a query is allowed.
    for (const char* good : {"http://a.b/c?x=1", "https://127.0.0.1:8080/", "HTTP://Host/path"})
        EXPECT_TRUE(IsHttpUrl(good)) << good;
    // Refused for lacking a scheme, for another scheme, for an empty host, or for a space or
    // newline anywhere in the text.
    for (const char* bad : {"", "nothing", "/relative/path", "ftp://host/file",
                            "file:///etc/passwd", "http://", "http://host/a b", "http://ho\nst/"})
        EXPECT_FALSE(IsHttpUrl(bad)) << bad;
}

}  // namespace
}  // namespace engine
