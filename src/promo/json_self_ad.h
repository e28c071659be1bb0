#pragma once
// The catalogue's JSON records as the promotion server writes them. "lanscape_pic" is accepted
// and ignored, so it has no member here.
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
