#pragma once
// What both HTTP transports do with the transfers that ended: take them out of the table first,
// then run their handlers from a local list, since a handler may send, abort or even replace the
// client.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/http_client.h"

namespace engine {

template <class Id, class Transfer>
void RunEndedHandlers(std::vector<Id>& endedIds,
                      std::unordered_map<Id, std::unique_ptr<Transfer>>& transfers) {
    std::vector<std::unique_ptr<Transfer>> ended;
    for (Id id : endedIds) {
        auto it = transfers.find(id);
        if (it == transfers.end()) continue;
        ended.push_back(std::move(it->second));
        transfers.erase(it);
    }
    endedIds.clear();
    for (auto& t : ended) {
        HttpRequest& request = *t->request;
        const HttpResponse* response =
            request.state == HttpState::Finished ? &t->response : nullptr;
        if (request.onFinished) request.onFinished(request, response);
    }
}

}  // namespace engine
