#include "promo_server.h"

#include <httplib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "connection_stream.h"
#include "connection_threads.h"

namespace promo_server {
namespace {

constexpr const char* kRemoteConfig = "/remote_config/";
constexpr const char* kKinds[] = {"conf", "icon", "pic"};

// Request targets are outside input: keep the log to printable one-line text.
std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    return out;
}

std::string ContentType(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".txt") return "text/plain";
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".js") return "text/javascript";
    if (ext == ".wasm") return "application/wasm";
    return "application/octet-stream";
}

bool ReadWhole(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return static_cast<bool>(in) || in.eof();
}

// The connection being served on this thread: the library runs a request's handler on the
// thread that reads the request.
thread_local ConnectionStream* tConnection = nullptr;

// Serves each connection through a ConnectionStream, in a loop of our own in place of the
// library's: the same requests, answered by the same library code, with an idle timeout between
// them, a cap on their number and a deadline on each. With --drop it reads the request (so
// closing leaves no unread data behind and the client sees a clean end of stream), writes
// nothing and closes.
class GuardedServer : public httplib::Server {
  public:
    GuardedServer(const promo_server::Options& options, const std::atomic<bool>& stopping)
        : mOptions(options), mStopping(stopping) {}

    // The library listens with a backlog of 5, so a burst of connections would wait a second
    // or more for their SYNs to be sent again; listen() on a listening socket only resizes it.
    bool WidenBacklog() { return ::listen(svr_sock_, SOMAXCONN) == 0; }

  private:
    bool process_and_close_socket(socket_t sock) override {
        ConnectionStream stream(sock, mStopping);
        tConnection = &stream;
        const auto allowance = std::chrono::duration_cast<ConnectionStream::Clock::duration>(
            std::chrono::duration<double>(mOptions.headerSeconds));
        bool served = true;
        for (size_t count = 1; count <= PromoServer::kKeepAliveRequests; ++count) {
            if (!stream.WaitForRequest(PromoServer::kIdleTimeout)) break;
            stream.StartDeadline(allowance);
            if (mOptions.drop) {
                Drop(stream);
                break;
            }
            bool closed = false;
            served =
                process_request(stream, count == PromoServer::kKeepAliveRequests, closed, nullptr);
            if (stream.Expired()) {
                std::string ip;
                int port = 0;
                stream.get_remote_ip_and_port(ip, port);
                PromoServer::Log(ip + ":" + std::to_string(port) + ": no whole request within " +
                                 Seconds(mOptions.headerSeconds) + ", closed");
                break;
            }
            if (!served || closed) break;
        }
        tConnection = nullptr;
        shutdown(sock, SHUT_RDWR);
        close(sock);
        return served;
    }

    static void Drop(ConnectionStream& stream) {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 64 * 1024) {
            const ssize_t n = stream.read(buffer, sizeof buffer);
            if (n <= 0) break;
            head.append(buffer, static_cast<size_t>(n));
        }
        PromoServer::Log(Printable(head.substr(0, head.find("\r\n"))) + " -> dropped");
    }

    static std::string Seconds(double seconds) {
        char text[32];
        std::snprintf(text, sizeof text, "%g s", seconds);
        return text;
    }

    const promo_server::Options& mOptions;
    const std::atomic<bool>& mStopping;
};

}  // namespace

void PromoServer::Log(const std::string& line) {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
    std::printf("%s %s\n", stamp, line.c_str());
    std::fflush(stdout);
}

PromoServer::PromoServer(Options options) : mOptions(std::move(options)) {}
PromoServer::~PromoServer() = default;

bool PromoServer::Bind(std::string* error) {
    if (!mFolder.Open(mOptions.root, error)) return false;
    if (!mOptions.page.empty() && !mPage.Open(mOptions.page, error)) return false;
    auto server = std::make_unique<GuardedServer>(mOptions, mStopping);
    GuardedServer& guarded = *server;
    mServer = std::move(server);
    // The library owns the queue it is handed and deletes it when listening ends.
    mServer->new_task_queue = [] { return new ConnectionThreads(kMaxConnections); };
    mServer->Get(R"([\s\S]*)", [this](const httplib::Request& request,
                                      httplib::Response& response) { Answer(request, response); });
    mServer->set_logger([](const httplib::Request& request, const httplib::Response& response) {
        Log(request.method + " " + Printable(request.target) + " -> " +
            std::to_string(response.status) + " (" + std::to_string(response.body.size()) +
            " bytes)");
    });
    // Address reuse only: the library's default also shares the port with any other process
    // (SO_REUSEPORT), which would let a second server split the game's requests with the first.
    mServer->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Loopback unless asked: this server is for the machine it runs on.
    const std::string& host = mOptions.host;
    if (mOptions.port == 0) {
        mPort = mServer->bind_to_any_port(host);
    } else {
        mPort = mServer->bind_to_port(host, mOptions.port) ? mOptions.port : -1;
    }
    if (mPort <= 0) {
        *error = "cannot listen on " + std::string(host) + ":" + std::to_string(mOptions.port);
        return false;
    }
    if (!guarded.WidenBacklog()) Log("warning: the listen queue stays at the library's 5");
    return true;
}

bool PromoServer::Run() { return mServer && mServer->listen_after_bind(); }

void PromoServer::Stop() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mStopped.notify_all();
    if (mServer) mServer->stop();
}

bool PromoServer::WaitSlow() {
    std::unique_lock<std::mutex> lock(mMutex);
    return !mStopped.wait_for(lock, std::chrono::duration<double>(mOptions.slowSeconds),
                              [this] { return mStopping.load(); });
}

void PromoServer::Answer(const httplib::Request& request, httplib::Response& response) {
    // The library reads the whole request, body included, before it calls a handler.
    if (tConnection) tConnection->ClearDeadline();
    if (mOptions.slowSeconds > 0 && !WaitSlow()) {
        response.status = 503;
        return;
    }
    const std::string& path = request.path;  // already percent-decoded
    for (const FailRule& rule : mOptions.fails) {
        if (path.rfind(rule.prefix, 0) == 0) {
            response.status = rule.status;
            response.set_content("failing on purpose\n", "text/plain");
            return;
        }
    }
    if (path == "/check") {
        response.set_content(mOptions.checkAnswer, "text/plain");
        return;
    }
    if (path.rfind(kRemoteConfig, 0) == 0) {
        const std::string rest = path.substr(std::char_traits<char>::length(kRemoteConfig));
        for (const char* kind : kKinds) {
            const std::string folder = std::string(kind) + "/";
            if (rest.rfind(folder, 0) != 0) continue;
            std::string name = rest.substr(folder.size());
            // The game's default catalogue address is the conf folder itself.
            if (name.empty() && folder == "conf/") name = "index.json";
            ServedFolder::Lookup found = mFolder.Find(kind, name);
            std::string body;
            if (found.status == 200 && !ReadWhole(found.file, body)) found.status = 404;
            response.status = found.status;
            if (found.status == 200)
                response.set_content(std::move(body), ContentType(found.file));
            else
                response.set_content(found.status == 400 ? "bad name\n" : "not found\n",
                                     "text/plain");
            return;
        }
    }
    if (!mOptions.page.empty()) {
        ServedFolder::Lookup found = mPage.FindPath(path == "/" ? "/index.html" : path);
        std::string body;
        if (found.status == 200 && ReadWhole(found.file, body)) {
            // The page changes with every build: never from a stale cache.
            response.set_header("Cache-Control", "no-cache");
            response.set_content(std::move(body), ContentType(found.file));
            return;
        }
    }
    response.status = 404;
    response.set_content("not found\n", "text/plain");
}

}  // namespace promo_server
