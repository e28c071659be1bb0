// The promotion server under clients that hold their connections: silent, dripping a header or
// a body a byte at a time, or idle after an answer. Ordinary fetches must still be answered
// while they hold, and each must be closed at its own limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "support/promo_server_process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using promo_test::Answer;
using promo_test::RawGet;
using Server = promo_test::PromoServerProcess;
using Seconds = std::chrono::duration<double>;

constexpr double kHeaderDeadline = 3;  // given to the server below
constexpr double kIdleTimeout = 1;     // the server's own

int Connect(int port) { return promo_test::ConnectLoopback(port); }

bool SendAll(int fd, const std::string& text) {
    return send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

enum class Kind { Silent, HeaderDrip, BodyDrip, IdleAfterAnswer };

struct Held {
    Kind kind;
    int fd = -1;
    Clock::time_point opened;
    bool answered = false;  // IdleAfterAnswer: its answer has come
    bool closed = false;
    Clock::time_point closedAt;
};

class PromoServerSlowClientsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/volley-promo-slow-XXXXXX";
        root = mkdtemp(tmpl);
        for (const char* kind : {"conf", "icon", "pic"}) fs::create_directories(root / kind);
        std::ofstream(root / "conf" / "index.json") << R"({"show":"true","icon":[],"app":[]})";
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
};

// Reads what has come on every open connection; a connection the server ended is closed here.
void Collect(std::vector<Held>& held, int waitMs) {
    std::vector<pollfd> polls;
    std::vector<Held*> owners;
    for (Held& h : held) {
        if (h.closed) continue;
        polls.push_back({h.fd, POLLIN, 0});
        owners.push_back(&h);
    }
    if (polls.empty() || poll(polls.data(), polls.size(), waitMs) <= 0) return;
    for (size_t i = 0; i < polls.size(); ++i) {
        if (polls[i].revents == 0) continue;
        Held& h = *owners[i];
        char buffer[4096];
        const ssize_t n = recv(h.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            if (!h.answered &&
                std::string(buffer, static_cast<size_t>(n)).rfind("HTTP/1.1 200", 0) == 0) {
                h.answered = true;
            }
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        h.closed = true;
        h.closedAt = Clock::now();
        close(h.fd);
    }
}

TEST_F(PromoServerSlowClientsTest, HeldConnectionsLeaveFetchesAnsweredAndEachIsClosedAtItsLimit) {
    Server server({"--root", root.string(), "--port", "0", "--header-deadline",
                   std::to_string(kHeaderDeadline)});
    ASSERT_GT(server.port, 0) << server.Output();

    // 200 connections, more than the library's own pool has threads many times over.
    std::vector<Held> held;
    const Kind kinds[] = {Kind::Silent, Kind::HeaderDrip, Kind::BodyDrip, Kind::IdleAfterAnswer};
    for (int i = 0; i < 200; ++i) {
        Held h{kinds[i % 4]};
        h.fd = Connect(server.port);
        ASSERT_GE(h.fd, 0) << "connection " << i;
        h.opened = Clock::now();
        switch (h.kind) {
            case Kind::Silent:
                break;
            case Kind::HeaderDrip:
                ASSERT_TRUE(SendAll(h.fd, "GET /check HTTP/1.1\r\nHost: x\r\nX-Slow: "));
                break;
            case Kind::BodyDrip:
                ASSERT_TRUE(SendAll(h.fd,
                                    "POST /check HTTP/1.1\r\nHost: x\r\nContent-Length: "
                                    "100000\r\n\r\n"));
                break;
            case Kind::IdleAfterAnswer:
                ASSERT_TRUE(SendAll(h.fd, "GET /check HTTP/1.1\r\nHost: x\r\n\r\n"));
                break;
        }
        held.push_back(h);
    }

    // An ordinary fetch while they all hold, answered before any dripper's deadline.
    Clock::time_point fetched;
    auto fetch = std::async(std::launch::async, [&] {
        Answer a =
            RawGet(server.port, "/remote_config/conf/", static_cast<int>(kHeaderDeadline * 1000));
        fetched = Clock::now();
        return a;
    });
    auto lastDrip = Clock::now();
    const auto giveUp = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < giveUp &&
           std::any_of(held.begin(), held.end(), [](const Held& h) { return !h.closed; })) {
        Collect(held, 20);
        if (Clock::now() - lastDrip < std::chrono::milliseconds(200)) continue;
        lastDrip = Clock::now();
        for (Held& h : held) {
            if (h.closed || (h.kind != Kind::HeaderDrip && h.kind != Kind::BodyDrip)) continue;
            (void)!send(h.fd, "a", 1, MSG_NOSIGNAL);
        }
    }
    const Answer answer = fetch.get();
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, R"({"show":"true","icon":[],"app":[]})");
    for (const Held& h : held) {
        if (h.kind == Kind::HeaderDrip || h.kind == Kind::BodyDrip) {
            EXPECT_TRUE(!h.closed || h.closedAt > fetched) << "answered only once the drips ended";
        }
    }

    struct Limit {
        Kind kind;
        const char* what;
        double seconds;  // from opening (an answer comes at once)
    };
    const Limit limits[] = {
        {Kind::Silent, "silent", kIdleTimeout},
        {Kind::HeaderDrip, "dripping a header", kHeaderDeadline},
        {Kind::BodyDrip, "dripping a body", kHeaderDeadline},
        {Kind::IdleAfterAnswer, "idle after an answer", kIdleTimeout},
    };
    for (const Limit& limit : limits) {
        SCOPED_TRACE(limit.what);
        int checked = 0;
        for (const Held& h : held) {
            if (h.kind != limit.kind) continue;
            ++checked;
            ASSERT_TRUE(h.closed) << "still open after 20 s";
            if (h.kind == Kind::IdleAfterAnswer) {
                ASSERT_TRUE(h.answered);
            }
            const double after = Seconds(h.closedAt - h.opened).count();
            EXPECT_GE(after, limit.seconds - 0.25);
            EXPECT_LE(after, limit.seconds + 5);
        }
        EXPECT_EQ(checked, 50);
    }
    EXPECT_NE(server.Output().find("no whole request within 3 s, closed"), std::string::npos)
        << server.Output();
    // And the server is well afterwards.
    EXPECT_EQ(RawGet(server.port, "/check").status, 200);
}

// The deadline is each request's, not the connection's: a client that keeps asking, each
// request whole, stays connected past it, up to the cap on requests a connection.
TEST_F(PromoServerSlowClientsTest, AKeptAliveConnectionServesWholeRequestsUpToItsCap) {
    Server server({"--root", root.string(), "--port", "0", "--header-deadline", "0.5"});
    ASSERT_GT(server.port, 0) << server.Output();
    const int fd = Connect(server.port);
    ASSERT_GE(fd, 0);
    const std::string request = "GET /check HTTP/1.1\r\nHost: x\r\n\r\n";
    std::string received;
    int answers = 0;
    auto readAnswer = [&] {
        char buffer[4096];
        const auto until = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < until) {
            const size_t end = received.find("\r\n\r\n");
            // Each answer is a head and the one-byte body "0".
            if (end != std::string::npos && received.size() >= end + 5) {
                const std::string head = received.substr(0, end);
                received.erase(0, end + 5);
                ++answers;
                return head;
            }
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            received.append(buffer, static_cast<size_t>(n));
        }
        return std::string();
    };
    // Spread over more than twice the deadline.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(SendAll(fd, request));
        ASSERT_NE(readAnswer().rfind("HTTP/1.1 200", 0), std::string::npos) << "request " << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    // The rest at once: the hundredth answer says it is the last, and the connection ends.
    std::string rest;
    for (int i = 5; i < 101; ++i) rest += request;
    ASSERT_TRUE(SendAll(fd, rest));
    std::string last;
    while (answers < 100) {
        last = readAnswer();
        ASSERT_FALSE(last.empty()) << "after " << answers << " answers";
    }
    EXPECT_NE(last.find("Connection: close"), std::string::npos) << last;
    EXPECT_TRUE(readAnswer().empty());
    EXPECT_EQ(answers, 100);
    close(fd);
}

}  // namespace
