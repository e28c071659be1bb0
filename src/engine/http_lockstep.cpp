#include <chrono>
#include <thread>

#include "engine/http_client.h"

namespace engine {
namespace {

class LockstepHttpClient : public HttpClient {
  public:
    explicit LockstepHttpClient(std::unique_ptr<HttpClient> inner) : mInner(std::move(inner)) {}

    Id Send(std::unique_ptr<HttpRequest> request) override {
        return mInner->Send(std::move(request));
    }
    void Pump() override {
        // Requests sent by the handlers that run here are waited for too: a chain of requests
        // ends within the same frame in every run.
        for (;;) {
            mInner->Pump();
            if (mInner->InFlight() == 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void Abort(Id id) override { mInner->Abort(id); }
    void DropAll() override { mInner->DropAll(); }
    int InFlight() const override { return mInner->InFlight(); }

  private:
    std::unique_ptr<HttpClient> mInner;
};

}  // namespace

std::unique_ptr<HttpClient> CreateLockstepHttpClient(std::unique_ptr<HttpClient> inner) {
    return std::make_unique<LockstepHttpClient>(std::move(inner));
}

}  // namespace engine
