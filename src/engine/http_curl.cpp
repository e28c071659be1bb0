// The libcurl transport behind HttpClient: the multi interface, pumped once a frame.
#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <unordered_map>
#include <vector>

#include "engine/body_file_writer.h"
#include "engine/files.h"
#include "engine/http_client.h"
#include "engine/http_ended.h"
#include "engine/log.h"

namespace engine {
namespace {

constexpr size_t kErrorBodyCap = 64 * 1024;
constexpr size_t kMaxQueuedBytes = 1024 * 1024;  // body bytes waiting for the disk, per request

struct Transfer {
    HttpClient::Id id = 0;
    std::unique_ptr<HttpRequest> request;
    HttpResponse response;
    CURL* easy = nullptr;
    std::shared_ptr<BodyFile> file;  // the body on its way to request->bodyFile
    BodyFileWriter* writer = nullptr;
    bool fileClosing = false;  // placed or discarded already
    char errorText[CURL_ERROR_SIZE] = {};
    size_t* budget = nullptr;  // body bytes the client may still take in this Pump
    bool paused = false;
    uint64_t kept = 0;  // body bytes of a success answer taken in so far

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        CloseFile(false);
    }
    /// keep: rename the whole body over the target; otherwise throw it away.
    void CloseFile(bool keep) {
        if (!file || fileClosing) return;
        fileClosing = true;
        if (keep)
            writer->Place(file);
        else
            writer->Discard(file);
    }
    void Fail(HttpState state, std::string why) {
        request->state = state;
        request->error = std::move(why);
    }
};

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
        t.request->contentLength = -1;
        return size * count;
    }
    constexpr std::string_view kLength = "content-length:";
    if (line.size() > kLength.size() &&
        std::equal(kLength.begin(), kLength.end(), line.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        })) {
        std::string_view value = line.substr(kLength.size());
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        int64_t length = -1;
        if (std::from_chars(value.data(), value.data() + value.size(), length).ec == std::errc())
            t.request->contentLength = length;
        return size * count;
    }
    // The blank line that ends the headers: a success answer too long to take is refused before
    // any of its body is read (redirects and 1xx answers have no success code).
    if (line == "\r\n" || line == "\n") {
        long code = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        const uint64_t max = t.request->maxBodyBytes;
        if (IsSuccessCode(code) && max > 0 && t.request->contentLength > 0 &&
            static_cast<uint64_t>(t.request->contentLength) > max) {
            t.request->bodyTooLarge = true;
            return 0;  // ends the transfer with a write error
        }
    }
    return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    long code = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    // Only a 200 answer's body is the thing asked for (a 206 is a part, a 304 none).
    const bool toFile = t.file && code == 200;
    const bool toText = !t.file && IsSuccessCode(code);
    // A fast link must not turn one frame into a long copy, nor outrun the disk: past either
    // limit the transfer waits for a later Pump, and libcurl hands this same piece again then.
    if (*t.budget == 0 ||
        (toFile && t.file->queued.load(std::memory_order_relaxed) >= kMaxQueuedBytes)) {
        t.paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    *t.budget -= std::min(*t.budget, length);
    if (toFile || toText) {
        const uint64_t max = t.request->maxBodyBytes;
        if (max > 0 && t.kept + length > max) {
            t.request->bodyTooLarge = true;
            return 0;  // ends the transfer with a write error; nothing past the limit is held
        }
        t.kept += length;
    }
    if (toText) {
        t.response.data.append(data, length);
    } else if (!toFile) {
        // An error page is for the log, not for the file.
        const size_t room = kErrorBodyCap - std::min(kErrorBodyCap, t.response.data.size());
        t.response.data.append(data, std::min(room, length));
    } else if (t.file->failed.load(std::memory_order_acquire)) {
        t.request->bodyFileFailed = true;
        return 0;  // ends the transfer with a write error
    } else {
        t.writer->Write(t.file, std::string(data, length));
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
        t->request->bodyTooLarge = false;
        t->request->contentLength = -1;
        t->request->bodyFileRefused.clear();
        const Id id = t->id;
        Transfer& ref = *t;
        mTransfers.emplace(id, std::move(t));
        if (!IsHttpUrl(ref.request->url)) {
            ref.Fail(HttpState::Error, "not an http or https URL");
            mEnded.push_back(id);
        } else {
            if (!ref.request->bodyFile.empty()) {
                // Unique in the process, whichever client: two downloads of one URL never share.
                ref.file = std::make_shared<BodyFile>(files::TempPath(ref.request->bodyFile),
                                                      ref.request->bodyFile);
                ref.writer = &mWriter;
                mWriter.Open(ref.file);
            }
            if (!Start(ref)) {
                ref.Fail(HttpState::Error, "libcurl refused the request");
                ref.CloseFile(false);
                (ref.file ? mPlacing : mEnded).push_back(id);
            }
        }
        return id;
    }

    void Pump() override {
        if (mStarted > 0) {
            mBudget = mOptions.bodyBytesPerPump;
            for (auto& [id, t] : mTransfers) {
                if (!t->paused) continue;
                if (t->file && t->file->queued.load(std::memory_order_relaxed) >= kMaxQueuedBytes)
                    continue;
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
                (t->file ? mPlacing : mEnded).push_back(t->id);
            }
        }
        std::erase_if(mPlacing, [this](Id id) {
            Transfer& t = *mTransfers.at(id);
            if (!t.file->done.load(std::memory_order_acquire)) return false;
            if (t.file->failed.load(std::memory_order_acquire)) {
                t.request->bodyFileFailed = true;
                t.request->error = t.file->error;
            } else if (!t.file->refused.empty()) {
                t.request->bodyFileRefused = t.file->refused;
            }
            mEnded.push_back(id);
            return true;
        });
        RunEndedHandlers(mEnded, mTransfers);
    }

    void Abort(Id id) override {
        auto it = mTransfers.find(id);
        if (it == mTransfers.end() || it->second->request->state != HttpState::Processing) return;
        Transfer& t = *it->second;
        if (t.easy && curl_multi_remove_handle(mMulti, t.easy) == CURLM_OK) --mStarted;
        t.CloseFile(false);
        t.Fail(HttpState::Aborted, "aborted");
        (t.file ? mPlacing : mEnded).push_back(id);
    }

    void DropAll() override {
        for (auto& [id, t] : mTransfers) {
            if (t->request->state == HttpState::Processing && t->easy)
                curl_multi_remove_handle(mMulti, t->easy);
        }
        mTransfers.clear();  // their files are discarded, or placed if already whole
        mEnded.clear();
        mPlacing.clear();
        mStarted = 0;
    }

    int InFlight() const override { return static_cast<int>(mTransfers.size()); }

  private:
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
            request.state = HttpState::Error;  // the reason comes with the file
        } else if (request.bodyTooLarge) {
            t.Fail(HttpState::Error, "the answer is over the limit of " +
                                         std::to_string(request.maxBodyBytes) + " bytes");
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
        if (!t.file || request.state != HttpState::Finished || !t.response.IsSuccess()) {
            t.CloseFile(false);
            return;
        }
        const int64_t declared = request.contentLength;
        std::string& refused = request.bodyFileRefused;
        if (code != 200)
            refused =
                "the answer is " + std::to_string(code) + " " + t.response.message + ", not 200";
        else if (declared >= 0 && t.kept != static_cast<uint64_t>(declared))
            refused = "the body is " + std::to_string(t.kept) + " bytes, its Content-Length " +
                      std::to_string(declared);
        else if (t.kept == 0)
            refused = "the body is empty";
        t.file->check = request.checkBodyFile;
        t.CloseFile(refused.empty());
    }

    HttpOptions mOptions;
    CURLM* mMulti;
    Id mLastId = 0;
    int mStarted = 0;  // easy handles in the multi handle
    size_t mBudget = 0;
    BodyFileWriter mWriter;  // outlives the transfers, which hand it their files
    std::unordered_map<Id, std::unique_ptr<Transfer>> mTransfers;
    std::vector<Id> mEnded;    // handlers due at the next Pump, in the order the requests ended
    std::vector<Id> mPlacing;  // ended, body file still being placed or discarded
};

}  // namespace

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

}  // namespace engine
