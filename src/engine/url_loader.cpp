#include "engine/url_loader.h"

#include "engine/files.h"

namespace engine {

std::shared_ptr<TextureRequest> LoadTextureFromUrl(std::string_view url) {
    auto request = std::make_shared<TextureRequest>();
    constexpr std::string_view kFileScheme = "file://";
    if (url.starts_with(kFileScheme)) {
        url.remove_prefix(kFileScheme.size());  // "file:////a/b" leaves "//a/b", the same file
    } else if (url.find("://") != std::string_view::npos) {
        request->error = "unsupported URL " + std::string(url);
        request->isDone = true;
        return request;
    }
    std::string path(url);
    if (auto bytes = files::ReadFile(path)) {
        request->texture = Texture::Decode(*bytes, path);
        if (!request->texture) request->error = "not a picture: " + path;
    } else {
        request->error = "cannot read " + path;
    }
    request->isDone = true;
    return request;
}

}  // namespace engine
