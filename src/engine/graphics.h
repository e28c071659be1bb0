#pragma once
// Drawable components. Each draws in canvas units through its object's whole world transform
// (position, rotation and scale of the chain), tinted by color. Text, LineRenderer and
// ParticleSystem have headers of their own.
#include "engine/component.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

/// Base of everything the renderer draws. Drawn in tree order when active and enabled.
class Graphic : public Component {
  public:
    /// Tint: multiplies the picture's colours, alpha included.
    Color color{1, 1, 1, 1};
    /// Whether pointer events may stop at this graphic.
    bool raycastTarget = true;

    ~Graphic() override;
    virtual void Draw(Renderer& renderer) = 0;

  protected:
    /// A rect in the object's local space as world corners.
    Quad WorldQuad(Rect local) const;
    /// Drawn at its own size (no scale in its chain), so the renderer may keep a copy of it.
    bool Still() const;
};

/// A UI picture filling its rect transform: a sprite, or a plain colour (optionally rounded).
class Image : public Graphic {
  public:
    /// Empty: a plain colour.
    Sprite sprite;
    /// Fit the sprite inside the rect, centred, instead of stretching it.
    bool preserveAspect = false;
    /// Canvas units. Rounds the corners of a plain colour; for a sprite with a nine-slice
    /// border it is the size its border is drawn at (0: one texel per canvas unit).
    float cornerRadius = 0;

    void Draw(Renderer& renderer) override;
};

/// A sprite centred on the object's position (at the sprite's pivot), size in canvas units.
class SpriteRenderer : public Graphic {
  public:
    /// Empty: a plain colour square.
    Sprite sprite;
    Vec2 size{100, 100};
    bool flipX = false, flipY = false;

    SpriteRenderer() { raycastTarget = false; }
    void Draw(Renderer& renderer) override;
};

}  // namespace engine
