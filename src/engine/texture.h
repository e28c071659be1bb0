#pragma once
// Pictures: textures (a CPU surface that is the source of truth, uploaded lazily to each
// renderer that draws it), sprites cut from them, a small canvas for drawing pictures in code,
// and a cache of textures by name. The uploads to SDL renderers live in texture_sdl.cpp.
//
// Texel coordinates follow the canvas: origin at the bottom-left texel, y up.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Color;

namespace engine {

class PixelRuns;

class Texture {
  public:
    using PixelFn = std::function<Color(int x, int y)>;

    /// A w x h texture whose texel (x, y) is pixel(x, y), y up. Colours are straight alpha.
    static std::shared_ptr<Texture> Create(int w, int h, const PixelFn& pixel);
    /// A PNG or JPG file; nullptr (and a log line) when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::string& path);
    /// A PNG or JPG held in memory (a downloaded picture); nullptr and a log line on failure.
    static std::shared_ptr<Texture> Decode(std::string_view bytes, std::string_view what);
    /// Takes ownership of an SDL surface of any format (converted to RGBA). Engine-internal.
    static std::shared_ptr<Texture> Adopt(SDL_Surface* surface);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    /// Texel colour, y up; transparent black outside the texture.
    Color GetPixel(int x, int y) const;

    /// Linear filtering (default) or nearest, for pixel art.
    void SetSmooth(bool smooth);
    bool Smooth() const { return mSmooth; }

    /// The surface that holds the pixels (RGBA32, rows top to bottom as SDL keeps them).
    /// Call MarkChanged() after writing to it so renderers upload it again.
    SDL_Surface* Surface() const { return mSurface; }
    void MarkChanged() { ++mVersion; }

    /// The GPU copy for this renderer, created or refreshed on demand. Engine-internal.
    SDL_Texture* Upload(SDL_Renderer* renderer);
    /// A copy of the texels src (SDL rows, top down) scaled to w x h and tinted by tint's colour,
    /// made once for this renderer and kept while it is used, so software draws it 1:1.
    /// Null when it cannot be made. Engine-internal.
    SDL_Texture* Variant(SDL_Renderer* renderer, const SDL_Rect& src, int w, int h,
                         const SDL_Color& tint);
    /// The same copy as runs for drawing straight into a software target. Engine-internal.
    const PixelRuns* VariantRuns(SDL_Renderer* renderer, const SDL_Rect& src, int w, int h,
                                 const SDL_Color& tint);
    /// The whole texture as runs, for drawing parts of it 1:1 in software; null for pictures
    /// over 512 x 512. Engine-internal.
    const PixelRuns* Runs();
    /// Drops every upload made for a renderer that is going away. Engine-internal.
    static void ForgetRenderer(SDL_Renderer* renderer);

  private:
    explicit Texture(SDL_Surface* rgbaSurface);
    struct GpuCopy {
        SDL_Renderer* renderer;
        SDL_Texture* texture;
        uint32_t version;
    };
    struct VariantCopy {
        SDL_Renderer* renderer;
        SDL_Texture* texture;
        uint32_t version;
        int x, y, w, h, outW, outH;
        uint32_t tint;
        uint64_t lastUse;
        std::shared_ptr<PixelRuns> runs;
    };
    VariantCopy* FindVariant(SDL_Renderer* renderer, const SDL_Rect& src, int w, int h,
                             const SDL_Color& tint);
    SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* argb);
    bool Opaque();
    SDL_Surface* mSurface;
    int mWidth, mHeight;
    bool mSmooth = true;
    uint32_t mVersion = 1;
    std::vector<GpuCopy> mUploads;
    std::vector<VariantCopy> mVariants;
    std::shared_ptr<PixelRuns> mRuns;
    uint32_t mRunsVersion = 0;
    int mOpaque = -1;  // unknown until asked; every texel fully opaque
    uint32_t mOpaqueVersion = 0;
    Texture* mPrev = nullptr;
    Texture* mNext = nullptr;
    static Texture* sFirst;
};

/// A region of a texture to draw. An empty rect means the whole texture.
struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect;               // texels, bottom-left corner and size
    Vec2 pivot{0.5f, 0.5f};  // normalised within rect
    float border = 0;        // nine-slice border in texels; 0 stretches the whole sprite

    Sprite() = default;
    Sprite(std::shared_ptr<Texture> t, Rect r = {}, Vec2 p = {0.5f, 0.5f}, float b = 0)
        : texture(std::move(t)), rect(r), pivot(p), border(b) {}
    explicit operator bool() const { return texture != nullptr; }
    /// rect, or the whole texture when rect is empty.
    Rect Region() const;
};

/// Signed distance functions in texel units: negative inside, positive outside. The canvas
/// turns them into anti-aliased coverage, and they combine with Union/Subtract/Intersect.
using Sdf = std::function<float(Vec2)>;
namespace Shapes {
Sdf Circle(Vec2 centre, float radius);
Sdf Ring(Vec2 centre, float radius, float width);
/// A box with rounded corners; radius is clamped to half the shorter side.
Sdf RoundedBox(Rect box, float radius);
/// A segment with round caps.
Sdf Capsule(Vec2 a, Vec2 b, float width);
/// Any simple polygon, either winding.
Sdf Polygon(std::vector<Vec2> points);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf cut);
Sdf Intersect(Sdf a, Sdf b);
/// Moves the edge outwards by amount (negative: inwards).
Sdf Grow(Sdf a, float amount);
}  // namespace Shapes

/// Colour as a function of the texel position: solid fills and gradients.
using Paint = std::function<Color(Vec2)>;
namespace Paints {
Paint Solid(Color c);
/// bottom at y0, top at y1, clamped outside.
Paint Vertical(Color bottom, Color top, float y0, float y1);
Paint Radial(Vec2 centre, float radius, Color inner, Color outer);
}  // namespace Paints

/// Draws pictures in code: shapes are composited over each other with anti-aliased edges.
class Canvas {
  public:
    Canvas(int w, int h);
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    /// Paints where shape is inside (with a one-texel soft edge).
    void Fill(const Sdf& shape, const Paint& paint);
    void Fill(const Sdf& shape, Color c) { Fill(shape, Paints::Solid(c)); }
    /// Paints a band of the given width centred on the shape's edge.
    void Stroke(const Sdf& shape, float width, Color c);
    /// A soft halo: alpha falls from c.a at the edge to 0 at radius outside it.
    void Glow(const Sdf& shape, float radius, Color c);

    // Shorthands.
    void FillRoundedRect(Rect r, float radius, Color c) { Fill(Shapes::RoundedBox(r, radius), c); }
    void FillCircle(Vec2 centre, float radius, Color c) { Fill(Shapes::Circle(centre, radius), c); }
    void FillRing(Vec2 centre, float radius, float width, Color c) {
        Fill(Shapes::Ring(centre, radius, width), c);
    }
    void FillTriangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
        Fill(Shapes::Polygon({a, b, c}), color);
    }
    void FillLine(Vec2 a, Vec2 b, float width, Color c) { Fill(Shapes::Capsule(a, b, width), c); }

    Color GetPixel(int x, int y) const;
    std::shared_ptr<Texture> ToTexture() const;

  private:
    void Blend(int x, int y, Color c, float coverage);
    int mWidth, mHeight;
    std::vector<Color> mPixels;  // premultiplied, row 0 at the bottom
};

/// Textures by name: registered makers run on first use, and the result is kept.
namespace Textures {
void Register(const std::string& name, std::function<std::shared_ptr<Texture>()> make);
void Add(const std::string& name, std::shared_ptr<Texture> texture);
bool Has(const std::string& name);
/// The texture, made on first call; nullptr (and a log line) for unknown names.
/// Built in: "white" (a 4 x 4 white square) and "disc" (a soft-edged white disc, 64 x 64).
std::shared_ptr<Texture> Get(const std::string& name);
/// A white rounded square whose corners have the given radius in texels, for rounded panels.
std::shared_ptr<Texture> RoundedCorner(int radius);
/// Forgets every made texture (makers stay registered).
void Clear();
}  // namespace Textures

}  // namespace engine
