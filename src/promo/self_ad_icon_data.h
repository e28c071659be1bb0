#pragma once
// One promotion icon of the self-ad catalogue.
#include <memory>
#include <string>

namespace engine {
class Object;
}

class SelfAdIconData : public std::enable_shared_from_this<SelfAdIconData> {
  public:
    /// The event sent when an icon download completes; its argument is the icon.
    static constexpr const char* AD_ICON_DOWNLOAD_COMPLETED = "AD_ICON_DOWNLOAD_COMPLETED";

    std::string icon;       // file name as written in the catalogue
    std::string iconUrl;    // base URL + icon until the file is cached, then the local path
    int priority = 1;       // weight in random picks
    std::string id;         // package name of the app it stands for; empty: no particular app
    bool isLoaded = false;  // the file is in the cache; set by FetchPicture only

    /// Nothing for an empty file name. Takes the file from the cache, or queues its download (0.2 s
    /// delay, 1 retry). The download's answer is dropped once guard (the catalogue) is gone.
    void FetchPicture(engine::Object* guard);
};
