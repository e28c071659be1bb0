#pragma once
// A picture kept as rows of runs for drawing in software: opaque runs are copied, partly
// transparent ones blended, transparent texels skipped. A ball or a brick is mostly opaque body
// with a thin blended rim, so this costs little more than copying it. Engine-internal.
#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace engine {

/// Fills (x, y, w, h) of an ARGB8888 target with argb, inside the clip rect (cx, cy, cw, ch),
/// as SDL's unblended fill does. SDL's fill uses streaming stores, which push the frame out of the
/// cache just before the pictures drawn over it read it back; this one keeps it there.
void FillPixels(SDL_Surface* target, int x, int y, int w, int h, uint32_t argb, int cx, int cy,
                int cw, int ch);

class PixelRuns {
  public:
    /// From ARGB8888 pixels, rows top down.
    PixelRuns(const uint32_t* pixels, int width, int height, int pitchPixels);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    /// Draws the texels from (sx, sy), w x h (rows top down), with their top-left at (dx, dy)
    /// of an ARGB8888 target, inside the clip rect (cx, cy, cw, ch). Blends as SDL does.
    void Draw(int sx, int sy, int w, int h, int dx, int dy, SDL_Surface* target, int cx, int cy,
              int cw, int ch) const;

  private:
    struct Run {
        uint16_t x0, x1;
        bool opaque;
    };
    int mWidth, mHeight;
    std::vector<uint32_t> mPixels;
    std::vector<Run> mRuns;
    std::vector<uint32_t> mRowStart;  // runs of row y: [mRowStart[y], mRowStart[y + 1])
};

}  // namespace engine
