#include "engine/picture_header.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr uint32_t kPngMaxLength = 0x7fffffff;  // the PNG rule for chunk lengths and sizes

uint8_t Byte(std::string_view b, size_t i) { return static_cast<uint8_t>(b[i]); }
uint32_t Be16(std::string_view b, size_t i) { return uint32_t(Byte(b, i)) << 8 | Byte(b, i + 1); }
uint32_t Be32(std::string_view b, size_t i) { return Be16(b, i) << 16 | Be16(b, i + 2); }

uint32_t Crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (char ch : bytes) c = table[(c ^ static_cast<uint8_t>(ch)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

std::optional<PictureHeader> ReadPng(std::string_view b) {
    // The signature, then IHDR first: length 13, width, height.
    if (b.size() < 24 || Be32(b, 8) != 13 || b.substr(12, 4) != "IHDR") return std::nullopt;
    const uint32_t w = Be32(b, 16), h = Be32(b, 20);
    if (w == 0 || h == 0 || w > kPngMaxLength || h > kPngMaxLength) return std::nullopt;
    return PictureHeader{PictureFormat::Png, static_cast<int>(w), static_cast<int>(h)};
}

bool WholePng(std::string_view b) {
    for (size_t pos = kPngSignature.size(); b.size() - pos >= 12;) {
        const uint32_t length = Be32(b, pos);
        if (length > kPngMaxLength || b.size() - pos - 12 < length) return false;
        if (Crc32(b.substr(pos + 4, 4 + length)) != Be32(b, pos + 8 + length)) return false;
        if (b.substr(pos + 4, 4) == "IEND") return true;
        pos += 12 + length;
    }
    return false;
}

// Markers that stand alone, without a length: TEM, RST0-7, SOI, EOI.
bool StandAlone(uint8_t m) { return m == 0x01 || (m >= 0xd0 && m <= 0xd9); }
// Frame headers: every SOFn but DHT (C4), JPG (C8) and DAC (CC).
bool FrameHeader(uint8_t m) {
    return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
}

// The marker at pos (after any fill bytes), moving pos past it; 0 when there is none.
uint8_t NextMarker(std::string_view b, size_t& pos) {
    if (pos >= b.size() || Byte(b, pos) != 0xff) return 0;
    while (pos < b.size() && Byte(b, pos) == 0xff) ++pos;
    if (pos >= b.size()) return 0;
    return Byte(b, pos++);
}

// Walks the JPEG from its start. With wantHeader, stops at the first frame header; otherwise
// runs to EOI through every scan. Returns the header when found, and sets whole on EOI.
std::optional<PictureHeader> WalkJpeg(std::string_view b, bool wantHeader, bool* whole) {
    if (b.size() < 4 || Byte(b, 0) != 0xff || Byte(b, 1) != 0xd8) return std::nullopt;
    std::optional<PictureHeader> header;
    bool scanned = false;
    for (size_t pos = 2;;) {
        const uint8_t m = NextMarker(b, pos);
        if (m == 0 || m == 0xd8) return std::nullopt;
        if (m == 0xd9) {
            if (whole) *whole = header && scanned;
            return header;
        }
        if (StandAlone(m)) continue;
        if (b.size() - pos < 2) return std::nullopt;
        const uint32_t length = Be16(b, pos);
        if (length < 2 || b.size() - pos < length) return std::nullopt;
        if (FrameHeader(m)) {
            // Precision, then height and width.
            if (header || length < 7) return std::nullopt;
            const uint32_t h = Be16(b, pos + 3), w = Be16(b, pos + 5);
            if (w == 0 || h == 0) return std::nullopt;
            header = PictureHeader{PictureFormat::Jpeg, static_cast<int>(w), static_cast<int>(h)};
            if (wantHeader) return header;
        }
        pos += length;
        if (m != 0xda) continue;
        if (!header) return std::nullopt;  // a scan before any frame header
        scanned = true;
        // Entropy-coded data runs to the next marker that is not a stuffed 0 or a restart.
        while (true) {
            const void* ff = std::memchr(b.data() + pos, 0xff, b.size() - pos);
            if (!ff) return std::nullopt;
            pos = static_cast<size_t>(static_cast<const char*>(ff) - b.data());
            if (b.size() - pos < 2) return std::nullopt;
            const uint8_t next = Byte(b, pos + 1);
            if (next == 0x00 || (next >= 0xd0 && next <= 0xd7)) {
                pos += 2;
            } else if (next == 0xff) {
                ++pos;
            } else {
                break;
            }
        }
    }
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes) {
    if (bytes.starts_with(kPngSignature)) return ReadPng(bytes);
    return WalkJpeg(bytes, true, nullptr);
}

bool IsWholePicture(std::string_view bytes) {
    if (bytes.starts_with(kPngSignature)) return ReadPng(bytes) && WholePng(bytes);
    bool whole = false;
    WalkJpeg(bytes, false, &whole);
    return whole;
}

std::string PictureRefusal(std::string_view bytes, const PictureLimits& limits, bool needWhole) {
    if (limits.maxBytes > 0 && bytes.size() > limits.maxBytes)
        return "it is " + std::to_string(bytes.size()) + " bytes, over the limit of " +
               std::to_string(limits.maxBytes);
    const auto header = ReadPictureHeader(bytes);
    if (!header) return "it is not a PNG or JPEG picture";
    if (limits.maxSide > 0 && (header->width > limits.maxSide || header->height > limits.maxSide))
        return "it is " + std::to_string(header->width) + " x " + std::to_string(header->height) +
               " pixels, over the limit of " + std::to_string(limits.maxSide) + " x " +
               std::to_string(limits.maxSide);
    if (needWhole && !IsWholePicture(bytes)) return "the picture is cut short or damaged";
    return {};
}

}  // namespace engine
