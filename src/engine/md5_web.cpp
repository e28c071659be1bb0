// MD5 without OpenSSL, for the browser build, straight from the algorithm's definition.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/md5.h"

namespace engine {
namespace {

// Left-rotation amounts by step; each run of 16 steps cycles through four values of its own.
constexpr std::array<uint32_t, 64> kShift = {
    7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
    14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
    4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

// c must be 1 to 31, since shifting a 32-bit value by 32 is undefined; kShift stays within 4 to
// 23.
uint32_t Rotl(uint32_t x, uint32_t c) { return (x << c) | (x >> (32 - c)); }

}  // namespace

std::string Md5Hex(std::string_view bytes) {
    // Computed once, on the first call. The sine is taken in double because a float lacks the
    // precision for 32 correct bits.
    static const std::array<uint32_t, 64> k = [] {
        std::array<uint32_t, 64> t{};
        for (int i = 0; i < 64; ++i)
            t[i] = static_cast<uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
        return t;
    }();
    uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::string msg(bytes);
    const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
    // The marker byte and the zeros leave 8 bytes free in the last block for the length. A 3-byte
    // message gets the marker and 52 zeros, 64 bytes in all; a 56-byte one no longer fits and
    // grows to 128.
    msg.push_back(static_cast<char>(0x80));
    while (msg.size() % 64 != 56) msg.push_back('\0');
    // The length is in bits, as it was before padding, lowest byte first.
    for (int i = 0; i < 8; ++i) msg.push_back(static_cast<char>(bits >> (8 * i)));
    for (size_t chunk = 0; chunk < msg.size(); chunk += 64) {
        uint32_t m[16];
        for (int i = 0; i < 16; ++i) {
            const auto* p = reinterpret_cast<const unsigned char*>(msg.data() + chunk + i * 4);
            // Built byte by byte, so the result does not depend on the machine's byte order. The
            // top byte is made unsigned before its shift, which could overflow an int.
            m[i] = p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
        }
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
        for (uint32_t i = 0; i < 64; ++i) {
            uint32_t f, g;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                // Changes the order in which words are read: steps 16, 17 and 18 take words 1, 6
                // and 11. Each round still uses every word once.
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            // d is saved before the shuffle overwrites it, and a must keep its old value until the
            // sum for b has used it. The sum wraps modulo 2^32, as MD5 requires.
            const uint32_t next = d;
            d = c;
            c = b;
            b = b + Rotl(a + f + k[i] + m[g], kShift[i]);
            a = next;
        }
        // Adding to the earlier state carries the result of one block into the next.
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (uint32_t word : h)
        for (int i = 0; i < 4; ++i) {
            // Lowest byte first, so a word 0x67452301 would print as "01234567".
            const unsigned byte = (word >> (8 * i)) & 0xFF;
            hex.push_back(kHex[byte >> 4]);
            hex.push_back(kHex[byte & 0xF]);
        }
    return hex;
}

}  // namespace engine
