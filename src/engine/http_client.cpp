#include "engine/http_client.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <unordered_map>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

constexpr size_t kErrorBodyCap = 64 * 1024;

struct Transfer {
    HttpClient::Id id = 0;
    std::unique_ptr<HttpRequest> request;
    HttpResponse response;
    CURL* easy = nullptr;
    int fd = -1;
    std::string tempPath;
    char errorText[CURL_ERROR_SIZE] = {};
    std::future<std::string> placing;  // the body file being synced and renamed; its error
    size_t* budget = nullptr;          // body bytes the client may still take in this Pump
    bool paused = false;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        DiscardTemp();
    }
    void DiscardTemp() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        if (!tempPath.empty()) ::unlink(tempPath.c_str());
        tempPath.clear();
    }
    void Fail(HttpState state, std::string why) {
        request->state = state;
        request->error = std::move(why);
    }
};

// Syncs the finished body and renames it over the target, off the main thread: a sync can take
// a disk's time. Returns why it failed, or "".
std::string PlaceFile(int fd, const std::string& temp, const std::string& target) {
    std::string error;
    if (::fsync(fd) != 0) error = std::strerror(errno);
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    if (error.empty() && ::rename(temp.c_str(), target.c_str()) != 0) error = std::strerror(errno);
    if (error.empty()) return error;
    ::unlink(temp.c_str());
    return "cannot put " + target + " in place: " + error;
}

bool IsSuccessCode(long code) { return (code >= 200 && code < 300) || code == 304; }

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    // Every status line starts a new answer (redirects): keep the last one's text.
    if (line.starts_with("HTTP/")) {
        size_t code = line.find(' ');
        size_t text = code == std::string_view::npos ? code : line.find(' ', code + 1);
        std::string_view message =
            text == std::string_view::npos ? std::string_view() : line.substr(text + 1);
        while (!message.empty() && (message.back() == '\r' || message.back() == '\n'))
            message.remove_suffix(1);
        t.response.message = message;
        t.response.data.clear();
    }
    return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    // A fast link must not turn one frame into a long copy: past the budget the transfer waits
    // for the next Pump, and libcurl hands this same piece again then.
    if (*t.budget == 0) {
        t.paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    *t.budget -= std::min(*t.budget, length);
    if (t.fd < 0) {
        t.response.data.append(data, length);
        return length;
    }
    long code = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    if (!IsSuccessCode(code)) {
        // An error page is for the log, not for the file.
        const size_t room = kErrorBodyCap - std::min(kErrorBodyCap, t.response.data.size());
        t.response.data.append(data, std::min(room, length));
        return length;
    }
    for (size_t done = 0; done < length;) {
        const ssize_t n = ::write(t.fd, data + done, length - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (errno != EINTR) {
            t.request->bodyFileFailed = true;
            t.request->error = "cannot write " + t.tempPath + ": " + std::strerror(errno);
            return 0;  // ends the transfer with a write error
        }
    }
    return length;
}

class CurlHttpClient final : public HttpClient {
  public:
    explicit CurlHttpClient(HttpOptions options) : mOptions(options), mMulti(curl_multi_init()) {}
    ~CurlHttpClient() override {
        DropAll();
        curl_multi_cleanup(mMulti);
    }

    Id Send(std::unique_ptr<HttpRequest> request) override {
        auto t = std::make_unique<Transfer>();
        t->id = ++mLastId;
        t->request = std::move(request);
        t->request->state = HttpState::Processing;
        t->request->error.clear();
        t->request->bodyFileFailed = false;
        const Id id = t->id;
        Transfer& ref = *t;
        mTransfers.emplace(id, std::move(t));
        if (!IsHttpUrl(ref.request->url)) {
            ref.Fail(HttpState::Error, "not an http or https URL");
            mEnded.push_back(id);
        } else if (!ref.request->bodyFile.empty() && !OpenTemp(ref)) {
            mEnded.push_back(id);
        } else if (!Start(ref)) {
            ref.Fail(HttpState::Error, "libcurl refused the request");
            mEnded.push_back(id);
        }
        return id;
    }

    void Pump() override {
        if (mStarted > 0) {
            mBudget = mOptions.bodyBytesPerPump;
            for (auto& [id, t] : mTransfers) {
                if (!t->paused) continue;
                t->paused = false;
                curl_easy_pause(t->easy, CURLPAUSE_CONT);  // may deliver the held piece at once
            }
            int running = 0;
            curl_multi_perform(mMulti, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(mMulti, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
                curl_multi_remove_handle(mMulti, msg->easy_handle);
                --mStarted;
                Finish(*t, msg->data.result);
                (t->placing.valid() ? mPlacing : mEnded).push_back(t->id);
            }
        }
        std::erase_if(mPlacing, [this](Id id) {
            Transfer& t = *mTransfers.at(id);
            if (t.placing.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return false;
            if (std::string error = t.placing.get(); !error.empty()) {
                t.request->bodyFileFailed = true;
                t.request->error = std::move(error);
            }
            mEnded.push_back(id);
            return true;
        });
        if (mEnded.empty()) return;
        // Handlers may send, abort or even replace the client: run them from a local list.
        std::vector<std::unique_ptr<Transfer>> ended;
        for (Id id : mEnded) {
            auto it = mTransfers.find(id);
            if (it == mTransfers.end()) continue;
            ended.push_back(std::move(it->second));
            mTransfers.erase(it);
        }
        mEnded.clear();
        for (auto& t : ended) {
            HttpRequest& request = *t->request;
            const HttpResponse* response =
                request.state == HttpState::Finished ? &t->response : nullptr;
            if (request.onFinished) request.onFinished(request, response);
        }
    }

    void Abort(Id id) override {
        auto it = mTransfers.find(id);
        if (it == mTransfers.end() || it->second->request->state != HttpState::Processing) return;
        Transfer& t = *it->second;
        if (t.easy && curl_multi_remove_handle(mMulti, t.easy) == CURLM_OK) --mStarted;
        t.DiscardTemp();
        t.Fail(HttpState::Aborted, "aborted");
        mEnded.push_back(id);
    }

    void DropAll() override {
        for (auto& [id, t] : mTransfers) {
            if (t->request->state == HttpState::Processing && t->easy)
                curl_multi_remove_handle(mMulti, t->easy);
        }
        mTransfers.clear();  // waits for body files being placed
        mEnded.clear();
        mPlacing.clear();
        mStarted = 0;
    }

    int InFlight() const override { return static_cast<int>(mTransfers.size()); }

  private:
    bool OpenTemp(Transfer& t) {
        const std::string& target = t.request->bodyFile;
        t.tempPath = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(t.id);
        t.fd = ::open(t.tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (t.fd >= 0) return true;
        t.request->bodyFileFailed = true;
        t.Fail(HttpState::Error, "cannot create " + t.tempPath + ": " + std::strerror(errno));
        t.tempPath.clear();
        return false;
    }

    bool Start(Transfer& t) {
        t.easy = curl_easy_init();
        if (!t.easy) return false;
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, t.request->url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        t.budget = &mBudget;
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // URLs come from servers and catalogues: never let one reach a file or another scheme.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(mOptions.maxRedirects));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(mOptions.connectTimeoutSeconds * 1000));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(mOptions.timeoutSeconds * 1000));
        if (curl_multi_add_handle(mMulti, e) != CURLM_OK) return false;
        ++mStarted;
        return true;
    }

    void Finish(Transfer& t, CURLcode result) {
        HttpRequest& request = *t.request;
        long code = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        t.response.statusCode = static_cast<int>(code);
        if (result == CURLE_OK) {
            request.state = HttpState::Finished;
        } else if (request.bodyFileFailed) {
            request.state = HttpState::Error;  // error text set where the write failed
        } else {
            // Nothing of the request went out: the connection (or its TLS handshake) never
            // opened. Connect time alone misleads, as a reused connection has none.
            long connected = 0;
            curl_easy_getinfo(t.easy, CURLINFO_REQUEST_SIZE, &connected);
            HttpState state = result != CURLE_OPERATION_TIMEDOUT ? HttpState::Error
                              : connected == 0                   ? HttpState::ConnectionTimedOut
                                                                 : HttpState::TimedOut;
            t.Fail(state, t.errorText[0] ? t.errorText : curl_easy_strerror(result));
        }
        if (t.fd < 0) return;
        if (request.state == HttpState::Finished && t.response.IsSuccess()) {
            // Synced before the rename, so the name never points at data still in flight.
            t.placing = std::async(std::launch::async, PlaceFile, std::exchange(t.fd, -1),
                                   std::exchange(t.tempPath, {}), request.bodyFile);
        }
        t.DiscardTemp();
    }

    HttpOptions mOptions;
    CURLM* mMulti;
    Id mLastId = 0;
    int mStarted = 0;  // easy handles in the multi handle
    size_t mBudget = 0;
    std::unordered_map<Id, std::unique_ptr<Transfer>> mTransfers;
    std::vector<Id> mEnded;    // handlers due at the next Pump, in the order the requests ended
    std::vector<Id> mPlacing;  // answered, body file still being placed
};

std::unique_ptr<HttpClient>& Installed() {
    static std::unique_ptr<HttpClient> client;
    return client;
}

}  // namespace

std::string_view HttpStateName(HttpState state) {
    switch (state) {
        case HttpState::Initial:
            return "Initial";
        case HttpState::Processing:
            return "Processing";
        case HttpState::Finished:
            return "Finished";
        case HttpState::Error:
            return "Error";
        case HttpState::Aborted:
            return "Aborted";
        case HttpState::ConnectionTimedOut:
            return "ConnectionTimedOut";
        case HttpState::TimedOut:
            return "TimedOut";
    }
    return "Unknown";
}

bool IsHttpUrl(std::string_view text) {
    CURLU* url = curl_url();
    if (!url) return false;
    bool ok = false;
    if (curl_url_set(url, CURLUPART_URL, std::string(text).c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            const std::string_view s(scheme);
            ok = (s == "http" || s == "https") && host[0] != '\0';
        }
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(url);
    return ok;
}

std::unique_ptr<HttpClient> CreateHttpClient(HttpOptions options) {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) Log::Error("http: libcurl could not be initialised");
    return std::make_unique<CurlHttpClient>(options);
}

HttpClient& Http() {
    auto& client = Installed();
    if (!client) client = CreateHttpClient();
    return *client;
}

void InstallHttp(std::unique_ptr<HttpClient> client) { Installed() = std::move(client); }

void PumpHttp() {
    if (auto& client = Installed()) client->Pump();
}

void DropHttpRequests() {
    if (auto& client = Installed()) client->DropAll();
}

}  // namespace engine
