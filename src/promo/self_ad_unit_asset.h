#pragma once
// One picture of a promoted app.
#include <memory>
#include <string>

namespace engine {
class Object;
}

class SelfAdUnitAsset : public std::enable_shared_from_this<SelfAdUnitAsset> {
  public:
    std::string assetName;  // file name as written in the catalogue
    std::string assetUrl;   // base URL + assetName until the file is cached, then the local path
    int priority = 1;       // weight in random picks
    bool isLoaded = false;  // the file is in the cache

    /// Nothing for an empty file name. Takes the file from the cache, or queues its download (0.5 s
    /// delay, 1 retry). The download's answer is dropped once guard (the catalogue) is gone.
    void FetchPicture(engine::Object* guard);
};
