#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/draw_order.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/pixel_runs.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/texture.h"

namespace engine {
namespace {

uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// An upright rect (no rotation, no mirroring) in pixels, snapped so neighbours share edges.
bool UprightRect(const std::array<Vec2, 4>& p, SDL_FRect& out) {
    const float eps = 0.01f;
    if (std::abs(p[0].y - p[1].y) > eps || std::abs(p[0].x - p[3].x) > eps) return false;
    if (std::abs(p[2].x - p[1].x) > eps || std::abs(p[2].y - p[3].y) > eps) return false;
    if (p[1].x < p[0].x || p[3].y > p[0].y) return false;
    float x0 = std::round(p[0].x), x1 = std::round(p[1].x);
    float y0 = std::round(p[3].y), y1 = std::round(p[0].y);
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace

Color PixelBuffer::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(size_t(height - 1 - y) * width + x) * 4];
    return Color::Rgb255(p[0], p[1], p[2], p[3]);
}

Renderer::Renderer(SDL_Renderer* sdl, SDL_Surface* target) : mSdl(sdl), mTarget(target) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(mSdl, &info);
    mSoftware = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(mSdl, SDL_BLENDMODE_BLEND);
    mBlend = true;
    BeginFrame();
}

Renderer::~Renderer() {
    Texture::ForgetRenderer(mSdl);
    SDL_DestroyRenderer(mSdl);
}

void Renderer::BeginFrame() {
    SDL_GetRendererOutputSize(mSdl, &mWidth, &mHeight);
    // The same letterbox as Screen, but from this renderer's own output size.
    float sx = float(mWidth) / Screen::referenceWidth,
          sy = float(mHeight) / Screen::referenceHeight;
    mScale = std::min(sx, sy);
    mOffset = {(mWidth - Screen::referenceWidth * mScale) / 2,
               (mHeight - Screen::referenceHeight * mScale) / 2};
    mDrawCalls = 0;
}

Vec2 Renderer::ToPixels(Vec2 canvas) const {
    Vec2 s = canvas * mScale + mOffset;
    return {s.x, mHeight - s.y};  // SDL rows run downwards
}

bool Renderer::OffScreen(const std::array<Vec2, 4>& p) const {
    // A quad squashed to a line or a point (a scale of 0) covers nothing; SDL's software
    // triangles would still light a pixel.
    const Vec2 u = p[1] - p[0], v = p[3] - p[0];
    if (std::abs(u.x * v.y - u.y * v.x) < 0.25f) return true;
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& v : p) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return x1 < 0 || y1 < 0 || x0 > mWidth || y0 > mHeight;
}

void Renderer::Render() {
    BeginFrame();
    Transform::BeginDrawPass();
    SDL_Color bars = ToSdl(letterbox), inside = ToSdl(background);
    SDL_Rect canvas{int(std::lround(mOffset.x)), int(std::lround(mOffset.y)),
                    int(std::lround(Screen::referenceWidth * mScale)),
                    int(std::lround(Screen::referenceHeight * mScale))};
    const bool bars_shown = canvas.x > 0 || canvas.y > 0 || canvas.w < mWidth || canvas.h < mHeight;
    // One clear when the canvas covers the output; otherwise the bars, then the canvas, unblended.
    SDL_RenderSetClipRect(mSdl, nullptr);
    mClips.clear();
    if (bars_shown) {
        Clear(bars);
        if (mTarget) {
            FillPixels(mTarget, canvas.x, canvas.y, canvas.w, canvas.h,
                       SDL_MapRGBA(mTarget->format, inside.r, inside.g, inside.b, 255), 0, 0,
                       mWidth, mHeight);
        } else {
            SetBlend(false);
            SDL_SetRenderDrawColor(mSdl, inside.r, inside.g, inside.b, 255);
            SDL_RenderFillRect(mSdl, &canvas);
        }
        // Nothing drawn in the canvas may reach the bars.
        SDL_RenderSetClipRect(mSdl, &canvas);
        mClips.push_back(canvas);
    } else {
        // Put off: when the first thing drawn is an opaque fill of the whole output (a screen's
        // background), the clear would be painted over unseen.
        mClearPending = true;
    }
    // Clip rects nest: each clipping object narrows what is below it, restored as it ends.
    auto enter = [&](GameObject& o) {
        for (Graphic* g : o.Graphics())
            if (g->IsActiveAndEnabled()) g->Draw(*this);
        if (o.ClipsChildren()) {
            SDL_Rect r = ClipRectOf(o);
            if (!mClips.empty()) SDL_IntersectRect(&r, &mClips.back(), &r);
            mClips.push_back(r);
            SDL_RenderSetClipRect(mSdl, &mClips.back());
        }
        return true;
    };
    auto leave = [&](GameObject& o) {
        if (!o.ClipsChildren()) return;
        mClips.pop_back();
        SDL_RenderSetClipRect(mSdl, mClips.empty() ? nullptr : &mClips.back());
    };
    VisitInDrawOrder(enter, leave);
    Settle();
    SDL_RenderSetClipRect(mSdl, nullptr);
    SyncTarget();
    mPresented = false;
}

void Renderer::Settle() {
    if (!mClearPending) return;
    mClearPending = false;
    Clear(ToSdl(background));
}

void Renderer::Clear(SDL_Color c) {
    if (mTarget) {
        SyncTarget();
        FillPixels(mTarget, 0, 0, mTarget->w, mTarget->h,
                   SDL_MapRGBA(mTarget->format, c.r, c.g, c.b, 255), 0, 0, mTarget->w, mTarget->h);
        return;
    }
    SDL_SetRenderDrawColor(mSdl, c.r, c.g, c.b, 255);
    SDL_RenderClear(mSdl);
    mSdlDrawn = true;
}

void Renderer::SyncTarget() {
    if (!mSdlDrawn) return;
    mSdlDrawn = false;
    SDL_RenderFlush(mSdl);
}

void Renderer::SetBlend(bool blend) {
    if (blend == mBlend) return;
    mBlend = blend;
    SDL_SetRenderDrawBlendMode(mSdl, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

SDL_Rect Renderer::Clip() const {
    return mClips.empty() ? SDL_Rect{0, 0, mWidth, mHeight} : mClips.back();
}

SDL_Rect Renderer::ClipRectOf(const GameObject& o) const {
    const Transform& t = o.GetTransform();
    Rect r = o.ClipRect();
    Vec2 a = ToPixels(t.DrawWorld().Apply({r.x, r.y})),
         b = ToPixels(t.DrawWorld().Apply({r.x + r.w, r.y + r.h}));
    int x0 = int(std::lround(std::min(a.x, b.x))), x1 = int(std::lround(std::max(a.x, b.x)));
    int y0 = int(std::lround(std::min(a.y, b.y))), y1 = int(std::lround(std::max(a.y, b.y)));
    return {x0, y0, x1 - x0, y1 - y0};
}

void Renderer::Present() {
    SDL_RenderPresent(mSdl);
    mPresented = true;
}

void Renderer::DrawScene() {
    Render();
    Present();
}

PixelBuffer Renderer::ReadPixels() {
    // A GPU back buffer is undefined after presenting; draw the frame again to read it.
    if (mPresented && !mSoftware) Render();
    PixelBuffer out;
    SDL_GetRendererOutputSize(mSdl, &out.width, &out.height);
    out.rgba.resize(size_t(out.width) * out.height * 4);
    if (SDL_RenderReadPixels(mSdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                             out.width * 4) != 0) {
        Log::Error(std::string("Renderer: cannot read pixels: ") + SDL_GetError());
        out = {};
    }
    return out;
}

bool Renderer::SavePng(const std::string& path) {
    PixelBuffer pixels = ReadPixels();
    if (pixels.rgba.empty()) return false;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.rgba.data(), pixels.width, pixels.height, 32,
                                           pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("Renderer: cannot save " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

void Renderer::DrawTexture(Texture& texture, Rect texels, const Quad& corners, Color tint,
                           bool still) {
    if (tint.a <= 0 || texels.w <= 0 || texels.h <= 0) return;
    std::array<Vec2, 4> p;
    for (int i = 0; i < 4; ++i) p[i] = ToPixels(corners[i]);
    if (OffScreen(p)) return;
    Settle();
    SDL_Color c = ToSdl(tint);
    ++mDrawCalls;

    // Texel rows in SDL run downwards from the top of the texture.
    const float top = texture.Height() - texels.y - texels.h;
    SDL_Rect src{int(std::lround(texels.x)), int(std::lround(top)), int(std::lround(texels.w)),
                 int(std::lround(texels.h))};
    SDL_FRect dst;
    const bool upright = UprightRect(p, dst);
    if (upright && (dst.w <= 0 || dst.h <= 0)) return;
    if (upright && mSoftware && c.a == 255 && still) {
        // Software copies are fastest 1:1 and untinted: draw a copy scaled and tinted once.
        const int w = int(dst.w), h = int(dst.h);
        const bool plain = w == src.w && h == src.h && c.r == 255 && c.g == 255 && c.b == 255;
        if (mTarget) {
            // Straight into the target: opaque runs copied, only the soft edges blended.
            const PixelRuns* runs =
                plain ? texture.Runs() : texture.VariantRuns(mSdl, src, w, h, c);
            if (runs) {
                SyncTarget();
                const SDL_Rect clip = Clip();
                runs->Draw(plain ? src.x : 0, plain ? src.y : 0, w, h, int(dst.x), int(dst.y),
                           mTarget, clip.x, clip.y, clip.w, clip.h);
                return;
            }
        }
        mSdlDrawn = true;
        if (SDL_Texture* v = plain ? nullptr : texture.Variant(mSdl, src, w, h, c)) {
            SDL_Rect whole{0, 0, w, h};
            SDL_RenderCopyF(mSdl, v, &whole, &dst);
            return;
        }
    }
    mSdlDrawn = true;
    SDL_Texture* t = texture.Upload(mSdl);
    if (!t) return;
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    if (upright) {
        // SDL's filtered software stretch makes two temporary surfaces per copy.
        const bool fast =
            mSoftware && !still && texture.Smooth() && (int(dst.w) != src.w || int(dst.h) != src.h);
        if (fast) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        SDL_RenderCopyF(mSdl, t, &src, &dst);
        if (fast) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return;
    }
    Vec2 u = p[1] - p[0], v = p[3] - p[0];
    float lu = u.Length(), lv = v.Length();
    bool rectangular =
        std::abs(Dot(u, v)) <= 1e-3f * lu * lv && (p[0] + u + v - p[2]).Length() < 0.5f;
    if (rectangular && lu > 0 && lv > 0) {
        // Rotated (or mirrored) rects go through RenderCopyEx, which filters well in software too.
        float angle = std::atan2(u.y, u.x) * 180.f / 3.14159265f;
        bool mirrored = u.x * v.y - u.y * v.x > 0;
        Vec2 centre = (p[0] + p[2]) * 0.5f;
        dst = {centre.x - lu / 2, centre.y - lv / 2, lu, lv};
        SDL_RenderCopyExF(mSdl, t, &src, &dst, angle, nullptr,
                          mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        return;
    }
    // Skewed by a parent's uneven scale: two textured triangles.
    const float tw = float(texture.Width()), th = float(texture.Height());
    const float u0 = texels.x / tw, u1 = (texels.x + texels.w) / tw;
    const float v0 = top / th, v1 = (top + texels.h) / th;
    SDL_Color white{255, 255, 255, 255};  // the colour mod above carries the tint
    SDL_Vertex verts[4] = {{{p[0].x, p[0].y}, white, {u0, v1}},
                           {{p[1].x, p[1].y}, white, {u1, v1}},
                           {{p[2].x, p[2].y}, white, {u1, v0}},
                           {{p[3].x, p[3].y}, white, {u0, v0}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(mSdl, t, verts, 4, indices, 6);
}

void Renderer::DrawNineSlice(Texture& texture, Rect texels, float borderTexels, const Quad& corners,
                             Vec2 size, float borderUnits, Color tint, bool solidMiddle,
                             bool still) {
    if (size.x <= 0 || size.y <= 0) return;
    float bt = std::min({borderTexels, texels.w / 2, texels.h / 2});
    float bu = std::min({borderUnits, size.x / 2, size.y / 2});
    const float fx[4] = {0, bu / size.x, 1 - bu / size.x, 1};
    const float fy[4] = {0, bu / size.y, 1 - bu / size.y, 1};
    const float tx[4] = {texels.x, texels.x + bt, texels.x + texels.w - bt, texels.x + texels.w};
    const float ty[4] = {texels.y, texels.y + bt, texels.y + texels.h - bt, texels.y + texels.h};
    const Vec2 o = corners[0], ax = corners[1] - corners[0], ay = corners[3] - corners[0];
    auto at = [&](int i, int j) { return o + ax * fx[i] + ay * fy[j]; };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (fx[i + 1] <= fx[i] || fy[j + 1] <= fy[j]) continue;
            Quad slice{at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            // Filling is far cheaper than stretching a texture, above all in software.
            if (solidMiddle && (i == 1 || j == 1)) {
                FillQuad(slice, tint);
                continue;
            }
            Rect src{tx[i], ty[j], tx[i + 1] - tx[i], ty[j + 1] - ty[j]};
            DrawTexture(texture, src, slice, tint, still);
        }
}

void Renderer::FillQuad(const Quad& corners, Color color) {
    if (color.a <= 0) return;
    std::array<Vec2, 4> p;
    for (int i = 0; i < 4; ++i) p[i] = ToPixels(corners[i]);
    if (OffScreen(p)) return;
    ++mDrawCalls;
    SDL_Color c = ToSdl(color);
    SDL_FRect dst;
    const bool upright = UprightRect(p, dst);
    // An opaque fill of the whole output does the clear's work.
    if (mClearPending && upright && c.a == 255 && mClips.empty() && dst.x <= 0 && dst.y <= 0 &&
        dst.x + dst.w >= mWidth && dst.y + dst.h >= mHeight)
        mClearPending = false;
    Settle();
    if (upright && c.a == 255 && mTarget) {
        SyncTarget();
        // SDL fills the surface as it is sized; a rect rounded to nothing still gets a pixel.
        const SDL_Rect clip = Clip();
        FillPixels(mTarget, int(dst.x), int(dst.y), std::max(int(dst.w), 1),
                   std::max(int(dst.h), 1), SDL_MapRGBA(mTarget->format, c.r, c.g, c.b, 255),
                   clip.x, clip.y, clip.w, clip.h);
        return;
    }
    mSdlDrawn = true;
    // Blending an opaque colour changes nothing but costs many times a plain fill in software.
    SetBlend(c.a < 255);
    if (upright) {
        SDL_SetRenderDrawColor(mSdl, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(mSdl, &dst);
        return;
    }
    SDL_Vertex verts[4];
    for (int i = 0; i < 4; ++i) verts[i] = {{p[i].x, p[i].y}, c, {0, 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(mSdl, nullptr, verts, 4, indices, 6);
}

}  // namespace engine
