#pragma once
// A local promotion asset server: catalogues, icons and pictures under /remote_config/, the
// filter check at /check, and ways to misbehave on purpose for testing.
//
// Clients that hold connections must not stall it. The library gives a connection one thread
// from accept to close, a fixed pool of a few threads, and only a timeout per read. So the
// server hands the library a queue with a thread per connection (ConnectionThreads), and runs
// each connection's keep-alive loop itself around the library's request parser, reading through
// a ConnectionStream: 1 s to start the next request, a cap on requests a connection, and a
// deadline from a request's first byte to its last, which a client sending a byte at a time
// cannot stretch. A thread per connection is the simplest design that fits: the library's
// parser reads blocking, and these are loopback connections counted in hundreds.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "promo_server_options.h"
#include "served_folder.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace promo_server {

class PromoServer {
  public:
    /// Connections served at once; more wait their turn.
    static constexpr size_t kMaxConnections = 1024;
    /// Requests on one kept-alive connection before the server closes it.
    static constexpr size_t kKeepAliveRequests = 100;
    /// How long a kept-alive connection may wait for its next request. A stop waits for every
    /// connection's thread, so this stays short.
    static constexpr std::chrono::seconds kIdleTimeout{1};

    explicit PromoServer(Options options);
    ~PromoServer();

    /// Opens the folder and binds 127.0.0.1 on the port; false with the reason in *error.
    bool Bind(std::string* error);
    int Port() const { return mPort; }
    /// Answers requests until Stop(); false when listening failed.
    bool Run();
    /// Safe from any thread; cuts short every --slow wait.
    void Stop();

    /// One line to stdout, whole, even with several connections at once.
    static void Log(const std::string& line);

  private:
    void Answer(const httplib::Request& request, httplib::Response& response);
    /// False when the server stopped during the wait.
    bool WaitSlow();

    Options mOptions;
    ServedFolder mFolder;
    ServedFolder mPage;  // open only with --page
    std::unique_ptr<httplib::Server> mServer;
    int mPort = 0;
    std::mutex mMutex;
    std::condition_variable mStopped;
    std::atomic<bool> mStopping = false;  // set under mMutex, read by connections too
};

}  // namespace promo_server
