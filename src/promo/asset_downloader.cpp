#include "promo/asset_downloader.h"

#include <memory>

#include "core/utils.h"
#include "engine/bind.h"
#include "engine/http_client.h"
#include "engine/log.h"

namespace {

// Length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one.
size_t Utf8SequenceLength(const std::string& text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    const unsigned char second = byte(i + 1);
    if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
    if (lead == 0xED && second > 0x9F) return 0;  // surrogate
    if (lead == 0xF0 && second < 0x90) return 0;  // overlong
    if (lead == 0xF4 && second > 0x8F) return 0;  // beyond U+10FFFF
    return length;
}

// The body as UTF-8 text: valid text is kept byte for byte, a bad byte becomes U+FFFD.
std::string DecodeUtf8(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = Utf8SequenceLength(bytes, i);
        if (length == 0) {
            text += "\xEF\xBF\xBD";
            ++i;
        } else {
            text.append(bytes, i, length);
            i += length;
        }
    }
    return text;
}

// An error page goes to the log whole unless it is huge.
std::string ForLog(const std::string& body) {
    constexpr size_t kMax = 4096;
    if (body.size() <= kMax) return DecodeUtf8(body);
    return DecodeUtf8(body.substr(0, kMax)) + "... (" + std::to_string(body.size()) + " bytes)";
}

}  // namespace

void AssetDownloader::DownloadContent(const std::string& url, float delay, int retry,
                                      Callback<std::string> callback) {
    Queue(url, true, delay, retry, std::move(callback));
}

void AssetDownloader::DownloadFile(const std::string& url, float delay, int retry,
                                   Callback<std::string> callback) {
    Queue(url, false, delay, retry, std::move(callback));
}

void AssetDownloader::Queue(const std::string& url, bool isContent, float delay, int retry,
                            Callback<std::string> callback) {
    taskList.push_back(DownloadTask{url, isContent, std::move(callback), delay, retry});
    StartCoroutine(DownloadAsset());
}

std::string AssetDownloader::CachePath(const std::string& url) const {
    return Utils().GetDataPath() + "/" + Utils::Md5Sum(url);
}

bool AssetDownloader::IsAssetCached(const std::string& url) const {
    return Utils::isFileExists(CachePath(url));
}

std::string AssetDownloader::GetCachedAssetFilePath(const std::string& url) const {
    std::string path = CachePath(url);
    return Utils::isFileExists(path) ? path : std::string();
}

engine::Task AssetDownloader::DownloadAsset() {
    if (isRunning || taskList.empty()) co_return;
    isRunning = true;
    std::unique_ptr<engine::HttpRequest> request;
    // A task that cannot become a request is dropped here and the next one taken, in a loop
    // rather than a new run each, so a long list of bad URLs cannot deepen the stack.
    while (!request) {
        if (taskList.empty()) {
            isRunning = false;
            co_return;
        }
        currentTask = std::move(taskList.front());
        taskList.pop_front();
        if (!engine::IsHttpUrl(currentTask.url)) {
            engine::Log::Warning("AssetDownloader dropped a task, its URL cannot be parsed: " +
                                 currentTask.url);
            continue;
        }
        request = std::make_unique<engine::HttpRequest>();
        request->url = currentTask.url;
        request->onFinished = engine::Bind(this, &AssetDownloader::OnDownlaodCompleted);
        if (!currentTask.isContent) {
            Utils::CreateFolder(Utils().GetDataPath());
            request->bodyFile = CachePath(currentTask.url);
        }
    }
    if (currentTask.delay > 0)
        co_await engine::WaitForSeconds(currentTask.delay);
    else
        co_await engine::NextFrame();
    engine::Log::Info("AssetDownloader start download: " + request->url);
    engine::Http().Send(std::move(request));
}

void AssetDownloader::OnDownlaodCompleted(const engine::HttpRequest& request,
                                          const engine::HttpResponse* response) {
    engine::Log::Info("AssetDownloader state: " +
                      std::string(engine::HttpStateName(request.state)));
    switch (request.state) {
        case engine::HttpState::Finished:
            if (!response->IsSuccess()) {
                engine::Log::Warning(
                    "Request finished Successfully, but the server sent an error. Status Code: " +
                    std::to_string(response->statusCode) + "-" + response->message +
                    " Message: " + ForLog(response->data));
            } else if (request.bodyFileFailed) {
                engine::Log::Error(
                    "AssetDownloader dropped a task, its cache file cannot be written: " +
                    request.error);
            } else if (currentTask.isContent) {
                Invoke(currentTask.callback, DecodeUtf8(response->data));
            } else {
                Invoke(currentTask.callback, request.bodyFile);
            }
            break;
        case engine::HttpState::Error:
        case engine::HttpState::Aborted:
        case engine::HttpState::ConnectionTimedOut:
        case engine::HttpState::TimedOut:
            if (request.bodyFileFailed) {
                // Not the network's fault: another attempt would fail the same way.
                engine::Log::Error(
                    "AssetDownloader dropped a task, its cache file cannot be written: " +
                    request.error);
            } else {
                engine::Log::Info("AssetDownloader " + request.url + ": " + request.error);
            }
            if (!request.bodyFileFailed && currentTask.retry > 0) {
                --currentTask.retry;
                taskList.push_front(currentTask);
            }
            break;
        default:
            break;
    }
    isRunning = false;
    StartCoroutine(DownloadAsset());
}
