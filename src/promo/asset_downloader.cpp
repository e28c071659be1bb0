/*
 * Downloads queued URLs one at a time, either as text handed to a callback or as picture files
 * kept in a cache folder. Queue appends a task and starts DownloadAsset, which takes the front
 * task and sends its request; OnDownlaodCompleted deals with the answer and starts the next run.
 * The isRunning flag holds from taking a task until its answer has been handled, so currentTask
 * belongs to one download at a time. Callbacks run on success only, and a failed task is logged
 * and then retried or dropped.
 */
#include "promo/asset_downloader.h"

#include <memory>

#include "core/utils.h"
#include "engine/bind.h"
#include "engine/files.h"
#include "engine/http_client.h"
#include "engine/log.h"
#include "engine/picture_header.h"

namespace {

// Length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one.
size_t Utf8SequenceLength(const std::string& text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    // Bytes 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong ones,
    // and from 0xF5 up the value would pass U+10FFFF. None of these can lead, so they get 0.
    size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    // A sequence cut off by the end of the text counts as invalid, which also keeps the reads
    // below inside the string.
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Four lead bytes allow a narrower range for the second byte than 0x80 to 0xBF.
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
            // Moves on by one byte only, so a good character right after a broken one is kept: E2
            // 82 41 gives two replacement characters and then A.
            ++i;
        } else {
            text.append(bytes, i, length);
            i += length;
        }
    }
    return text;
}

// Runs on the body writer's thread, on the whole file, before it may take its cache name.
std::string CheckPicture(std::string_view body) {
    return engine::PictureRefusal(body, download_limits::kPicture, true);
}

std::string TooLarge(const engine::HttpRequest& request) {
    const std::string limit = std::to_string(request.maxBodyBytes);
    // With a limit of 1000, a contentLength of 5000 gives the first text with both numbers.
    // Without a positive length only the limit can be named.
    if (request.contentLength > 0)
        return "its answer of " + std::to_string(request.contentLength) +
               " bytes is over the limit of " + limit;
    return "its answer is over the limit of " + limit + " bytes and was cut off there";
}

}  // namespace

void AssetDownloader::Awake() {
    // Downloads that a crash cut off left their temporary files beside the cache files.
    if (int removed = engine::files::RemoveStaleTempFiles(Utils().GetDataPath()); removed > 0)
        engine::Log::Info("AssetDownloader removed " + std::to_string(removed) +
                          " unfinished downloads of an earlier run");
}

void AssetDownloader::DownloadContent(const std::string& url, float delay, int retry,
                                      Callback<std::string> callback, size_t maxBytes) {
    Queue(url, true, delay, retry, std::move(callback), maxBytes);
}

void AssetDownloader::DownloadFile(const std::string& url, float delay, int retry,
                                   Callback<std::string> callback) {
    // Files are held to the picture limits: the byte limit is set here, and CheckPicture judges
    // the content.
    Queue(url, false, delay, retry, std::move(callback), download_limits::kPicture.maxBytes);
}

void AssetDownloader::Queue(const std::string& url, bool isContent, float delay, int retry,
                            Callback<std::string> callback, size_t maxBytes) {
    taskList.push_back(DownloadTask{url, isContent, std::move(callback), delay, retry, maxBytes});
    // While a download is under way this run ends at once, and the task waits until
    // OnDownlaodCompleted starts the next one.
    StartCoroutine(DownloadAsset());
}

std::string AssetDownloader::CachePath(const std::string& url) const {
    // The hash gives a name of fixed length without slashes, whatever the URL holds. It covers the
    // whole URL, so addresses that differ only in their query get separate files.
    return Utils().GetDataPath() + "/" + Utils::Md5Sum(url);
}

bool AssetDownloader::IsAssetCached(const std::string& url) const {
    return Utils::isFileExists(CachePath(url));
}

std::string AssetDownloader::GetCachedAssetFilePath(const std::string& url) const {
    std::string path = CachePath(url);
    return Utils::isFileExists(path) ? path : std::string();
}

std::string AssetDownloader::FetchCached(const std::string& url, float delay, int retry,
                                         Callback<std::string> downloaded) {
    std::string cached = GetCachedAssetFilePath(url);
    // The caller gets the path in one of two ways: at once as the return value, in which case the
    // callback is not run, or as an empty string now and the path through the callback later.
    if (cached.empty()) DownloadFile(url, delay, retry, std::move(downloaded));
    return cached;
}

engine::Task AssetDownloader::DownloadAsset() {
    if (isRunning || taskList.empty()) co_return;
    // Set before the first wait, so a run started meanwhile leaves at the check above and does not
    // overwrite currentTask.
    isRunning = true;
    std::unique_ptr<engine::HttpRequest> request;
    // A task that cannot become a request is dropped here and the next one taken, in a loop
    // rather than a new run each, so a long list of bad URLs cannot deepen the stack.
    while (!request) {
        if (taskList.empty()) {
            isRunning = false;
            co_return;
        }
        // Kept in a member because OnDownlaodCompleted needs its callback and retry count after
        // this coroutine has ended.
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
        request->maxBodyBytes = currentTask.maxBytes;
        // Text stays in memory, so only files get a path and a picture check. The folder is
        // created before the request that writes into it.
        if (!currentTask.isContent) {
            Utils::CreateFolder(Utils().GetDataPath());
            request->bodyFile = CachePath(currentTask.url);
            request->checkBodyFile = CheckPicture;
        }
    }
    // Even without a delay the request waits for the next frame. A delay holds up the tasks behind
    // it too, since isRunning stays set, and a retried task waits for it again.
    if (currentTask.delay > 0)
        co_await engine::WaitForSeconds(currentTask.delay);
    else
        co_await engine::NextFrame();
    engine::Log::Info("AssetDownloader start download: " + request->url);
    // Send takes ownership of the request, so the log line above has to read its url first.
    engine::Http().Send(std::move(request));
}

void AssetDownloader::OnDownlaodCompleted(const engine::HttpRequest& request,
                                          const engine::HttpResponse* response) {
    engine::Log::Info("AssetDownloader state: " +
                      std::string(engine::HttpStateName(request.state)));
    switch (request.state) {
        case engine::HttpState::Finished:
            // An error status is an answer too, so it is logged and not retried.
            if (!response->IsSuccess()) {
                engine::Log::Warning(
                    "Request finished Successfully, but the server sent an error. Status Code: " +
                    std::to_string(response->statusCode) + "-" + response->message +
                    " Message: " + engine::Log::Excerpt(DecodeUtf8(response->data)));
            } else if (request.bodyFileFailed) {
                engine::Log::Error(
                    "AssetDownloader dropped a task, its cache file cannot be written: " +
                    request.error);
            } else if (!request.bodyFileRefused.empty()) {
                // The server's answer, not the network: asking again gets the same.
                engine::Log::Warning("AssetDownloader dropped " + request.url + ": " +
                                     request.bodyFileRefused);
            } else if (currentTask.isContent) {
                // The callback runs while isRunning is still set. If it queues more downloads they
                // only join the list, and currentTask, which holds this callback, stays in place.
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
            } else if (request.bodyTooLarge) {
                // The server sent or declared too much: another attempt would do the same.
                engine::Log::Warning("AssetDownloader dropped " + request.url + ": " +
                                     TooLarge(request));
            } else {
                engine::Log::Warning("AssetDownloader " + request.url + ": " + request.error);
            }
            // A retry of 2 allows three attempts in all. The task returns to the front with its
            // lowered count, so it goes again before the tasks waiting behind it.
            if (!request.bodyFileFailed && !request.bodyTooLarge && currentTask.retry > 0) {
                --currentTask.retry;
                taskList.push_front(currentTask);
            }
            break;
        default:
            break;
    }
    // Cleared before the new run starts, or DownloadAsset would leave at its first check and the
    // queue would stall.
    isRunning = false;
    StartCoroutine(DownloadAsset());
}
