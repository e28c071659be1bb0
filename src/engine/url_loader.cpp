/*
 * Turns a file URL or plain path into a texture through a chain of checks, cheapest first: scheme,
 * file size, header, then full decode. The work happens inside the call, and each failure returns
 * a request carrying an error text.
 */
#include "engine/url_loader.h"

#include <filesystem>
#include <system_error>

#include "engine/files.h"

namespace engine {

std::shared_ptr<TextureRequest> LoadTextureFromUrl(std::string_view url, PictureLimits limits) {
    auto request = std::make_shared<TextureRequest>();
    // Set up front because nothing is left pending on return, so a caller polling isDone stops at
    // once.
    request->isDone = true;
    constexpr std::string_view kFileScheme = "file://";
    if (url.starts_with(kFileScheme)) {
        url.remove_prefix(kFileScheme.size());
        while (url.starts_with("//")) url.remove_prefix(1);  // "file:////a/b" is /a/b
    } else if (url.find("://") != std::string_view::npos) {
        request->error = "unsupported URL " + std::string(url);
        return request;
    }
    const std::string path(url);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A failed size query is not reported here; the read below fails and gives the error. A
    // maxBytes of 0 skips this check.
    if (!ec && limits.maxBytes > 0 && size > limits.maxBytes) {
        request->refused = true;
        request->error = path + " is " + std::to_string(size) + " bytes, over the limit of " +
                         std::to_string(limits.maxBytes);
        return request;
    }
    auto bytes = files::ReadFile(path);
    if (!bytes) {
        request->error = "cannot read " + path;
        return request;
    }
    if (std::string why = PictureRefusal(*bytes, limits, false); !why.empty()) {
        request->refused = true;
        request->error = path + ": " + why;
        return request;
    }
    request->texture = Texture::Decode(*bytes, path);
    if (!request->texture) {
        request->refused = true;
        request->error = "not a picture: " + path;
    }
    return request;
}

}  // namespace engine
