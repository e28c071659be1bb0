#pragma once
// Real servers on 127.0.0.1 for the HTTP tests: a cpp-httplib server that records every request
// it receives, a raw socket that answers garbage, and a port where nothing listens.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"

class LoopbackServer {
  public:
    httplib::Server server;

    LoopbackServer() {
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(mMutex);
            mPaths.push_back(req.path);
            return httplib::Server::HandlerResponse::Unhandled;
        });
    }
    ~LoopbackServer() { Stop(); }

    /// Call after adding the routes.
    void Start() {
        mPort = server.bind_to_any_port("127.0.0.1");
        mThread = std::thread([this] { server.listen_after_bind(); });
    }
    void Stop() {
        server.stop();
        if (mThread.joinable()) mThread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(mPort) + path;
    }
    /// Every request path received so far, in arrival order.
    std::vector<std::string> Paths() const {
        std::lock_guard lock(mMutex);
        return mPaths;
    }
    int Hits(const std::string& path) const {
        int n = 0;
        for (auto& p : Paths()) n += p == path;
        return n;
    }

    /// A route whose body of `size` bytes stops after `sent` bytes with the connection closed.
    void AddCutBody(const std::string& path, size_t size, size_t sent) {
        server.Get(path, [size, sent](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(size, "application/octet-stream",
                                     [sent](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset >= sent) return false;  // drops the connection
                                         std::string part(sent - offset, 'x');
                                         return sink.write(part.data(), part.size());
                                     });
        });
    }

  private:
    int mPort = 0;
    std::thread mThread;
    mutable std::mutex mMutex;
    std::vector<std::string> mPaths;
};

/// A TCP listener that answers every connection with the given bytes, by default bytes that are
/// not HTTP, then closes it.
class GarbageServer {
  public:
    explicit GarbageServer(std::string answer = "\x01\x02 this is not an answer \xff\xfe\r\n\r\n")
        : mAnswer(std::move(answer)) {
        mFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(mFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(mFd, 16);
        socklen_t len = sizeof addr;
        ::getsockname(mFd, reinterpret_cast<sockaddr*>(&addr), &len);
        mPort = ntohs(addr.sin_port);
        mThread = std::thread([this] {
            while (true) {
                int c = ::accept(mFd, nullptr, nullptr);
                if (c < 0 || mStop) {
                    if (c >= 0) ::close(c);
                    return;
                }
                char buf[1024];
                (void)::recv(c, buf, sizeof buf, 0);
                (void)::send(c, mAnswer.data(), mAnswer.size(), MSG_NOSIGNAL);
                ::close(c);
            }
        });
    }
    ~GarbageServer() {
        mStop = true;
        ::shutdown(mFd, SHUT_RDWR);
        ::close(mFd);
        mThread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(mPort) + path;
    }

  private:
    std::string mAnswer;
    int mFd = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

/// A loopback URL where nothing listens: connections are refused.
inline std::string RefusedUrl(const std::string& path) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + path;
}

/// Runs frames of 1/60 s of game time until done() holds, pausing 1 ms of real time between
/// frames so loopback sockets can move; false when `seconds` of real time pass first.
inline bool FramesUntil(const std::function<bool()>& done, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::Engine::Frame(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
