#pragma once
// Loads local files given as URLs ("file://" + path, or a plain path) as textures, in the
// manner of a web request: start it, poll isDone, then take the result.
#include <memory>
#include <string>
#include <string_view>

#include "engine/texture.h"

namespace engine {

struct TextureRequest {
    bool isDone = false;
    std::string error;  // empty on success
    std::shared_ptr<Texture> texture;
};

/// Starts loading a picture (PNG or JPEG). Only local files are served; any other scheme
/// finishes at once with an error.
std::shared_ptr<TextureRequest> LoadTextureFromUrl(std::string_view url);

}  // namespace engine
