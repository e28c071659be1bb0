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

/// "balls" holds the default, second-life and clone looks of a ball in cells this wide, each
/// 48 x 48 texels one texel in from the cell's left edge.
inline constexpr int kBallCell = 50;

void RegisterArt();
/// Names of every picture, for preparing them ahead.
const std::vector<std::string>& ArtNames();

}  // namespace app
