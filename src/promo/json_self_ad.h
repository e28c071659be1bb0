#pragma once
// The catalogue's records as the promotion server writes them. "lanscape_pic" is accepted and
// ignored, so it has no member here. The reader takes the top level key by key, so that a null
// or a broken entry is skipped alone; JsonSelfAd is the whole file's shape, for writers of it.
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

struct JsonSelfAd {
    std::string show;
    std::vector<std::string> icon;
    std::vector<JsonSelfAdJsonApp> app;

    VOLLEY_RECORD(JsonSelfAd, show, icon, app)
};
