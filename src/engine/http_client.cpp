/*
 * Keeps the single process-wide client in one slot. Http fills an empty slot on demand, while
 * PumpHttp and DropHttpRequests leave it empty, so they never create a client.
 */
#include "engine/http_client.h"

namespace engine {
namespace {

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
    // Reached only by a value outside the enum.
    return "Unknown";
}

HttpClient& Http() {
    auto& client = Installed();
    if (!client) client = CreateHttpClient();
    return *client;
}

// The assignment destroys the previous client, so a reference obtained earlier from Http must not
// be used afterwards.
void InstallHttp(std::unique_ptr<HttpClient> client) { Installed() = std::move(client); }

void PumpHttp() {
    if (auto& client = Installed()) client->Pump();
}

void DropHttpRequests() {
    if (auto& client = Installed()) client->DropAll();
}

}  // namespace engine
