#pragma once
// A burst emitter: when enabled it throws count particles out from the object's position in
// random directions; they fall, shrink and fade over their lifetime.
#include <vector>

#include "engine/graphics.h"

namespace engine {

class ParticleSystem : public Graphic {
  public:
    int count = 12;
    /// Seconds.
    float lifetime = 0.6f;
    /// Canvas units per second, drawn uniformly between the two.
    float speedMin = 150, speedMax = 450;
    /// Canvas units per second squared along y (negative falls).
    float gravity = -900;
    /// Canvas units; each particle shrinks linearly from start to end size.
    float startSize = 18, endSize = 4;
    /// Colour of the particles of the next burst (tinted further by color).
    Color startColor{1, 1, 1, 1};
    bool fadeOut = true;
    /// Emit on OnEnable, so activating a pooled effect plays it.
    bool playOnEnable = true;
    /// Destroys the object once a burst has played out.
    bool destroyWhenDone = false;
    /// Empty: soft discs.
    Sprite sprite;
    /// Canvas units; a particle that leaves it is gone. Empty: no limit.
    Rect bounds;

    ParticleSystem() { raycastTarget = false; }

    /// Throws n more particles from the object's current position.
    void Emit(int n);
    /// Clears the particles still flying and emits a fresh burst of count.
    void Play();
    void Clear() { mParticles.clear(); }
    int AliveCount() const { return int(mParticles.size()); }

    void OnEnable() override;
    void Update() override;
    void Draw(Renderer& renderer) override;

  private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1;
        Color color;
    };
    std::vector<Particle> mParticles;
    bool mEmitted = false;
};

}  // namespace engine
