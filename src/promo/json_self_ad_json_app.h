#pragma once
// One app of the catalogue as the promotion server writes it. "lanscape_pic" is accepted and
// ignored, so it has no member here. The catalogue's top level is read key by key.
#include <string>
#include <vector>

#include "engine/json_record.h"

struct JsonSelfAdJsonApp {
    std::string id;
    std::string url;
    int priority = 0;
    std::string title;
    std::string desc;
    int reward = 0;
    std::vector<std::string> portrait_pic;

    VOLLEY_RECORD(JsonSelfAdJsonApp, id, url, priority, title, desc, reward, portrait_pic)
};
