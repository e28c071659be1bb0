// The promotion server as the game and a person meet it: a real process on loopback, asked over
// real sockets with the exact bytes of each request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/promo_server_process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using promo_test::Answer;
using promo_test::RawGet;
using Server = promo_test::PromoServerProcess;

// Each test gets its own directory tree and starts the server itself, so options can differ from
// test to test. The served root lies one level below the temporary directory, which leaves room
// for a file that is real and readable but outside everything the server may give out.
class PromoServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X characters, so the template has to be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/volley-promo-XXXXXX";
        top = mkdtemp(tmpl);
        root = top / "served";
        for (const char* kind : {"conf", "icon", "pic"}) fs::create_directories(root / kind);
        // The bare conf/ request is expected to answer with this file. other.json has a different
        // body, so a mix-up of the two shows.
        Write(root / "conf" / "index.json", R"({"show":"true","icon":[],"app":[]})");
        Write(root / "conf" / "other.json", R"({"show":"false"})");
        // The length is given because the text holds a zero byte: 9 bytes before it, the zero,
        // then 5 more make 15. Without the length the string would end after "icon".
        Write(root / "icon" / "a.png", std::string("\x89PNG icon\0bytes", 15));
        Write(root / "pic" / "b.png", "picture");
        Write(top / "secret.txt", "SECRET");
        Write(root / "secret.txt", "ROOT-SECRET");  // in the folder, but in no kind folder
        // The link's own name is an ordinary one inside a kind folder; only following it shows
        // that it leads outside.
        fs::create_symlink(top / "secret.txt", root / "icon" / "link.png");
    }
    void TearDown() override { fs::remove_all(top); }
    static void Write(const fs::path& path, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before a server starts. Binary mode keeps them unchanged.
        std::ofstream(path, std::ios::binary) << text;
    }
    std::vector<std::string> Args(std::vector<std::string> more = {}) const {
        // Port 0 lets the system pick a free port, so a run does not depend on a fixed one; the
        // tests then read the real number from server.port.
        std::vector<std::string> args = {"--root", root.string(), "--port", "0"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    fs::path top, root;
};

TEST_F(PromoServerTest, ServesTheThreeFoldersAndTheCheck) {
    Server server(Args());
    // Without a port no request below can mean anything, so the test ends here and prints what the
    // process said.
    ASSERT_GT(server.port, 0) << server.Output();
    struct Case {
        std::string target;
        int status;
        std::string body;
        std::string type;
    };
    const std::vector<Case> cases = {
        {"/remote_config/conf/other.json", 200, R"({"show":"false"})", "application/json"},
        {"/remote_config/conf/", 200, R"({"show":"true","icon":[],"app":[]})", "application/json"},
        {"/remote_config/icon/a.png", 200, std::string("\x89PNG icon\0bytes", 15), "image/png"},
        {"/remote_config/pic/b.png", 200, "picture", "image/png"},
        {"/check?req=com.torvane.volley", 200, "0", "text/plain"},
        {"/remote_config/pic/missing.png", 404, "", ""},
        {"/remote_config/icon/b.png", 404, "", ""},  // each kind only from its own folder
        {"/remote_config/other/x.png", 404, "", ""},
        {"/", 404, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Answer a = RawGet(server.port, c.target);
        EXPECT_EQ(a.status, c.status);
        // The empty body and type in the 404 rows are fillers, not expectations; only a 200 has
        // its content compared.
        if (c.status != 200) continue;
        EXPECT_EQ(a.body, c.body);
        // This is a substring search, so a charset or other parameter after the type would still
        // match.
        EXPECT_NE(a.head.find("Content-Type: " + c.type), std::string::npos) << a.head;
    }
    // Every request is logged with what it was answered.
    const std::string& log = server.Output();
    EXPECT_NE(log.find("GET /check?req=com.torvane.volley -> 200"), std::string::npos) << log;
    EXPECT_NE(log.find("GET /remote_config/pic/missing.png -> 404"), std::string::npos) << log;
}

TEST_F(PromoServerTest, CheckAnswersTheConfiguredText) {
    Server server(Args({"--check", "1"}));
    ASSERT_GT(server.port, 0) << server.Output();
    // The plain server answers "0" to the same request, so "1" can only come from the option.
    EXPECT_EQ(RawGet(server.port, "/check?req=com.torvane.volley").body, "1");
}

TEST_F(PromoServerTest, NoRequestReachesAFileOutsideItsKindFolder) {
    Server server(Args());
    ASSERT_GT(server.port, 0) << server.Output();
    const std::string abs = (top / "secret.txt").string();
    std::string encodedAbs;
    // Only the slashes are encoded: /tmp/x becomes %2Ftmp%2Fx.
    for (char c : abs) encodedAbs += c == '/' ? std::string("%2F") : std::string(1, c);
    // The targets climb with plain dots, encoded dots, encoded slashes and backslashes, then try
    // absolute paths, the link, a zero byte and a path under no route.
    const std::vector<std::string> targets = {
        "/remote_config/conf/../secret.txt",
        "/remote_config/conf/../../secret.txt",
        "/remote_config/conf/..%2Fsecret.txt",
        "/remote_config/conf/..%2F..%2Fsecret.txt",
        "/remote_config/conf/%2E%2E%2F%2E%2E%2Fsecret.txt",
        "/remote_config/conf/..%5C..%5Csecret.txt",
        "/remote_config/conf/%2F..%2F..%2Fsecret.txt",
        "/remote_config/conf/" + encodedAbs,
        "/remote_config/conf/" + encodedAbs.substr(3),  // no leading slash, still a path
        "/remote_config/conf//" + abs.substr(1),
        "/remote_config/conf/" + abs,
        "/remote_config/../secret.txt",
        "/remote_config/icon/..",
        "/remote_config/icon/link.png",  // a link inside the folder that points out of it
        "/remote_config/pic/%00../../secret.txt",
        "//" + abs.substr(1),
    };
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        Answer a = RawGet(server.port, target);
        // Which refusal is given is left open. One search covers both planted files, since
        // "ROOT-SECRET" also contains "SECRET".
        EXPECT_NE(a.status, 200);
        EXPECT_EQ(a.body.find("SECRET"), std::string::npos) << a.body;
    }
    // The server is still well after all of them.
    EXPECT_EQ(RawGet(server.port, "/remote_config/pic/b.png").status, 200);
}

TEST_F(PromoServerTest, FailRulesAnswerTheirStatusFirstMatchWins) {
    // The order of the rules is the point. The icon rule stands before the wider /remote_config/
    // rule and keeps its 404, while the pic rule stands after it and is never reached, so a
    // picture gets 503 and not 418.
    Server server(Args({"--fail", "/remote_config/icon/=404", "--fail", "/check=500", "--fail",
                        "/remote_config/=503", "--fail", "/remote_config/pic/=418"}));
    ASSERT_GT(server.port, 0) << server.Output();
    EXPECT_EQ(RawGet(server.port, "/remote_config/icon/a.png").status, 404);
    // The rule is "/check" alone, yet it matches with a query behind it: rules compare the start
    // of the target.
    EXPECT_EQ(RawGet(server.port, "/check?req=x").status, 500);
    EXPECT_EQ(RawGet(server.port, "/remote_config/pic/b.png").status, 503);
    EXPECT_EQ(RawGet(server.port, "/remote_config/conf/").status, 503);
}

TEST_F(PromoServerTest, SlowWaitsBeforeAnsweringAndStopCutsTheWaitShort) {
    {
        Server server(Args({"--slow", "0.4"}));
        ASSERT_GT(server.port, 0) << server.Output();
        const auto start = Clock::now();
        Answer a = RawGet(server.port, "/remote_config/pic/b.png");
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(a.body, "picture");
        // The limit lies 20 ms under the 0.4 s wait to leave room for timer rounding.
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(380));
    }
    Server server(Args({"--slow", "60"}));
    ASSERT_GT(server.port, 0) << server.Output();
    // The request is sent by hand because the test must go on while the answer is still
    // outstanding.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(server.port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const std::string request = "GET /check HTTP/1.1\r\nHost: x\r\n\r\n";
    (void)!send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    // Give the request time to reach its wait, then stop: the server must not sit out the minute.
    pollfd p{fd, POLLIN, 0};
    // Zero from poll means 300 ms went by with neither data nor a hang-up, so the request is still
    // being held.
    EXPECT_EQ(poll(&p, 1, 300), 0);
    const auto start = Clock::now();
    EXPECT_EQ(server.Stop(SIGTERM, 10000), 0) << server.Output();
    // Five seconds is far below the 60 second wait, so passing means the wait was broken off.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    close(fd);
}

TEST_F(PromoServerTest, DropClosesWithoutAnswering) {
    Server server(Args({"--drop"}));
    ASSERT_GT(server.port, 0) << server.Output();
    for (const char* target : {"/check?req=x", "/remote_config/pic/b.png"}) {
        // Status 0 means that no status line arrived at all.
        Answer a = RawGet(server.port, target, 3000);
        EXPECT_EQ(a.status, 0) << target;
        EXPECT_TRUE(a.body.empty());
    }
    // A dropped request is logged with its HTTP version, unlike the answered ones, which show only
    // method and target.
    EXPECT_NE(server.Output().find("GET /remote_config/pic/b.png HTTP/1.1 -> dropped"),
              std::string::npos)
        << server.Output();
}

TEST_F(PromoServerTest, StopsCleanlyOnEitherSignalEvenWithAnIdleKeptAliveClient) {
    for (int sig : {SIGINT, SIGTERM}) {
        Server server(Args());
        ASSERT_GT(server.port, 0) << server.Output();
        EXPECT_EQ(RawGet(server.port, "/check").status, 200);
        // A client that keeps its connection open after an answer, as the game's HTTP client does.
        int idle = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(server.port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(idle, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        const std::string request = "GET /check HTTP/1.1\r\nHost: x\r\n\r\n";
        (void)!send(idle, request.data(), request.size(), MSG_NOSIGNAL);
        pollfd p{idle, POLLIN, 0};
        // Once the answer is readable the server has finished this request, and the connection is
        // idle when the signal comes.
        ASSERT_EQ(poll(&p, 1, 2000), 1);
        const auto start = Clock::now();
        EXPECT_EQ(server.Stop(sig), 0) << server.Output();
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
        // The client closes only after the stop, so its open connection cannot have helped the
        // server to end.
        close(idle);
        EXPECT_NE(server.Output().find("stopped"), std::string::npos) << server.Output();
        EXPECT_EQ(RawGet(server.port, "/check", 500).status, 0);  // nobody listens any more
    }
}

TEST_F(PromoServerTest, RefusesBadCommandLinesAndABusyPort) {
    // Malformed options end with status 2. 65536 is one above the highest port, "/icon" lacks its
    // status, 99 is below the three-digit codes, "=404" has no path, and the last "--check" has no
    // value.
    const std::vector<std::vector<std::string>> bad = {
        {"--port", "65536"},    {"--port", "x"},    {"--fail", "/icon"},
        {"--fail", "/icon=99"}, {"--fail", "=404"}, {"--slow", "-1"},
        {"--slow", "soon"},     {"--bogus"},        {"--check"},
    };
    for (const auto& args : bad) {
        Server server(args);
        EXPECT_EQ(server.WaitExit(), 2) << args[0];
    }
    // This command line is well formed but names a folder that does not exist, which gives status
    // 1 and not 2.
    Server missing({"--root", (top / "nowhere").string(), "--port", "0"});
    EXPECT_EQ(missing.WaitExit(), 1);

    // The first server must stay alive until the second has tried to take its port.
    Server first(Args());
    ASSERT_GT(first.port, 0);
    Server second({"--root", root.string(), "--port", std::to_string(first.port)});
    EXPECT_EQ(second.WaitExit(), 1);
    EXPECT_NE(second.Output().find("cannot listen"), std::string::npos) << second.Output();
}

}  // namespace
