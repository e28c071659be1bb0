// A texture's copies on SDL renderers (the window's, or the headless software one): uploaded
// on first use, made again when the pixels change, dropped with their renderer.
#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "engine/log.h"
#include "engine/pixel_runs.h"
#include "engine/texture.h"

namespace engine {

// ARGB8888 is the format SDL's software renderer blits with its fast paths (RGBA32 takes
// the slow generic one); a GPU renderer converts on upload either way.
SDL_Texture* Texture::MakeTexture(SDL_Renderer* renderer, SDL_Surface* argb) {
    // argb must already be ARGB8888, because its bytes are handed over as they are; the caller
    // still owns it and frees it.
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       argb->w, argb->h);
    if (!t) {
        Log::Error(std::string("Texture: upload failed: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, argb->pixels, argb->pitch);
    return t;
}

// Keeps at most one copy per renderer and compares its version with mVersion, so MarkChanged()
// takes effect at the next call. The old copy is destroyed before the new one is made; if that
// fails the result is null and a later call tries again. mUploads keeps ownership of the returned
// texture.
SDL_Texture* Texture::Upload(SDL_Renderer* renderer) {
    auto it = std::find_if(mUploads.begin(), mUploads.end(),
                           [renderer](const GpuCopy& u) { return u.renderer == renderer; });
    if (it != mUploads.end() && it->version != mVersion) {
        SDL_DestroyTexture(it->texture);
        mUploads.erase(it);
        it = mUploads.end();
    }
    if (it == mUploads.end()) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(mSurface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Texture* t = argb ? MakeTexture(renderer, argb) : nullptr;
        SDL_FreeSurface(argb);
        if (!t) return nullptr;
        // Copying an opaque picture needs no blending.
        SDL_SetTextureBlendMode(t, Opaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, mSmooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        mUploads.push_back({renderer, t, mVersion});
        // push_back may move the vector's storage, so the iterator is taken afresh.
        it = mUploads.end() - 1;
    }
    return it->texture;
}

SDL_Texture* Texture::Variant(SDL_Renderer* renderer, const SDL_Rect& src, int w, int h,
                              const SDL_Color& tint) {
    VariantCopy* v = FindVariant(renderer, src, w, h, tint);
    return v ? v->texture : nullptr;
}

const PixelRuns* Texture::VariantRuns(SDL_Renderer* renderer, const SDL_Rect& src, int w, int h,
                                      const SDL_Color& tint) {
    VariantCopy* v = FindVariant(renderer, src, w, h, tint);
    return v ? v->runs.get() : nullptr;
}

// Converts again only when the pixels have changed since mRunsVersion. The result belongs to this
// texture and is replaced by the first call after a change, so callers must not hold on to the
// pointer.
const PixelRuns* Texture::Runs() {
    // A large picture is not worth a second copy; SDL draws it.
    constexpr int kMaxPixels = 512 * 512;
    // The limit is on the texel count, not on each side: 1024 x 256 is exactly 262144 and still
    // passes.
    if (mWidth * mHeight > kMaxPixels) return nullptr;
    if (!mRuns || mRunsVersion != mVersion) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(mSurface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) return nullptr;
        // Pitch is in bytes and a texel takes four, so a pitch of 400 gives a row step of 100.
        mRuns = std::make_shared<PixelRuns>(static_cast<const uint32_t*>(argb->pixels), argb->w,
                                            argb->h, argb->pitch / 4);
        mRunsVersion = mVersion;
        SDL_FreeSurface(argb);
    }
    return mRuns.get();
}

// Returns the kept copy that matches renderer, version, region, output size and tint, or builds
// one. The result points into mVariants, so it holds only until an entry is added or removed.
Texture::VariantCopy* Texture::FindVariant(SDL_Renderer* renderer, const SDL_Rect& src, int w,
                                           int h, const SDL_Color& tint) {
    // Pictures drawn larger than this are few; they are not worth the memory.
    constexpr int kMaxPixels = 512 * 512;
    constexpr size_t kMaxVariants = 12;
    static uint64_t clock = 0;
    if (w <= 0 || h <= 0 || w * h > kMaxPixels || src.w <= 0 || src.h <= 0) return nullptr;
    // Alpha is left out, as the copy ignores it too: a tint of (255, 128, 0) gives 0xff8000
    // whatever its alpha.
    const uint32_t key = uint32_t(tint.r) << 16 | uint32_t(tint.g) << 8 | tint.b;
    for (VariantCopy& v : mVariants)
        if (v.renderer == renderer && v.version == mVersion && v.x == src.x && v.y == src.y &&
            v.w == src.w && v.h == src.h && v.outW == w && v.outH == h && v.tint == key) {
            v.lastUse = ++clock;
            return &v;
        }
    // Cutting the region out first keeps linear filtering from mixing in texels that lie next to
    // it in the texture.
    SDL_Surface* region =
        SDL_CreateRGBSurfaceWithFormat(0, src.w, src.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* made = nullptr;
    std::shared_ptr<PixelRuns> runs;
    if (region && out) {
        SDL_Rect from = src;
        // With blending on, the blit would multiply the colours by alpha; NONE copies all four
        // channels unchanged.
        SDL_SetSurfaceBlendMode(mSurface, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(mSurface, &from, region, nullptr);
        SDL_SetSurfaceBlendMode(mSurface, SDL_BLENDMODE_BLEND);
        bool ok = true;
        if (w == src.w && h == src.h) {
            SDL_SetSurfaceBlendMode(region, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(region, nullptr, out, nullptr);
        } else if (mSmooth) {
            ok = SDL_SoftStretchLinear(region, nullptr, out, nullptr) == 0;
        } else {
            ok = SDL_SoftStretch(region, nullptr, out, nullptr) == 0;
        }
        // White changes nothing, since c * 255 / 255 = c, so the loop is skipped.
        if (ok && key != 0xffffff) {
            // Multiplies as SDL's colour mod does: (c * m) / 255.
            for (int y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                                        y * out->pitch);
                for (int x = 0; x < w; ++x) {
                    uint32_t p = row[x];
                    // A channel of 200 under a tint of 128 gives 25600 / 255 = 100, rounded down.
                    uint32_t r = ((p >> 16) & 0xff) * tint.r / 255,
                             g = ((p >> 8) & 0xff) * tint.g / 255, b = (p & 0xff) * tint.b / 255;
                    row[x] = (p & 0xff000000u) | r << 16 | g << 8 | b;
                }
            }
        }
        if (ok) made = MakeTexture(renderer, out);
        if (made) {
            // Opaque() covers the whole texture, so a solid region of a picture with transparency
            // elsewhere is still blended.
            SDL_SetTextureBlendMode(made, Opaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            runs = std::make_shared<PixelRuns>(static_cast<const uint32_t*>(out->pixels), w, h,
                                               out->pitch / 4);
        }
    }
    SDL_FreeSurface(region);
    SDL_FreeSurface(out);
    if (!made) return nullptr;
    // Outdated copies go only once a new one exists, and only for this renderer; those of other
    // renderers wait for their own turn or for the cap below.
    std::erase_if(mVariants, [&](const VariantCopy& v) {
        bool stale = v.renderer == renderer && v.version != mVersion;
        if (stale) SDL_DestroyTexture(v.texture);
        return stale;
    });
    // The cap counts this texture's copies for all renderers together, and the least recently used
    // one makes room.
    if (mVariants.size() >= kMaxVariants) {
        auto oldest = std::min_element(
            mVariants.begin(), mVariants.end(),
            [](const VariantCopy& a, const VariantCopy& b) { return a.lastUse < b.lastUse; });
        SDL_DestroyTexture(oldest->texture);
        mVariants.erase(oldest);
    }
    mVariants.push_back(
        {renderer, made, mVersion, src.x, src.y, src.w, src.h, w, h, key, ++clock, runs});
    return &mVariants.back();
}

void Texture::ForgetRenderer(SDL_Renderer* renderer) {
    // SDL_DestroyRenderer frees the renderer's textures itself; just drop the pointers.
    for (Texture* t = sFirst; t; t = t->mNext) {
        // mRuns is left alone, since it is tied to no renderer.
        std::erase_if(t->mUploads, [renderer](const GpuCopy& u) { return u.renderer == renderer; });
        std::erase_if(t->mVariants,
                      [renderer](const VariantCopy& v) { return v.renderer == renderer; });
    }
}

}  // namespace engine
