#include "engine/pixel_runs.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// SDL's own per-pixel alpha blend (ARGB onto ARGB), so a picture drawn here is the picture SDL
// would have drawn.
inline uint32_t Blend(uint32_t s, uint32_t d) {
    const uint32_t alpha = s >> 24;
    uint32_t s1 = s & 0xff00ff, d1 = d & 0xff00ff;
    d1 = (d1 + ((s1 - d1) * alpha >> 8)) & 0xff00ff;
    uint32_t s2 = s & 0xff00, d2 = d & 0xff00;
    d2 = (d2 + ((s2 - d2) * alpha >> 8)) & 0xff00;
    const uint32_t da = alpha + ((d >> 24) * (alpha ^ 0xff) >> 8);
    return d1 | d2 | da << 24;
}

// A run is short (a ball's row is a few dozen texels): copied inline rather than by a call.
inline void CopyRun(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) std::memcpy(dst + i, src + i, 16);
    if (i + 2 <= n) {
        std::memcpy(dst + i, src + i, 8);
        i += 2;
    }
    if (i < n) dst[i] = src[i];
}

}  // namespace

void FillPixels(SDL_Surface* target, int x, int y, int w, int h, uint32_t argb, int cx, int cy,
                int cw, int ch) {
    const int x0 = std::max({x, cx, 0}), y0 = std::max({y, cy, 0});
    const int x1 = std::min({x + w, cx + cw, target->w}),
              y1 = std::min({y + h, cy + ch, target->h});
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row) {
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                size_t(row) * target->pitch);
        std::fill(dst + x0, dst + x1, argb);
    }
}

PixelRuns::PixelRuns(const uint32_t* pixels, int width, int height, int pitchPixels)
    : mWidth(width), mHeight(height) {
    mPixels.resize(size_t(width) * height);
    mRowStart.reserve(size_t(height) + 1);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + size_t(y) * pitchPixels;
        std::memcpy(&mPixels[size_t(y) * width], row, size_t(width) * 4);
        mRowStart.push_back(uint32_t(mRuns.size()));
        int x = 0;
        while (x < width) {
            const uint32_t a = row[x] >> 24;
            int end = x + 1;
            if (a == 0) {
                while (end < width && (row[end] >> 24) == 0) ++end;
            } else {
                const bool opaque = a == 255;
                while (end < width && (row[end] >> 24) != 0 && ((row[end] >> 24) == 255) == opaque)
                    ++end;
                mRuns.push_back({uint16_t(x), uint16_t(end), opaque});
            }
            x = end;
        }
    }
    mRowStart.push_back(uint32_t(mRuns.size()));
}

void PixelRuns::Draw(int sx, int sy, int w, int h, int dx, int dy, SDL_Surface* target, int cx,
                     int cy, int cw, int ch) const {
    // Clip the destination, then move the source with it.
    const int x0 = std::max({dx, cx, 0}), y0 = std::max({dy, cy, 0});
    const int x1 = std::min({dx + w, cx + cw, target->w}),
              y1 = std::min({dy + h, cy + ch, target->h});
    if (x0 >= x1 || y0 >= y1) return;
    const int left = sx + (x0 - dx), right = sx + (x1 - dx);
    // Sprites land all over the frame, so their rows are rarely in cache: ask for all of them
    // at once rather than waiting on each in turn.
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = static_cast<uint8_t*>(target->pixels) + size_t(y) * target->pitch;
        for (int x = x0 * 4; x < x1 * 4; x += 64) __builtin_prefetch(row + x, 1);
        __builtin_prefetch(row + x1 * 4 - 1, 1);
    }
    for (int y = y0; y < y1; ++y) {
        const int ty = sy + (y - dy);
        if (ty < 0 || ty >= mHeight) continue;
        const uint32_t* src = &mPixels[size_t(ty) * mWidth];
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                size_t(y) * target->pitch) +
                    (x0 - left);
        for (uint32_t i = mRowStart[ty]; i < mRowStart[ty + 1]; ++i) {
            const Run& r = mRuns[i];
            const int a = std::max<int>(r.x0, left), b = std::min<int>(r.x1, right);
            if (a >= b) continue;
            if (r.opaque) {
                CopyRun(dst + a, src + a, b - a);
            } else {
                for (int x = a; x < b; ++x) dst[x] = Blend(src[x], dst[x]);
            }
        }
    }
}

}  // namespace engine
