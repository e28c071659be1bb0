#pragma once
// Loads local files given as URLs ("file://" + path, or a plain path) as textures, in the
// manner of a web request: start it, poll isDone, then take the result.
#include <memory>
#include <string>
#include <string_view>

#include "engine/picture_header.h"
#include "engine/texture.h"

namespace engine {

struct TextureRequest {
    bool isDone = false;
    std::string error;  // empty on success
    /// The file is there but is no picture that may be shown: not one, damaged, or over the
    /// limits. A cache may throw such a file away.
    bool refused = false;
    std::shared_ptr<Texture> texture;
};

/// Starts loading a picture (PNG or JPEG). Only local files are served; any other scheme
/// finishes at once with an error. A file over the limits is refused from its size and its
/// header, before it is read whole or decoded.
std::shared_ptr<TextureRequest> LoadTextureFromUrl(std::string_view url, PictureLimits limits = {});

}  // namespace engine
