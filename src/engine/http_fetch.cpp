// The browser's transport behind HttpClient: the page's fetch (emscripten's fetch API). The
// browser calls back between frames; the handlers still run from Pump, on the frame's terms.
// The browser holds a body in memory until it is whole, so the size limit is applied then.
#include <emscripten/fetch.h>

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/body_file_writer.h"
#include "engine/files.h"
#include "engine/http_client.h"
#include "engine/http_ended.h"
#include "engine/log.h"

namespace engine {
namespace {

// The most response.data keeps, 65536 bytes, when an answer is no success or when its status bars
// it from the body file; the rest is cut off.
constexpr size_t kErrorBodyCap = 64 * 1024;

// One request from Send until Pump or DropAll removes it. The fetch pointer is null when the URL
// was rejected, and again once Close has run.
struct Transfer {
    HttpClient::Id id = 0;
    std::unique_ptr<HttpRequest> request;
    HttpResponse response;
    emscripten_fetch_t* fetch = nullptr;
};

// Returns -1 when there are no headers or none of this name. A line "Content-Length: 512" is
// lowercased, then read from offset 15, past the colon; strtoll skips the space and stops at
// whatever follows the digits.
int64_t ContentLengthOf(emscripten_fetch_t* fetch) {
    size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return -1;
    std::string headers(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
    for (size_t at = 0; at < headers.size();) {
        size_t end = headers.find('\n', at);
        if (end == std::string::npos) end = headers.size();
        std::string line = headers.substr(at, end - at);
        at = end + 1;
        for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (line.rfind("content-length:", 0) == 0)
            return std::strtoll(line.c_str() + 15, nullptr, 10);
    }
    return -1;
}

class FetchHttpClient final : public HttpClient {
  public:
    explicit FetchHttpClient(HttpOptions options) : mOptions(options) {}
    // Replacing a client creates the new one before the old one dies, so the slot is cleared only
    // if it still points here; otherwise the new client would lose its callbacks.
    ~FetchHttpClient() override {
        DropAll();
        if (Current() == this) Current() = nullptr;
    }

    Id Send(std::unique_ptr<HttpRequest> request) override {
        auto t = std::make_unique<Transfer>();
        t->id = ++mLastId;
        t->request = std::move(request);
        HttpRequest& r = *t->request;
        // Clears what an earlier run may have left. Settle relies on it: a stale bodyFileRefused
        // would make it return before writing the file.
        r.state = HttpState::Processing;
        r.error.clear();
        r.bodyFileFailed = false;
        r.bodyTooLarge = false;
        r.contentLength = -1;
        r.bodyFileRefused.clear();
        const Id id = t->id;
        Transfer& ref = *t;
        mTransfers.emplace(id, std::move(t));
        // A bad URL still gets an id and ends like any other request, so its handler runs from the
        // next Pump and not inside Send.
        if (!IsHttpUrl(r.url)) {
            Fail(ref, HttpState::Error, "not an http or https URL");
            mEnded.push_back(id);
            return id;
        }
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(mOptions.timeoutSeconds * 1000);
        // The id, not the transfer: a dropped request's late answer finds nothing.
        attr.userData = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
        // Statuses such as 404 arrive through onerror, so both callbacks lead to one place and
        // Settle decides by the status.
        attr.onsuccess = OnEnded;
        attr.onerror = OnEnded;
        ref.fetch = emscripten_fetch(&attr, r.url.c_str());
        return id;
    }

    // The list is emptied before the first handler runs, so whatever a handler sends or aborts
    // waits for a later Pump.
    void Pump() override { RunEndedHandlers(mEnded, mTransfers); }

    // A request that has already ended keeps its result. An aborted one still gets its handler at
    // the next Pump, with a null response.
    void Abort(Id id) override {
        auto it = mTransfers.find(id);
        if (it == mTransfers.end() || it->second->request->state != HttpState::Processing) return;
        Transfer& t = *it->second;
        Close(t);
        Fail(t, HttpState::Aborted, "aborted");
        mEnded.push_back(id);
    }

    // Requests dropped here never get their handlers run.
    void DropAll() override {
        for (auto& [id, t] : mTransfers) Close(*t);
        mTransfers.clear();
        mEnded.clear();
    }

    // Counts requests that ended but await Pump, so zero also means that no handler is due.
    int InFlight() const override { return static_cast<int>(mTransfers.size()); }

    static FetchHttpClient*& Current() {
        static FetchHttpClient* current = nullptr;
        return current;
    }

  private:
    // The fetch being closed by us: closing one in flight reports it as failed, at once.
    static inline emscripten_fetch_t* sClosing = nullptr;

    static void OnEnded(emscripten_fetch_t* fetch) {
        if (fetch == sClosing) return;
        if (FetchHttpClient* client = Current())
            client->Ended(fetch);
        else
            emscripten_fetch_close(fetch);
    }

    // Only marks the request; the id must also reach mEnded, or the handler would never run.
    static void Fail(Transfer& t, HttpState state, std::string why) {
        t.request->state = state;
        t.request->error = std::move(why);
    }

    // The pointer is cleared first, so a second Close does nothing. Without sClosing, the nested
    // report would reach Ended, match no transfer and be closed twice.
    static void Close(Transfer& t) {
        if (!t.fetch) return;
        sClosing = t.fetch;
        t.fetch = nullptr;
        emscripten_fetch_close(sClosing);
        sClosing = nullptr;
    }

    // The browser's answer, complete or failed: settle the request now, run its handler at the
    // next Pump.
    void Ended(emscripten_fetch_t* fetch) {
        const Id id = static_cast<Id>(reinterpret_cast<uintptr_t>(fetch->userData));
        auto it = mTransfers.find(id);
        // Ids start at 1 in each client, so a number alone could match another client's request;
        // the fetch pointer must match too.
        if (it == mTransfers.end() || it->second->fetch != fetch) {
            emscripten_fetch_close(fetch);
            return;
        }
        Transfer& t = *it->second;
        // Must come before Close, which frees the memory the body is read from.
        Settle(t, fetch);
        Close(t);
        mEnded.push_back(id);
    }

    void Settle(Transfer& t, emscripten_fetch_t* fetch) {
        HttpRequest& request = *t.request;
        if (fetch->status == 0) {
            // No answer at all: the browser says no more than that (refused, cut off, timed out).
            Fail(t, HttpState::Error, "the request failed without an answer");
            return;
        }
        t.response.statusCode = fetch->status;
        t.response.message = fetch->statusText;
        request.contentLength = ContentLengthOf(fetch);
        std::string_view body(fetch->data, static_cast<size_t>(fetch->numBytes));
        const bool success = t.response.IsSuccess();
        // A limit of 0 means none. With a limit of 1000, a body of 1000 bytes passes and 1001
        // fails.
        if (success && request.maxBodyBytes && body.size() > request.maxBodyBytes) {
            request.bodyTooLarge = true;
            Fail(t, HttpState::Error,
                 "the answer is over the limit of " + std::to_string(request.maxBodyBytes) +
                     " bytes");
            return;
        }
        // An HTTP error status counts as Finished too, so the handler gets the response and can
        // read the status.
        request.state = HttpState::Finished;
        if (!success) {
            t.response.data = body.substr(0, kErrorBodyCap);
            return;
        }
        if (request.bodyFile.empty()) {
            t.response.data = body;
            return;
        }
        std::string& refused = request.bodyFileRefused;
        if (fetch->status != 200) {
            refused = "the answer is " + std::to_string(fetch->status) + " " + t.response.message +
                      ", not 200";
            t.response.data = body.substr(0, kErrorBodyCap);
        } else if (request.contentLength >= 0 &&
                   body.size() != static_cast<uint64_t>(request.contentLength)) {
            // Without a Content-Length (-1) this comparison is skipped. A header of 500 with a
            // body of 480 bytes is refused.
            refused = "the body is " + std::to_string(body.size()) + " bytes, its Content-Length " +
                      std::to_string(request.contentLength);
        } else if (body.empty()) {
            refused = "the body is empty";
        }
        // A refusal leaves the request Finished and writes no file; the handler learns of it from
        // bodyFileRefused.
        if (!refused.empty()) return;
        // The writer has no thread here, so each call below is done when it returns.
        auto file = std::make_shared<BodyFile>(files::TempPath(request.bodyFile), request.bodyFile);
        file->check = request.checkBodyFile;
        mWriter.Open(file);
        mWriter.Write(file, std::string(body));
        mWriter.Place(file);
        // A failed write turns Finished back into Error, so the handler gets no response; a
        // refusal by the writer keeps it Finished.
        if (file->failed.load()) {
            request.bodyFileFailed = true;
            request.state = HttpState::Error;
            request.error = file->error;
        } else if (!file->refused.empty()) {
            request.bodyFileRefused = file->refused;
        }
    }

    HttpOptions mOptions;
    Id mLastId = 0;
    BodyFileWriter mWriter;
    // Owning pointers keep each Transfer at one address when the table grows, so Send's reference
    // stays valid after the insert.
    std::unordered_map<Id, std::unique_ptr<Transfer>> mTransfers;
    std::vector<Id> mEnded;  // handlers due at the next Pump, in the order the requests ended
};

}  // namespace

bool IsHttpUrl(std::string_view text) {
    size_t rest = 0;
    if (text.rfind("http://", 0) == 0)
        rest = 7;
    else if (text.rfind("https://", 0) == 0)
        rest = 8;
    else
        return false;
    const size_t end = text.find_first_of("/?#", rest);
    std::string_view authority =
        text.substr(rest, end == std::string_view::npos ? end : end - rest);
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    return !authority.empty() && authority[0] != ':';
}

std::unique_ptr<HttpClient> CreateHttpClient(HttpOptions options) {
    auto client = std::make_unique<FetchHttpClient>(options);
    // Fetch calls back with no object of ours; the newest client is the one installed.
    FetchHttpClient::Current() = client.get();
    return client;
}

}  // namespace engine
