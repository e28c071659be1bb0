/*
 * Finds how many seconds an encoded sound lasts from its headers, without decoding any audio. The
 * first four bytes choose the parser: Ogg Vorbis divides its final sample position by the rate,
 * WAV divides the size of its data chunk, and anything else is walked as MPEG audio, adding up
 * frames. A parser that does not find what it needs returns nullopt.
 */
#include "engine/sound_length.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

// Little-endian: the bytes 44 AC 00 00 give 44100. The cast stops a negative char from spreading
// its sign bits. Nothing is bounds-checked here or in Le16, so callers make sure the bytes exist.
uint32_t Le32(std::string_view b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(b[at + i]);
    return v;
}

uint16_t Le16(std::string_view b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// The last page's granule position is the sample count; the rate sits in the id header.
std::optional<double> OggVorbis(std::string_view b) {
    // The length is given because the pattern starts with a control byte. The rate follows 7 bytes
    // of signature, 4 of version and 1 of channel count, hence id + 12 and the need for 16 bytes.
    size_t id = b.find("\x01vorbis", 0, 7);
    if (id == std::string_view::npos || id > 256 || id + 16 > b.size()) return std::nullopt;
    uint32_t rate = Le32(b, id + 12);
    size_t last = b.rfind("OggS", b.size());
    if (rate == 0 || last == std::string_view::npos || last + 14 > b.size()) return std::nullopt;
    // The 64-bit position starts 6 bytes into the page. A value of 441000 at 44100 Hz makes 10
    // seconds.
    uint64_t granule = uint64_t(Le32(b, last + 6)) | uint64_t(Le32(b, last + 10)) << 32;
    if (granule == ~uint64_t(0)) return std::nullopt;  // a page that ends no packet
    return double(granule) / rate;
}

// Walks the frame headers: each frame holds a fixed number of samples.
std::optional<double> Mp3(std::string_view b) {
    // In kbit/s, indexed by version (MPEG-1 first, then MPEG-2 and 2.5), layer and the header's
    // bitrate index.
    static const int kBitrates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int kRates[3] = {44100, 48000, 32000};
    size_t at = 0;
    // Skips the tag and its 10-byte header, so that its contents are not searched for frames.
    if (b.size() >= 10 && b.substr(0, 3) == "ID3") {
        // The tag's size is four 7-bit bytes.
        at = 10 + (size_t(uint8_t(b[6]) & 0x7f) << 21 | size_t(uint8_t(b[7]) & 0x7f) << 14 |
                   size_t(uint8_t(b[8]) & 0x7f) << 7 | size_t(uint8_t(b[9]) & 0x7f));
    }
    double seconds = 0;
    int frames = 0;
    while (at + 4 <= b.size()) {
        const uint8_t h1 = uint8_t(b[at + 1]), h2 = uint8_t(b[at + 2]);
        const int version = (h1 >> 3) & 3, layerBits = (h1 >> 1) & 3;
        const int bitrateIndex = h2 >> 4, rateIndex = (h2 >> 2) & 3, padding = (h2 >> 1) & 1;
        // A header starts with eleven set bits. Reserved values are refused, which also keeps the
        // table lookups below in range, and so is bitrate index 0, which states no bitrate to work
        // out a length from.
        if (uint8_t(b[at]) != 0xff || (h1 & 0xe0) != 0xe0 || version == 1 || layerBits == 0 ||
            bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
            if (frames > 0) break;  // trailing tags
            ++at;                   // junk before the first frame
            continue;
        }
        const bool v1 = version == 3;
        const int layer = 4 - layerBits;  // 1, 2 or 3
        const int bitrate = kBitrates[v1 ? 0 : 1][layer - 1][bitrateIndex] * 1000;
        // The lower versions halve or quarter the rate: 44100 becomes 22050 or 11025.
        const int rate = kRates[rateIndex] >> (v1 ? 0 : version == 2 ? 1 : 2);
        const int samples = layer == 1 ? 384 : (layer == 3 && !v1) ? 576 : 1152;
        // An MPEG-1 layer 3 frame at 128 kbit/s and 44100 Hz takes 144 * 128000 / 44100 = 417
        // bytes, plus one if padded. Layer 1 counts in 4-byte slots, so its padding is multiplied
        // too.
        const size_t length = layer == 1 ? size_t((12 * bitrate / rate + padding) * 4)
                                         : size_t(samples / 8 * bitrate / rate + padding);
        if (length < 4) break;
        // Added per frame, so files whose bitrate varies come out right.
        seconds += double(samples) / rate;
        ++frames;
        at += length;
    }
    if (frames == 0) return std::nullopt;
    return seconds;
}

std::optional<double> Wav(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
    uint32_t rate = 0, align = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string_view id = b.substr(at, 4);
        uint32_t size = Le32(b, at + 4);
        // The chunk's body starts at at + 8, with the rate 4 bytes in and the size of one sample
        // frame, all channels together, 12 bytes in.
        if (id == "fmt " && at + 8 + 16 <= b.size()) {
            rate = Le32(b, at + 12);
            align = Le16(b, at + 20);
        } else if (id == "data") {
            if (rate == 0 || align == 0) return std::nullopt;
            // Capped to the bytes present, so a cut-off file gives the length of what is left. At
            // 44100 Hz with 4 bytes per sample frame, 176400 bytes last one second.
            uint64_t bytes = std::min<uint64_t>(size, b.size() - at - 8);
            return double(bytes / align) / rate;
        }
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace

// substr copes with input shorter than four bytes; empty input falls through to Mp3, which finds
// no frame and returns nullopt.
std::optional<double> SoundLength(std::string_view bytes) {
    if (bytes.substr(0, 4) == "OggS") return OggVorbis(bytes);
    if (bytes.substr(0, 4) == "RIFF") return Wav(bytes);
    return Mp3(bytes);
}

}  // namespace engine
