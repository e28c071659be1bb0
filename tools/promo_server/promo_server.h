#pragma once
// A local promotion asset server: catalogues, icons and pictures under /remote_config/, the
// filter check at /check, and ways to misbehave on purpose for testing.
#include <condition_variable>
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
    std::unique_ptr<httplib::Server> mServer;
    int mPort = 0;
    std::mutex mMutex;
    std::condition_variable mStopped;
    bool mStopping = false;
};

}  // namespace promo_server
