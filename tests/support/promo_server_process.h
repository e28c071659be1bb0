/*
 * Spawns the server binary with the given arguments, learns its port from the text it prints, and
 * lets tests send it hand-written GET requests over plain sockets. The constructor of
 * PromoServerProcess blocks until the port line appears, the child exits or 5 s pass, so a test
 * checks port before passing it to RawGet or ConnectLoopback. Stdout and stderr share one pipe,
 * which is drained into a single string whenever the object waits or is asked for its output. The
 * destructor kills and reaps a child that is still running.
 */
#pragma once
// volley-promo-server as a separate process on loopback, and requests to it sent byte for byte.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace promo_test {

using Clock = std::chrono::steady_clock;

struct Answer {
    int status = 0;  // 0: the connection closed without an answer
    std::string body;
    std::string head;
};

/// A TCP connection to the loopback port, or -1.
inline int ConnectLoopback(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// One request, sent byte for byte as given (no client library tidies the path).
inline Answer RawGet(int port, const std::string& target, int timeoutMs = 5000) {
    Answer a;
    int fd = ConnectLoopback(port);
    if (fd < 0) return a;
    const std::string request =
        "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    (void)!send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string raw;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[8192];
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        // At least 1 ms, since the deadline can pass after the loop's check and a negative timeout
        // would make poll wait forever.
        if (poll(&p, 1, std::max(left, 1)) <= 0) break;
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        // The request asks for Connection: close, so the server's close marks the end of the body;
        // Content-Length is not read. On a timeout, whatever has arrived is still parsed below.
        if (n <= 0) break;
        raw.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    const auto end = raw.find("\r\n\r\n");
    if (raw.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return a;
    // "HTTP/1.1 " is 9 characters, so "HTTP/1.1 404 Not Found" gives 404.
    a.status = std::stoi(raw.substr(9, 3));
    a.head = raw.substr(0, end);
    a.body = raw.substr(end + 4);
    return a;
}

// volley-promo-server started as from a shell, its output read through a pipe.
class PromoServerProcess {
  public:
    explicit PromoServerProcess(std::vector<std::string> args) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // The program name goes in first because argv points into these strings, and a later
        // insertion would move them.
        args.insert(args.begin(), VOLLEY_PROMO_SERVER);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&mPid, VOLLEY_PROMO_SERVER, &actions, nullptr, argv.data(), environ) != 0)
            mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's write end closed, the pipe reaches its end once the child's copies are
        // gone.
        close(out[1]);
        mOut = out[0];
        // Read loops until nothing is left, which on a blocking pipe would hang while the child
        // lives.
        fcntl(mOut, F_SETFL, O_NONBLOCK);
        // Ready once it names its port, or gone.
        const std::string serving = " on http://127.0.0.1:";
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline && !Exited()) {
            Read(100);
            const auto at = mOutput.find(serving);
            // Waits for the newline too, so a port cut between two reads, such as 80 of 8080, is
            // not taken as whole.
            const auto end = at == std::string::npos ? at : mOutput.find('\n', at);
            if (end != std::string::npos) {
                port = std::atoi(mOutput.c_str() + at + serving.size());
                break;
            }
        }
    }
    ~PromoServerProcess() {
        if (!Exited()) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        if (mOut >= 0) close(mOut);
    }

    /// Sends sig and waits (bounded) for the exit; the exit code, or -1.
    int Stop(int sig, int timeoutMs = 5000) {
        kill(mPid, sig);
        return WaitExit(timeoutMs);
    }
    // Keeps reading while it waits, since a full pipe would block the child before it could exit.
    // Gives -1 on a timeout or a death by signal.
    int WaitExit(int timeoutMs = 5000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!Exited() && Clock::now() < deadline) Read(20);
        Read(0);
        return Exited() && WIFEXITED(mStatus) ? WEXITSTATUS(mStatus) : -1;
    }
    /// Everything printed so far.
    const std::string& Output() {
        Read(50);
        return mOutput;
    }

    // Stays 0 if the server never named its port.
    int port = 0;

  private:
    bool Exited() {
        // A child can be reaped only once, so the result is remembered and mStatus keeps its
        // status.
        if (mExited || mPid <= 0) return true;
        if (waitpid(mPid, &mStatus, WNOHANG) == mPid) mExited = true;
        return mExited;
    }
    void Read(int waitMs) {
        pollfd p{mOut, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) return;
        char buffer[4096];
        for (ssize_t n; (n = read(mOut, buffer, sizeof buffer)) > 0;)
            mOutput.append(buffer, static_cast<size_t>(n));
    }

    pid_t mPid = -1;
    int mOut = -1;
    int mStatus = 0;
    bool mExited = false;
    std::string mOutput;
};

}  // namespace promo_test
