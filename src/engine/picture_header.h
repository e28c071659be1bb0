#pragma once
// What a PNG or JPEG says about itself, read from its bytes without decoding it: the format and
// the size in pixels (so a picture too large to decode is refused before it costs any memory),
// and whether the file is whole by its own format (a download cut short is not).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
    PictureFormat format;
    int width;  // both at least 1
    int height;
};

/// The format and size from the PNG IHDR chunk or the first JPEG frame header (SOF); nullopt
/// for anything else, or when the header is cut short or holds a size of 0.
std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes);

/// Whether bytes are a whole file of the format its header names: a PNG whose chunks (each
/// with a correct CRC) run through IEND, a JPEG whose segments and scans run through its end
/// marker (EOI).
bool IsWholePicture(std::string_view bytes);

struct PictureLimits {
    size_t maxBytes = 0;  // 0: no limit
    int maxSide = 0;      // most pixels in width and in height; 0: no limit
};

/// Why bytes may not be decoded as a picture within limits (not a PNG or JPEG, too many bytes,
/// too many pixels, or, when needWhole, cut short or damaged); "" when they may.
std::string PictureRefusal(std::string_view bytes, const PictureLimits& limits, bool needWhole);

}  // namespace engine
