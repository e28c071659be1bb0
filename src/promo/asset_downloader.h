#pragma once
// The one place the game fetches anything over HTTP: a queue of downloads run strictly one at a
// time, each after its own delay of game time, with a number of retries for network failures.
// A task delivers the body as text, or stores it in a flat cache in the data folder (one file per
// URL, named by the MD5 of the URL) and delivers the file's path. Failures are never reported:
// a caller that gets no callback simply does not have the item yet. Every answer is read up to
// a limit, and a cache file is only ever a whole picture: anything else is dropped with a warning.
#include <deque>
#include <string>

#include "core/callback.h"
#include "core/download_limits.h"
#include "core/singleton.h"
#include "engine/coroutine.h"

namespace engine {
struct HttpRequest;
struct HttpResponse;
}  // namespace engine

/// One queued download.
struct DownloadTask {
    std::string url;
    bool isContent = false;          // true: body as text; false: body cached, path delivered
    Callback<std::string> callback;  // called once on success; may be empty
    float delay = 0;                 // seconds of game time before each attempt
    int retry = 0;                   // attempts left after a network failure
    size_t maxBytes = 0;             // the most of the body taken; more drops the task
};

class AssetDownloader : public Singleton<AssetDownloader> {
  public:
    std::deque<DownloadTask> taskList;  // waiting tasks, the next one first
    bool isRunning = false;             // a task is being waited for or is in flight
    DownloadTask currentTask;           // the task taken last from the queue

    /// Queues a text task: callback gets the body decoded as UTF-8 text. A body over maxBytes
    /// is dropped.
    void DownloadContent(const std::string& url, float delay, int retry,
                         Callback<std::string> callback,
                         size_t maxBytes = download_limits::kCatalogueBytes);
    /// Queues a file task for a picture: callback gets the cache file's path, which only a whole
    /// picture within download_limits::kPicture takes. Does not look in the cache first;
    /// callers ask GetCachedAssetFilePath and queue only when it is empty.
    void DownloadFile(const std::string& url, float delay, int retry,
                      Callback<std::string> callback);

    /// Whether the cache file for url exists.
    bool IsAssetCached(const std::string& url) const;
    /// The cache file's full path when it exists, else "".
    std::string GetCachedAssetFilePath(const std::string& url) const;
    /// A picture from the cache or the network: its cache file's path when it is cached;
    /// otherwise "" and a file task is queued whose callback gets the path once it arrives.
    std::string FetchCached(const std::string& url, float delay, int retry,
                            Callback<std::string> downloaded);

    /// The queue runner; started once per queued task and after every completion.
    engine::Task DownloadAsset();
    /// The completion handler given to the HTTP client with every request (main thread).
    void OnDownlaodCompleted(const engine::HttpRequest& request,
                             const engine::HttpResponse* response);

  private:
    void Awake() override;
    void Queue(const std::string& url, bool isContent, float delay, int retry,
               Callback<std::string> callback, size_t maxBytes);
    std::string CachePath(const std::string& url) const;
};
