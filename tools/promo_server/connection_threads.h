#pragma once
// Where the server runs its connections. The library's own pool has a fixed few threads (one a
// core), and a connection holds its thread from accept to close, so that many slow or idle
// clients stall everyone else. This queue gives each connection a thread, reusing idle ones,
// up to a cap; past the cap connections wait their turn, which the request deadline and the
// keep-alive limits keep short.
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace promo_server {

class ConnectionThreads final : public httplib::TaskQueue {
  public:
    explicit ConnectionThreads(size_t maxThreads);
    ~ConnectionThreads() override;

    void enqueue(std::function<void()> connection) override;
    /// Runs what is queued, then joins every thread.
    void shutdown() override;

  private:
    void Work();

    const size_t mMaxThreads;
    std::mutex mMutex;
    std::condition_variable mQueued;
    std::deque<std::function<void()>> mQueue;
    std::vector<std::thread> mThreads;
    size_t mIdle = 0;
    bool mStopping = false;
};

}  // namespace promo_server
