#pragma once
// Draws the loaded scenes with an SDL renderer: the canvas letterboxed onto the output, every
// graphic of every active object in draw order (draw layers, then tree order: draw_order.h).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

struct SDL_Color;
struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Surface;

namespace engine {

class GameObject;
class Texture;

/// Corners of a drawn rect in canvas units, in the order bottom-left, bottom-right, top-right,
/// top-left of the thing drawn; after its transform, so they may be rotated or mirrored.
using Quad = std::array<Vec2, 4>;

/// Pixels read back from a renderer.
struct PixelBuffer {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top, as in a PNG

    /// The pixel at (x, y) counted from the bottom-left corner, y up; transparent outside.
    Color At(int x, int y) const;
};

class Renderer {
  public:
    /// Takes ownership of the SDL renderer. target: the ARGB8888 surface a software renderer
    /// draws on, when the caller owns it; pictures drawn 1:1 then go straight into it.
    explicit Renderer(SDL_Renderer* sdl, SDL_Surface* target = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Inside the canvas, and outside it (the letterbox bars).
    Color background = Color::Rgb255(24, 28, 48);
    Color letterbox = Color::Rgb255(0, 0, 0);

    /// Clears, draws the loaded scenes and presents.
    void DrawScene();
    /// Clears and draws without presenting, so the frame can be read back.
    void Render();
    void Present();

    /// The last frame drawn, as RGBA.
    PixelBuffer ReadPixels();
    /// Writes the last frame drawn as a PNG; false (and a log line) on failure.
    bool SavePng(const std::string& path);

    // Drawing in canvas units, for the graphics. Draws wholly off the output are skipped.

    /// texels is the part of the texture to draw (y up), corners where it lands. still: drawn
    /// at this size frame after frame; a size that animates (still false) is drawn in software
    /// without filtering, which is many times cheaper and unseen while it moves.
    void DrawTexture(Texture& texture, Rect texels, const Quad& corners, Color tint,
                     bool still = true);
    /// A nine-slice: corners of border texels keep their size (borderUnits, in the quad's
    /// local units, for a quad of localSize) while the edges and middle stretch.
    void DrawNineSlice(Texture& texture, Rect texels, float borderTexels, const Quad& corners,
                       Vec2 localSize, float borderUnits, Color tint, bool solidMiddle = false,
                       bool still = true);
    void FillQuad(const Quad& corners, Color color);

    /// Output pixels per canvas unit (the letterbox scale).
    float PixelsPerUnit() const { return mScale; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    /// Draw calls that reached SDL in the last frame (culled ones excluded).
    int DrawCalls() const { return mDrawCalls; }
    SDL_Renderer* Sdl() const { return mSdl; }

  private:
    void BeginFrame();
    /// Clears now if the clear was put off (see Render) and nothing has covered it.
    void Settle();
    /// The whole output in one opaque colour, clip rect or not.
    void Clear(SDL_Color c);
    /// Before writing to the target surface: SDL's queued draws land first.
    void SyncTarget();
    void SetBlend(bool blend);
    /// The clip rect drawn with now (clips that do not meet leave one of no size).
    SDL_Rect Clip() const;
    /// An object's rect in output pixels, for clipping what is below it.
    SDL_Rect ClipRectOf(const GameObject& object) const;
    Vec2 ToPixels(Vec2 canvas) const;
    bool OffScreen(const std::array<Vec2, 4>& pixels) const;

    SDL_Renderer* mSdl;
    SDL_Surface* mTarget;
    bool mSoftware = false;
    bool mClearPending = false;
    bool mSdlDrawn = false;  // SDL calls since the target was last written directly
    std::vector<SDL_Rect> mClips;
    bool mPresented = false;
    bool mBlend = true;
    int mWidth = 0, mHeight = 0;
    float mScale = 1;
    Vec2 mOffset;
    int mDrawCalls = 0;
};

}  // namespace engine
