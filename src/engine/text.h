#pragma once
// Text drawn with SDL_ttf inside its rect transform. Glyphs are rendered at the size they take
// on screen, so text stays crisp at any window size; while its scale animates a slightly larger
// render is scaled instead of rendering every frame. A number (digits only) is put together
// from a strip of the ten digits rendered once, so a counter that changes every frame renders
// nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/graphics.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class Text : public Graphic {
  public:
    /// UTF-8; '\n' starts a new line.
    std::string text;
    /// Em size in canvas units, before the object's scale; a line is about 1.16 of it.
    float fontSize = 40;
    bool bold = false;
    HorizontalAlign horizontalAlign = HorizontalAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    /// Breaks lines at the rect's width; otherwise lines overflow it.
    bool wrap = false;
    /// A number wider than the rect is drawn in a smaller size that fits its width.
    bool shrinkToFit = false;

    void Draw(Renderer& renderer) override;
    /// Width and height of the text in canvas units, as laid out at scale 1.
    Vec2 PreferredSize() const;

  private:
    /// Draws a number from the digit strip; false when the font cannot be had.
    bool DrawDigits(Renderer& renderer, Rect r, int pixelSize, float pixelsPerUnit);
    struct Rendered {
        std::string text;
        int pixelSize = 0;
        int wrapPixels = 0;
        bool bold = false;
        HorizontalAlign align = HorizontalAlign::Center;
        uint32_t rgb = 0;
        std::shared_ptr<Texture> texture;
    };
    /// The texture for this pixel size: an exact render, or one a little larger that is scaled
    /// down while the size animates (a pulse then renders twice, not once a frame).
    const Rendered* Find(int pixelSize, int wrapPixels);
    uint32_t Rgb() const;
    Rendered mCache[2];  // the size at rest, and the last render made with room to grow
    int mLastPixelSize = 0;
    bool mWasChanging = false;
};

/// The fonts Text draws with, opened once per pixel size.
namespace Fonts {
/// Overrides the DejaVu Sans files (regular and bold).
void SetFiles(std::string regular, std::string bold);
/// Closes every open font (shutdown, tests).
void Clear();
}  // namespace Fonts

}  // namespace engine
