// The picture-header reader: what it reads must hold for the decoder too, or a picture could
// pass the size check as a small one and decode as a huge one.
#include "engine/picture_header.h"

#include <string>

#include "engine/texture.h"
#include "fuzz_targets.h"

namespace {

// Decoding is the slow part; small pictures say as much about the agreement as large ones.
constexpr long kMaxDecodedPixels = 256 * 256;

std::string Size(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

}  // namespace

std::string fuzz::PictureHeader(std::string_view data) {
    const auto header = engine::ReadPictureHeader(data);
    const bool whole = engine::IsWholePicture(data);
    if (whole && !header) return "a whole picture without a readable header";
    if (!header) return {};
    if (header->width < 1 || header->height < 1)
        return "a header read as " + Size(header->width, header->height);
    // Bytes after a header that was read cannot change it.
    const auto longer = engine::ReadPictureHeader(std::string(data) + std::string(64, '\xff'));
    if (!longer || longer->width != header->width || longer->height != header->height ||
        longer->format != header->format)
        return "the header changed when bytes were added after it";
    if (!whole || long(header->width) * header->height > kMaxDecodedPixels) return {};
    const auto texture = engine::Texture::Decode(data, "fuzz input");
    if (texture && (texture->Width() != header->width || texture->Height() != header->height))
        return "the header says " + Size(header->width, header->height) + ", the decoder made " +
               Size(texture->Width(), texture->Height());
    return {};
}
