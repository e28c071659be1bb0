/*
 * Makes textures from files, from memory or from drawing code, and shares them by name. Drawing
 * starts with a distance function from Shapes, which Canvas samples at texel centres to blend a
 * paint into its float pixels; ToTexture then turns those into 8-bit RGBA through Texture::Create.
 * Textures::Get runs a registered maker on the first request and hands out the stored result
 * afterwards. Coordinates have y going up, so the conversion to SDL's top-down rows is confined to
 * Texture's own pixel access.
 */
#include "engine/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/log.h"

namespace engine {
namespace {

uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Consumes its argument: the source is freed even when the conversion fails, so callers may use
// only the result. Null passes straight through.
SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return converted;
}

}  // namespace

// --- Texture ---

// Every live texture, so a renderer going away can drop its uploads. A plain pointer has no
// destructor, so textures held by other statics may still unlink themselves at exit.
Texture* Texture::sFirst = nullptr;

// The surface must not be null, since its size is read here. The new texture becomes the head of
// the live list.
Texture::Texture(SDL_Surface* s) : mSurface(s), mWidth(s->w), mHeight(s->h), mNext(sFirst) {
    if (mNext) mNext->mPrev = this;
    sFirst = this;
}

// A null mPrev means this texture is the head of the list, so sFirst moves on instead of a
// neighbour's link.
Texture::~Texture() {
    (mPrev ? mPrev->mNext : sFirst) = mNext;
    if (mNext) mNext->mPrev = mPrev;
    for (auto& u : mUploads) SDL_DestroyTexture(u.texture);
    for (auto& v : mVariants) SDL_DestroyTexture(v.texture);
    SDL_FreeSurface(mSurface);
}

// Takes ownership of the surface whatever the outcome, so the caller must not free it, even on a
// null result.
std::shared_ptr<Texture> Texture::Adopt(SDL_Surface* surface) {
    surface = ToRgba(surface);
    if (!surface) return nullptr;
    return std::shared_ptr<Texture>(new Texture(surface));
}

std::shared_ptr<Texture> Texture::Create(int w, int h, const PixelFn& pixel) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("Texture: cannot make a surface: ") + SDL_GetError());
        return nullptr;
    }
    for (int y = 0; y < s->h; ++y) {
        // Row y = 0 is the bottom one: in a surface 4 high it is written to SDL's row 3.
        auto* row = static_cast<uint8_t*>(s->pixels) + (s->h - 1 - y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Color c = pixel(x, y);
            uint8_t* p = row + x * 4;
            p[0] = ToByte(c.r);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.b);
            p[3] = ToByte(c.a);
        }
    }
    return std::shared_ptr<Texture>(new Texture(s));
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        Log::Error("Texture: cannot load " + path + ": " + IMG_GetError());
        return nullptr;
    }
    return Adopt(s);
}

std::shared_ptr<Texture> Texture::Decode(std::string_view bytes, std::string_view what) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 has SDL_image close the stream, on failure too, so there is nothing to release here.
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        Log::Error("Texture: cannot decode " + std::string(what) + ": " + IMG_GetError());
        return nullptr;
    }
    return Adopt(s);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return {0, 0, 0, 0};
    const auto* p =
        static_cast<const uint8_t*>(mSurface->pixels) + (mHeight - 1 - y) * mSurface->pitch + x * 4;
    return Color::Rgb255(p[0], p[1], p[2], p[3]);
}

void Texture::SetSmooth(bool smooth) {
    if (smooth == mSmooth) return;
    mSmooth = smooth;
    MarkChanged();
}

// The scan stops at the first alpha below 255, and its answer is kept until mVersion differs from
// the version it was made for.
bool Texture::Opaque() {
    if (mOpaqueVersion != mVersion) {
        mOpaqueVersion = mVersion;
        mOpaque = 1;
        for (int y = 0; y < mHeight && mOpaque; ++y) {
            const auto* row = static_cast<const uint8_t*>(mSurface->pixels) + y * mSurface->pitch;
            for (int x = 0; x < mWidth; ++x)
                if (row[x * 4 + 3] != 255) {
                    mOpaque = 0;
                    break;
                }
        }
    }
    return mOpaque == 1;
}

Rect Sprite::Region() const {
    // A rect without a positive width and height stands for the whole texture.
    if (rect.w > 0 && rect.h > 0) return rect;
    if (!texture) return {};
    return {0, 0, float(texture->Width()), float(texture->Height())};
}

// --- Shapes ---

namespace Shapes {

// Like the other shapes, gives a distance in texels that is negative inside, zero on the boundary
// and positive outside. Fill, Stroke and Glow all rely on that sign.
Sdf Circle(Vec2 c, float r) {
    return [c, r](Vec2 p) { return (p - c).Length() - r; };
}

// r is the middle of the band and w its full thickness: r = 10 and w = 4 cover radii 8 to 12.
Sdf Ring(Vec2 c, float r, float w) {
    return [c, r, w](Vec2 p) { return std::abs((p - c).Length() - r) - w / 2; };
}

Sdf RoundedBox(Rect box, float radius) {
    Vec2 half{box.w / 2, box.h / 2};
    Vec2 centre{box.x + half.x, box.y + half.y};
    // Beyond half the shorter side the corners would overlap, so the radius stops there.
    float r = std::clamp(radius, 0.f, std::min(half.x, half.y));
    return [=](Vec2 p) {
        // q is measured from the box shrunk by r. Its positive part gives the rounded distance
        // outside, and the min term gives the depth inside: at the centre of a 10 by 10 box with r
        // = 2, q is -3 and the result -5.
        Vec2 q{std::abs(p.x - centre.x) - half.x + r, std::abs(p.y - centre.y) - half.y + r};
        Vec2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
        return outside.Length() + std::min(std::max(q.x, q.y), 0.f) - r;
    };
}

Sdf Capsule(Vec2 a, Vec2 b, float width) {
    return [=](Vec2 p) {
        Vec2 ab = b - a, ap = p - a;
        float len2 = Dot(ab, ab);
        // Clamping t to the segment rounds the ends. When a and b coincide, t stays 0 and the
        // shape is a disc.
        float t = len2 > 0 ? std::clamp(Dot(ap, ab) / len2, 0.f, 1.f) : 0.f;
        return (ap - ab * t).Length() - width / 2;
    };
}

Sdf Polygon(std::vector<Vec2> v) {
    return [v = std::move(v)](Vec2 p) {
        const size_t n = v.size();
        // Fewer than three points enclose nothing, so the answer is far outside and no texel is
        // covered.
        if (n < 3) return 1e9f;
        float d = Dot(p - v[0], p - v[0]);
        float sign = 1;
        // j trails i and starts at the last point, so the closing edge is included. d stays a
        // squared distance until the single square root at the end.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            Vec2 e = v[j] - v[i], w = p - v[i];
            Vec2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.f, 1.f);
            d = std::min(d, Dot(b, b));
            // Crossing count along +x decides inside or out, whatever the winding.
            const bool c1 = (p.y >= v[i].y), c2 = (p.y < v[j].y), c3 = (e.x * w.y > e.y * w.x);
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(d);
    };
}

// The smaller distance wins, so the parts of an outline buried in the other shape vanish and
// Stroke doesn't trace them.
Sdf Union(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf cut) {
    // Negating the cut swaps its inside and outside, leaving what lies in a but not in the cut.
    return [a = std::move(a), c = std::move(cut)](Vec2 p) { return std::max(a(p), -c(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}
// Lowering the distance moves the boundary outwards by amount; a negative amount shrinks the
// shape.
Sdf Grow(Sdf a, float amount) {
    return [a = std::move(a), amount](Vec2 p) { return a(p) - amount; };
}

}  // namespace Shapes

// --- Paints ---

namespace Paints {

namespace {
// t is clamped, so gradients hold their end colours beyond their range.
Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
}  // namespace

Paint Solid(Color c) {
    return [c](Vec2) { return c; };
}
Paint Vertical(Color bottom, Color top, float y0, float y1) {
    // Equal ends would divide by zero; the result is then bottom everywhere.
    return [=](Vec2 p) { return Mix(bottom, top, y1 != y0 ? (p.y - y0) / (y1 - y0) : 0.f); };
}
Paint Radial(Vec2 centre, float radius, Color inner, Color outer) {
    return
        [=](Vec2 p) { return Mix(inner, outer, radius > 0 ? (p - centre).Length() / radius : 1); };
}

}  // namespace Paints

// --- Canvas ---

Canvas::Canvas(int w, int h)
    : mWidth(std::max(w, 1)),
      mHeight(std::max(h, 1)),
      mPixels(size_t(mWidth) * mHeight, Color{0, 0, 0, 0}) {}

// Source-over blending into premultiplied pixels: white at half coverage on an empty texel stores
// 0.5 in all four channels. x and y are not checked, so callers must stay within the canvas.
void Canvas::Blend(int x, int y, Color c, float coverage) {
    float a = c.a * coverage;
    if (a <= 0) return;
    Color& d = mPixels[size_t(y) * mWidth + x];
    float keep = 1 - a;
    d = {c.r * a + d.r * keep, c.g * a + d.g * keep, c.b * a + d.b * keep, a + d.a * keep};
}

void Canvas::Fill(const Sdf& shape, const Paint& paint) {
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) {
            // Sampling at the texel's centre makes whole-number edges fall between texels and come
            // out sharp. A distance of -0.5 gives full coverage, 0 gives half and 0.5 none.
            Vec2 p{x + 0.5f, y + 0.5f};
            // The edge ramps over one texel, centred on the exact boundary.
            float coverage = std::clamp(0.5f - shape(p), 0.f, 1.f);
            if (coverage > 0) Blend(x, y, paint(p), coverage);
        }
}

void Canvas::Stroke(const Sdf& shape, float width, Color c) {
    // The absolute value turns the outline into a band reaching width / 2 to either side of it.
    Fill([&shape, width](Vec2 p) { return std::abs(shape(p)) - width / 2; }, c);
}

void Canvas::Glow(const Sdf& shape, float radius, Color c) {
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) {
            float d = shape({x + 0.5f, y + 0.5f});
            // The inside of the shape gets full strength, so a glow drawn after other content
            // covers it there. Outside, squaring t softens the fade: half a radius away, coverage
            // is 0.25. A zero radius gives a hard-edged fill.
            float t = radius > 0 ? std::clamp(1 - d / radius, 0.f, 1.f) : (d <= 0 ? 1.f : 0.f);
            Blend(x, y, c, t * t);
        }
}

Color Canvas::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return {0, 0, 0, 0};
    Color p = mPixels[size_t(y) * mWidth + x];
    // Dividing by alpha undoes the premultiplying, so empty texels must leave first.
    if (p.a <= 0) return {0, 0, 0, 0};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

std::shared_ptr<Texture> Canvas::ToTexture() const {
    return Texture::Create(mWidth, mHeight, [this](int x, int y) {
        Color c = GetPixel(x, y);
        if (c.a > 0) return c;
        // Transparent texels take their neighbours' colour, so filtering leaves no dark fringe.
        Color sum{0, 0, 0, 0};
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                Color o = GetPixel(x + dx, y + dy);
                // Skips this texel itself, empty neighbours and positions off the canvas, for
                // which GetPixel gives zero alpha. The average is thus of visible colours only,
                // and the result keeps zero alpha.
                if (o.a <= 0) continue;
                sum = {sum.r + o.r, sum.g + o.g, sum.b + o.b, 0};
                ++n;
            }
        return n ? Color{sum.r / n, sum.g / n, sum.b / n, 0} : Color{0, 0, 0, 0};
    });
}

// --- Textures ---

namespace Textures {
namespace {

struct Cache {
    std::unordered_map<std::string, std::function<std::shared_ptr<Texture>()>> makers;
    std::unordered_map<std::string, std::shared_ptr<Texture>> made;
    std::map<int, std::shared_ptr<Texture>> corners;
};

// The built-in makers are only stored here; their textures are drawn when first asked for.
Cache& C() {
    static Cache c = [] {
        Cache fresh;
        fresh.makers["white"] = [] {
            return Texture::Create(4, 4, [](int, int) { return Color{1, 1, 1, 1}; });
        };
        fresh.makers["disc"] = [] {
            Canvas canvas(64, 64);
            // Radius 31 in a 64-texel canvas leaves the outermost texels empty, so the soft edge
            // isn't cut off.
            canvas.FillCircle({32, 32}, 31, {1, 1, 1, 1});
            return canvas.ToTexture();
        };
        return fresh;
    }();
    return c;
}

}  // namespace

void Register(const std::string& name, std::function<std::shared_ptr<Texture>()> make) {
    C().makers[name] = std::move(make);
    // Drops the texture of the old maker so the next Get runs the new one. Holders of the old
    // texture keep it.
    C().made.erase(name);
}

// Get looks among made textures first, so an added one hides a maker of the same name.
void Add(const std::string& name, std::shared_ptr<Texture> texture) {
    C().made[name] = std::move(texture);
}

bool Has(const std::string& name) { return C().made.count(name) || C().makers.count(name); }

std::shared_ptr<Texture> Get(const std::string& name) {
    Cache& c = C();
    if (auto it = c.made.find(name); it != c.made.end()) return it->second;
    auto maker = c.makers.find(name);
    if (maker == c.makers.end()) {
        Log::Error("Textures: no texture named " + name);
        return nullptr;
    }
    auto texture = maker->second();
    // A null result is stored too, so a failed maker isn't run again until its entry is cleared or
    // replaced.
    c.made[name] = texture;
    return texture;
}

std::shared_ptr<Texture> RoundedCorner(int radius) {
    radius = std::clamp(radius, 1, 512);
    auto& slot = C().corners[radius];
    if (!slot) {
        // Two texels of straight middle give the nine-slice something to stretch.
        int size = radius * 2 + 2;
        Canvas canvas(size, size);
        canvas.FillRoundedRect({0, 0, float(size), float(size)}, float(radius), {1, 1, 1, 1});
        slot = canvas.ToTexture();
    }
    return slot;
}

// Makers stay registered and can build their textures again, but those put in with Add are
// forgotten.
void Clear() {
    C().made.clear();
    C().corners.clear();
}

}  // namespace Textures

}  // namespace engine
