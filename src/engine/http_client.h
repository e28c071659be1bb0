#pragma once
// HTTP GET requests that never hold up a frame. Send hands a request to the transfer set; Pump,
// called once a frame by the frame loop, moves whatever data is ready and runs the handlers of
// the requests that ended, so every handler runs on the main thread and none inside Send.
//   auto request = std::make_unique<engine::HttpRequest>();
//   request->url = url;
//   request->onFinished = engine::Bind(this, &Loader::OnDone);
//   engine::Http().Send(std::move(request));
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Where a request stands. Finished means an answer arrived (any status); the four after it are
/// failures without an answer.
enum class HttpState {
    Initial,
    Processing,
    Finished,
    Error,
    Aborted,
    ConnectionTimedOut,
    TimedOut
};
std::string_view HttpStateName(HttpState state);

struct HttpResponse {
    int statusCode = 0;
    std::string message;  // the status line's text, "Not Found"
    /// The body, up to the request's maxBodyBytes. An error answer's body is cut at 64 KiB; for
    /// a request with a body file only a body that is not the file's lands here (not 200), cut
    /// likewise.
    std::string data;

    /// 2xx, or 304.
    bool IsSuccess() const { return (statusCode >= 200 && statusCode < 300) || statusCode == 304; }
};

struct HttpRequest;
using HttpHandler = std::function<void(const HttpRequest& request, const HttpResponse* response)>;

/// One GET. The caller fills url, onFinished and maybe bodyFile; the client fills the rest.
struct HttpRequest {
    std::string url;
    /// Called once, from Pump; response is null unless state is Finished.
    HttpHandler onFinished;
    /// When set, the body streams to a temporary file in that file's folder (memory does not
    /// grow with the body; the disk work runs on a thread of the client's own) and is renamed
    /// over bodyFile only after a whole success answer, so bodyFile is the old file or the
    /// complete new one, never a part. The handler runs once that is settled.
    /// Only a whole 200 answer becomes bodyFile: as long as its Content-Length says, not
    /// empty, and accepted by checkBodyFile when that is set.
    std::string bodyFile;
    /// Most body bytes taken in; 0 is no limit. A success answer whose Content-Length says more
    /// is refused before its body is read, and one that sends more is cut off there: either
    /// ends in Error with bodyTooLarge set. The body of an error answer is cut short instead.
    size_t maxBodyBytes = 0;
    /// Looks at the whole body on the writer's thread before it takes bodyFile's name; a
    /// non-empty answer is why it may not. It reads the file whole, so set maxBodyBytes too.
    std::function<std::string(std::string_view body)> checkBodyFile;

    HttpState state = HttpState::Initial;
    std::string error;            // why a failure failed
    bool bodyFileFailed = false;  // the body file could not be written or put in place
    bool bodyTooLarge = false;    // the answer was over maxBodyBytes
    int64_t contentLength = -1;   // the last answer's Content-Length; -1 when it gave none
    /// Why a finished success answer did not become bodyFile; empty when it did.
    std::string bodyFileRefused;
};

/// Whether text is an absolute http:// or https:// URL with a host, the only ones sent.
bool IsHttpUrl(std::string_view text);

struct HttpOptions {
    double connectTimeoutSeconds = 20;  // no connection by then: ConnectionTimedOut
    double timeoutSeconds = 60;         // whole request, redirects included: TimedOut
    int maxRedirects = 10;              // followed; one more is an Error (redirect loops end)
    /// Body bytes taken in per Pump, over all requests, so a big download spreads over frames
    /// (about 15 MB/s at 60 frames a second) instead of stretching one.
    size_t bodyBytesPerPump = 256 * 1024;
};

class HttpClient {
  public:
    using Id = uint64_t;
    virtual ~HttpClient() = default;
    /// Starts the request and returns its id. Its handler runs from a later Pump, even when the
    /// request fails at once (a URL that is not http or https).
    virtual Id Send(std::unique_ptr<HttpRequest> request) = 0;
    /// Moves the data that is ready and runs the handlers of ended requests. Never waits.
    virtual void Pump() = 0;
    /// Ends a request in flight; its handler runs from a later Pump with state Aborted.
    virtual void Abort(Id id) = 0;
    /// Forgets every request in flight without running a handler (end of a run).
    virtual void DropAll() = 0;
    /// Requests sent whose handler has not run yet.
    virtual int InFlight() const = 0;
};

/// The real client, on libcurl's multi interface; libcurl's defaults otherwise (certificates
/// checked, proxies from the environment), and only http and https, redirects included.
std::unique_ptr<HttpClient> CreateHttpClient(HttpOptions options = {});

/// A client whose every Pump first waits, in real time, for the requests in flight in inner to
/// end, so an answer always arrives on the frame after its request was sent, however fast the
/// network is: a seeded headless run then replays exactly. Only for runs that may wait.
std::unique_ptr<HttpClient> CreateLockstepHttpClient(std::unique_ptr<HttpClient> inner);

/// The process-wide client; created with the default options on first use unless one was
/// installed (tests install one with short time-outs, benchmarks one that times it).
HttpClient& Http();
/// Replaces the client; requests in flight in the old one are dropped. nullptr uninstalls.
void InstallHttp(std::unique_ptr<HttpClient> client);
/// The frame loop's call: pumps the client if there is one.
void PumpHttp();
/// Engine shutdown: drops the requests in flight, if there is a client.
void DropHttpRequests();

}  // namespace engine
