#pragma once
// The game's pictures, drawn in code. Each is made on first use; the main scene's load
// prepares them one per frame.
#include <functional>
#include <string>
#include <vector>

namespace app {

/// Palette shared by the screens.
namespace palette {
inline constexpr unsigned kBackground = 0x1b1f3b;
}

void RegisterArt();
/// Names of every picture, for preparing them ahead.
const std::vector<std::string>& ArtNames();

}  // namespace app
