#include "connection_threads.h"

namespace promo_server {

ConnectionThreads::ConnectionThreads(size_t maxThreads) : mMaxThreads(maxThreads) {}

ConnectionThreads::~ConnectionThreads() { shutdown(); }

void ConnectionThreads::enqueue(std::function<void()> connection) {
    std::lock_guard<std::mutex> lock(mMutex);
    mQueue.push_back(std::move(connection));
    // Each idle thread takes one; a new thread only when every idle one is spoken for.
    if (mQueue.size() > mIdle && mThreads.size() < mMaxThreads)
        mThreads.emplace_back([this] { Work(); });
    else
        mQueued.notify_one();
}

void ConnectionThreads::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
        threads.swap(mThreads);
    }
    mQueued.notify_all();
    for (std::thread& t : threads) t.join();
}

void ConnectionThreads::Work() {
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        ++mIdle;
        mQueued.wait(lock, [this] { return mStopping || !mQueue.empty(); });
        --mIdle;
        if (mQueue.empty()) return;  // stopping, and nothing left to run
        std::function<void()> connection = std::move(mQueue.front());
        mQueue.pop_front();
        lock.unlock();
        connection();
        lock.lock();
    }
}

}  // namespace promo_server
