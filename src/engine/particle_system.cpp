/*
 * Emit adds particles, Update ages, moves and removes them, and Draw paints the survivors as
 * squares textured with the sprite. Positions are fixed at emission from the object's place, so
 * particles in flight do not follow it when it moves.
 */
#include "engine/particle_system.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/time.h"

namespace engine {

void ParticleSystem::Emit(int n) {
    Vec2 origin = transform().Position();
    for (int i = 0; i < n; ++i) {
        Particle p;
        p.position = origin;
        // A random speed along x, turned by a random angle, spreads the burst evenly over all
        // directions.
        p.velocity = Rotate({Random::Range(speedMin, speedMax), 0}, Random::Range(0.f, 360.f));
        // A little spread in lifetime keeps a burst from vanishing all in one frame.
        p.lifetime = lifetime * Random::Range(0.75f, 1.f);
        p.color = startColor;
        mParticles.push_back(p);
    }
    // Emitting zero particles does not count as a burst, so it cannot set off destroyWhenDone.
    mEmitted = mEmitted || n > 0;
}

void ParticleSystem::Play() {
    mParticles.clear();
    Emit(count);
}

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime;
    for (Particle& p : mParticles) {
        p.age += dt;
        // Velocity changes before position, so gravity acts within the same step: from rest, with
        // -900 and a dt of 0.1, velocity becomes -90 and the particle moves -9.
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
    }
    const Rect b = bounds;
    // Without both a width and a height there is no limit, and just age removes particles.
    const bool bounded = b.w > 0 && b.h > 0;
    std::erase_if(mParticles, [&](const Particle& p) {
        return p.age >= p.lifetime || (bounded && (p.position.x < b.x || p.position.x > b.x + b.w ||
                                                   p.position.y < b.y || p.position.y > b.y + b.h));
    });
    // mEmitted keeps a system that has not yet emitted, and so is empty too, from being destroyed.
    if (destroyWhenDone && mEmitted && mParticles.empty()) engine::Destroy(gameObject());
}

void ParticleSystem::Draw(Renderer& renderer) {
    if (mParticles.empty()) return;
    Sprite look = sprite ? sprite : Sprite(Textures::Get("disc"));
    Rect region = look.Region();
    for (const Particle& p : mParticles) {
        float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        // Halfway through life, sizes 18 and 4 give 11, so the corners lie 5.5 from the centre.
        float half = (startSize + (endSize - startSize) * t) / 2;
        Color c = p.color * color;
        // Scales the tinted alpha, so a half-transparent colour starts at half and fades to zero.
        if (fadeOut) c.a *= 1 - t;
        Vec2 q = p.position;
        renderer.DrawTexture(*look.texture, region,
                             {q + Vec2{-half, -half}, q + Vec2{half, -half}, q + Vec2{half, half},
                              q + Vec2{-half, half}},
                             c);
    }
}

}  // namespace engine
