#pragma once
// The most the game takes from servers it does not control, in one place. Real answers are far
// below these: a catalogue is a few KB, a check answer a digit, a promotion picture a few hundred
// pixels a side and well under 1 MB.
#include <cstddef>

#include "engine/picture_header.h"

namespace download_limits {

inline constexpr size_t kCatalogueBytes = 1 << 20;
inline constexpr size_t kCheckAnswerBytes = 4 << 10;
/// A picture file, while it downloads and when it is shown.
inline constexpr engine::PictureLimits kPicture{.maxBytes = 8 << 20, .maxSide = 2048};

}  // namespace download_limits
