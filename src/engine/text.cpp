#include "engine/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <list>

#include "engine/game_object.h"
#include "engine/log.h"

namespace engine {
namespace {

constexpr int kMaxPixelSize = 512;
constexpr size_t kMaxOpenFonts = 24;

struct OpenFont {
    bool bold;
    int size;
    TTF_Font* font;
};

struct FontState {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::list<OpenFont> open;  // most recently used first
    bool failed = false;       // logged once, then quiet
    ~FontState() {
        for (auto& f : open) TTF_CloseFont(f.font);
    }
};

FontState& F() {
    static FontState s;
    return s;
}

TTF_Font* GetFont(bool bold, int size) {
    FontState& s = F();
    for (auto it = s.open.begin(); it != s.open.end(); ++it)
        if (it->bold == bold && it->size == size) {
            s.open.splice(s.open.begin(), s.open, it);
            return it->font;
        }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (!s.failed) Log::Error(std::string("Text: TTF_Init failed: ") + TTF_GetError());
        s.failed = true;
        return nullptr;
    }
    const std::string& path = bold ? s.bold : s.regular;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        if (!s.failed) Log::Error("Text: cannot open " + path + ": " + TTF_GetError());
        s.failed = true;
        return nullptr;
    }
    // Light hinting keeps glyph shapes steady while the size animates.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    s.open.push_front({bold, size, font});
    if (s.open.size() > kMaxOpenFonts) {
        TTF_CloseFont(s.open.back().font);
        s.open.pop_back();
    }
    return font;
}

// The ten digits in one render, with where each starts: a number is drawn digit by digit, each
// at the whole texel SDL_ttf would have put it on, so it looks as if rendered whole.
struct DigitStrip {
    bool bold = false;
    int size = 0;
    uint32_t rgb = 0;
    std::shared_ptr<Texture> texture;
    int x[11] = {};                           // digit d spans texels [x[d], x[d + 1])
    int advance64[10] = {};                   // pen advance, in 1/64 texel
    int inkLeft[10] = {}, inkRight[10] = {};  // each digit's ink against its pen position
    uint64_t lastUse = 0;

    /// The whole texel a pen position (in 1/64 texel) draws its glyph from.
    static int At(int pen64) { return pen64 >> 6; }
    /// A number's width as SDL_ttf lays it out (ink that sticks out widens it), and where its
    /// first pen position lies within that width.
    int Layout(const std::string& number, int& penStart) const {
        int pen64 = 0, left = 0, right = 0;
        for (char c : number) {
            const int d = c - '0';
            left = std::min(left, At(pen64) + inkLeft[d]);
            right = std::max(right, At(pen64) + inkRight[d]);
            pen64 += advance64[d];
        }
        penStart = -left;
        return std::max(right, At(pen64)) - left;
    }
};

bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Dropped with the fonts they were rendered from.
std::vector<DigitStrip>& Strips() {
    static std::vector<DigitStrip> strips;
    return strips;
}

const DigitStrip* GetDigits(bool bold, int size, uint32_t rgb) {
    // Enough for every size and colour on screen at once, pulses included.
    constexpr size_t kMaxStrips = 32;
    std::vector<DigitStrip>& strips = Strips();
    static uint64_t clock = 0;
    for (DigitStrip& d : strips)
        if (d.bold == bold && d.size == size && d.rgb == rgb) {
            d.lastUse = ++clock;
            return &d;
        }
    TTF_Font* font = GetFont(bold, size);
    if (!font) return nullptr;
    DigitStrip strip{bold, size, rgb};
    // Kerning would move the digits of the strip against those of a number.
    const int kerning = TTF_GetFontKerning(font);
    TTF_SetFontKerning(font, 0);
    // Pens advance by fractions of a texel, so a digit's advance is read off a run of 64 of
    // it; the strip's digits then sit where SDL_ttf put them.
    const char* digits = "0123456789";
    for (int d = 0; d < 10; ++d) {
        int miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(font, uint32_t('0' + d), &strip.inkLeft[d], &strip.inkRight[d], &miny,
                           &maxy, &advance);
        const std::string run(64, char('0' + d));
        int w = 0;
        TTF_SizeUTF8(font, run.c_str(), &w, nullptr);
        // The run's width ends at its last glyph's ink or pen, whichever is further.
        strip.advance64[d] = w - std::max(0, strip.inkRight[d] - advance);
    }
    int pen64 = 0;
    for (int d = 0; d < 10; ++d) {
        strip.x[d] = DigitStrip::At(pen64);
        pen64 += strip.advance64[d];
    }
    strip.x[10] = DigitStrip::At(pen64);
    SDL_Surface* s =
        TTF_RenderUTF8_Blended(font, digits, {Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb), 255});
    TTF_SetFontKerning(font, kerning);
    if (!s) {
        Log::Warning(std::string("Text: cannot render: ") + TTF_GetError());
        return nullptr;
    }
    strip.texture = Texture::Adopt(s);
    if (!strip.texture) return nullptr;
    strip.lastUse = ++clock;
    if (strips.size() >= kMaxStrips)
        strips.erase(std::min_element(
            strips.begin(), strips.end(),
            [](const DigitStrip& a, const DigitStrip& b) { return a.lastUse < b.lastUse; }));
    strips.reserve(kMaxStrips);
    strips.push_back(std::move(strip));
    return &strips.back();
}

}  // namespace

namespace Fonts {
void SetFiles(std::string regular, std::string bold) {
    Clear();
    F().regular = std::move(regular);
    F().bold = std::move(bold);
}
void Clear() {
    for (auto& f : F().open) TTF_CloseFont(f.font);
    F().open.clear();
    F().failed = false;
    Strips().clear();
}
}  // namespace Fonts

void Text::Draw(Renderer& renderer) {
    if (text.empty() || fontSize <= 0) return;
    Rect r = transform().LocalRect();
    Vec2 scale = transform().DrawLossyScale();
    // Pixels per local unit on screen decide the glyph size; the picture is then drawn at its
    // exact local size, so rounding the font size never moves the layout.
    float pixelsPerUnit = renderer.PixelsPerUnit() * std::abs(scale.y);
    int pixelSize = std::clamp(int(std::lround(fontSize * pixelsPerUnit)), 0, kMaxPixelSize);
    if (pixelSize < 2) return;
    if (!wrap && IsNumber(text) && DrawDigits(renderer, r, pixelSize, pixelsPerUnit)) return;
    float unitsPerTexel = fontSize / pixelSize;
    int wrapPixels = wrap ? std::max(1, int(r.w / unitsPerTexel)) : 0;

    const Rendered* cache = Find(pixelSize, wrapPixels);
    if (!cache) return;
    Texture& t = *cache->texture;
    // A larger render is drawn at the size the exact one would have.
    unitsPerTexel = fontSize / cache->pixelSize;
    Rect box{0, 0, t.Width() * unitsPerTexel, t.Height() * unitsPerTexel};
    switch (horizontalAlign) {
        case HorizontalAlign::Left:
            box.x = r.x;
            break;
        case HorizontalAlign::Center:
            box.x = r.x + (r.w - box.w) / 2;
            break;
        case HorizontalAlign::Right:
            box.x = r.x + r.w - box.w;
            break;
    }
    switch (verticalAlign) {
        case VerticalAlign::Top:
            box.y = r.y + r.h - box.h;
            break;
        case VerticalAlign::Middle:
            box.y = r.y + (r.h - box.h) / 2;
            break;
        case VerticalAlign::Bottom:
            box.y = r.y;
            break;
    }
    renderer.DrawTexture(t, {0, 0, float(t.Width()), float(t.Height())}, WorldQuad(box),
                         {1, 1, 1, color.a}, cache->pixelSize == pixelSize);
}

bool Text::DrawDigits(Renderer& renderer, Rect r, int pixelSize, float pixelsPerUnit) {
    const DigitStrip* strip = GetDigits(bold, pixelSize, Rgb());
    if (!strip) return false;
    int penStart = 0;
    auto widthOf = [&](const DigitStrip& d) { return d.Layout(text, penStart); };
    // Drawn at the size its pixels give (within half a pixel of fontSize), one texel to a
    // pixel: the digits are copied, never filtered.
    float size = pixelSize / pixelsPerUnit;
    if (shrinkToFit) {
        // The largest size whose number fits, drawn at its own pixel size so it stays crisp.
        const float fits = r.w / (widthOf(*strip) * size / pixelSize);
        if (fits < 1) {
            size *= fits;
            pixelSize = std::max(2, int(size * pixelsPerUnit));
            size = pixelSize / pixelsPerUnit;
            strip = GetDigits(bold, pixelSize, Rgb());
            if (!strip) return false;
        }
    }
    const float unitsPerTexel = size / pixelSize;
    Texture& t = *strip->texture;
    const float w = widthOf(*strip) * unitsPerTexel, h = t.Height() * unitsPerTexel;
    // Drawn as a still picture unless its size changes from draw to draw (a pulse).
    const bool settled = mLastPixelSize == 0 || mLastPixelSize == pixelSize;
    mLastPixelSize = pixelSize;
    const bool still = Still();
    float x = horizontalAlign == HorizontalAlign::Left    ? r.x
              : horizontalAlign == HorizontalAlign::Right ? r.x + r.w - w
                                                          : r.x + (r.w - w) / 2;
    float y = verticalAlign == VerticalAlign::Top      ? r.y + r.h - h
              : verticalAlign == VerticalAlign::Bottom ? r.y
                                                       : r.y + (r.h - h) / 2;
    if (still) {
        // On whole texels, so every digit lands on whole pixels and is copied 1:1.
        x = std::round(x / unitsPerTexel) * unitsPerTexel;
        y = std::round(y / unitsPerTexel) * unitsPerTexel;
    }
    const Color tint{1, 1, 1, color.a};
    int pen64 = 0;
    for (char c : text) {
        const int d = c - '0', cell = strip->x[d + 1] - strip->x[d];
        const float at = float(penStart + DigitStrip::At(pen64));
        const Rect local{x + at * unitsPerTexel, y, cell * unitsPerTexel, h};
        renderer.DrawTexture(t, {float(strip->x[d]), 0, float(cell), float(t.Height())},
                             WorldQuad(local), tint, settled);
        pen64 += strip->advance64[d];
    }
    return true;
}

uint32_t Text::Rgb() const {
    auto byte = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b);
}

const Text::Rendered* Text::Find(int pixelSize, int wrapPixels) {
    constexpr float kRoom = 1.3f;  // how much larger a render may be than the size drawn
    auto matches = [&](const Rendered& r) {
        return r.texture && r.text == text && r.bold == bold && r.align == horizontalAlign &&
               r.rgb == Rgb();
    };
    // Moving: the size changed on this draw and the one before (a pulse, a pop-in).
    const bool changing = mLastPixelSize != 0 && pixelSize != mLastPixelSize;
    const bool moving = changing && mWasChanging && !wrap;
    mWasChanging = changing;
    mLastPixelSize = pixelSize;
    // Exact first, so text at rest stays pixel for pixel what it was.
    for (const Rendered& r : mCache)
        if (matches(r) && r.pixelSize == pixelSize && r.wrapPixels == wrapPixels) return &r;
    if (moving)
        for (const Rendered& r : mCache)
            if (matches(r) && r.pixelSize > pixelSize && r.pixelSize <= pixelSize * kRoom)
                return &r;

    // A new string goes to the first slot; another size of it to the second, with room to
    // grow while it moves.
    int slot = 0;
    int size = pixelSize;
    if (!matches(mCache[0])) {
        mCache[1] = {};
    } else {
        slot = 1;
        if (moving) size = std::min(kMaxPixelSize, int(std::ceil(pixelSize * kRoom)));
    }
    TTF_Font* font = GetFont(bold, size);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, horizontalAlign == HorizontalAlign::Left ? TTF_WRAPPED_ALIGN_LEFT
                                  : horizontalAlign == HorizontalAlign::Right
                                      ? TTF_WRAPPED_ALIGN_RIGHT
                                      : TTF_WRAPPED_ALIGN_CENTER);
    // Glyphs in the text's colour, so drawing needs no tint: software copies it untouched.
    const uint32_t rgb = Rgb();
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
        font, text.c_str(), {Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb), 255},
        Uint32(wrapPixels));
    if (!s) {
        Log::Warning(std::string("Text: cannot render: ") + TTF_GetError());
        mCache[slot] = {};
        return nullptr;
    }
    mCache[slot] = {text, size, wrapPixels, bold, horizontalAlign, rgb, Texture::Adopt(s)};
    return mCache[slot].texture ? &mCache[slot] : nullptr;
}

Vec2 Text::PreferredSize() const {
    if (text.empty() || fontSize <= 0) return {};
    // Measured at a fixed size and scaled, so the answer does not depend on the window.
    constexpr int kMeasure = 64;
    TTF_Font* font = GetFont(bold, kMeasure);
    if (!font) return {};
    int width = 0, lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        int w = 0, h = 0;
        std::string line = text.substr(start, end - start);
        if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
        width = std::max(width, w);
        ++lines;
        start = end + 1;
    }
    float unitsPerTexel = fontSize / kMeasure;
    return {width * unitsPerTexel, lines * TTF_FontLineSkip(font) * unitsPerTexel};
}

}  // namespace engine
