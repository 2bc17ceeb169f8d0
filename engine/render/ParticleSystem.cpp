/*
 * Gives birth to particles, moves, ages and draws them. Play starts a cycle, and each Update hands
 * the frame's time to simulate, which first advances and removes live particles and then, while
 * emitting, spawns those due from bursts and the steady rate. Speed, size, colour and lifetime are
 * copied at birth, whereas gravity, drag and the over-lifetime settings are read as they stand, so
 * changing those also affects particles already alive.
 */
#include "engine/render/ParticleSystem.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/SpriteDraw.hpp"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;

// A soft round dot shared by every system without a sprite.
const Sprite& defaultDot() {
    static std::shared_ptr<Sprite> dot = [] {
        constexpr int kSize = 32;
        Image img(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                float dx = (float(x) + 0.5f) / kSize * 2 - 1, dy = (float(y) + 0.5f) / kSize * 2 - 1;
                // Falls from 1 at the centre to 0 at the rim and is squared below: halfway out,
                // 0.5 becomes 0.25, an alpha of 64. The corners lie beyond the rim and clamp to 0.
                float fall = math::clamp01(1 - std::sqrt(dx * dx + dy * dy));
                img.at(x, y) = Color8{255, 255, 255, uint8_t(std::lround(fall * fall * 255))};
            }
        return Sprite::fromImage(std::move(img), kSize, {0.5f, 0.5f}, "particle-dot");
    }();
    return *dot;
}

}  // namespace

void ParticleSystem::Awake() {
    // Each system draws its own sequence so one effect does not shift another's.
    rng_.seed(uint32_t(creationSerial() * 2654435761u + 1));
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // A call while already emitting does not restart the cycle. Otherwise a new cycle begins and
    // surviving particles stay.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    nextBurst_ = 0;
    // Happens once per system, inside the Play call itself; a duration of 5 takes about 150 steps.
    // Both flags must already be set, or simulate would emit nothing.
    if (prewarm && looping && !prewarmed_) {
        prewarmed_ = true;
        constexpr float kStep = 1.0f / 30.0f;
        for (float t = 0; t < duration; t += kStep) simulate(kStep);
    }
}

void ParticleSystem::Stop() {
    // Live particles still finish, because simulate moves and ages them before it looks at these
    // flags.
    emitting_ = false;
    playing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::spawn() {
    // At the cap a birth is dropped, not postponed. Bursts, the rate and Emit all pass through
    // here.
    if (int(particles_.size()) >= maxParticles) return;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Particle p;
    Vec2 dir;
    switch (shape) {
        case EmitterShape::Point:
        case EmitterShape::Circle: {
            float a = unit(rng_) * 6.2831853f;
            dir = {std::cos(a), std::sin(a)};
            break;
        }
        case EmitterShape::Cone: {
            // 90 degrees is straight up, so a coneAngle of 25 gives directions from 65 to 115
            // degrees.
            float a = (90.0f + (unit(rng_) * 2 - 1) * coneAngle) * kDeg2Rad;
            dir = {std::cos(a), std::sin(a)};
            break;
        }
    }
    // The square root spreads births evenly over the area; without it they would crowd the centre.
    // A draw of 0.25 lands at half the radius.
    Vec2 offset = shape == EmitterShape::Point ? Vec2{} : dir * (shapeRadius * std::sqrt(unit(rng_)));
    Vec2 velocity = dir * startSpeed;
    if (simulationSpace == SimulationSpace::World) {
        const Transform& t = transform();
        Affine2D m = t.localToWorld();
        // The position takes the object's whole transform, but the velocity below is only rotated,
        // so scaling the object does not change particle speed.
        p.position = m.apply(offset);
        // Cones follow the object's rotation; circles emit all round anyway.
        float r = t.rotation() * kDeg2Rad, c = std::cos(r), s = std::sin(r);
        p.velocity = {velocity.x * c - velocity.y * s, velocity.x * s + velocity.y * c};
    } else {
        // Stays relative to the object; draw applies the current transform, so these particles
        // move along with it.
        p.position = offset;
        p.velocity = velocity;
    }
    // The lower bound keeps draw from dividing age by zero.
    p.lifetime = std::max(startLifetime, 0.01f);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Update() { simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= kGravity * gravityModifier * dt;
        // The floor stops a long step from reversing the motion: drag 40 over 0.05 s would give a
        // factor of -1.
        if (drag > 0) p.velocity *= std::max(0.0f, 1 - drag * dt);
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_ || !emitting_) return;
    float cycleEnd = cycleTime_ + dt;
    // Keep bursts in ascending time order, since the walk halts at the first one not yet due.
    // Entries later than duration do not fire.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= std::min(cycleEnd, duration)) {
        Emit(bursts[nextBurst_].count);
        ++nextBurst_;
    }
    // Carries the fraction between frames: a rate of 10 at 60 frames per second adds about 0.17,
    // so a particle appears roughly every sixth frame.
    emitDebt_ += emissionRate * dt;
    int n = int(emitDebt_);
    emitDebt_ -= float(n);
    Emit(n);
    cycleTime_ = cycleEnd;
    if (cycleTime_ >= duration) {
        if (looping) {
            // Keeps the overshoot so cycles do not drift: 5.02 with a duration of 5 continues at
            // 0.02.
            cycleTime_ = std::fmod(cycleTime_, std::max(duration, 0.001f));
            nextBurst_ = 0;
        } else {
            emitting_ = false;
        }
    }
    if (!emitting_ && !looping) playing_ = !particles_.empty();
}

void ParticleSystem::draw(const RenderContext& ctx) {
    if (particles_.empty()) return;
    const Sprite& s = sprite ? *sprite : defaultDot();
    Affine2D local = transform().localToWorld();
    bool worldSpace = simulationSpace == SimulationSpace::World;
    Vec2 unitSize = s.worldSize();
    // The longer side is fitted to the particle size: a 2 by 1 sprite at size 0.5 is scaled by
    // 0.25 to 0.5 by 0.25.
    float base = std::max(unitSize.x, unitSize.y);
    for (const Particle& p : particles_) {
        float t = math::clamp01(p.age / p.lifetime);
        float size = p.size * math::lerp(sizeOverLifetimeStart, sizeOverLifetimeEnd, t);
        Color c = p.color * Color::lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
        Vec2 pos = worldSpace ? p.position : local.apply(p.position);
        float scale = size / std::max(base, 1e-4f);
        SpriteDraw d;
        d.sprite = &s;
        d.localToWorld = Affine2D::trs(pos, 0, {scale, scale});
        d.color = c;
        if (blend == BlendMode::Alpha) {
            drawSprite(d, ctx.view);
        } else {
            // drawSprite blends normally; additive particles are drawn here directly.
            auto corners = spriteWorldCorners(s, d.localToWorld);
            std::array<Vec2, 4> px = {ctx.view.toPixels(corners[3]), ctx.view.toPixels(corners[2]),
                                      ctx.view.toPixels(corners[1]), ctx.view.toPixels(corners[0])};
            if (!ctx.view.visible(px)) continue;
            Renderer::get().drawQuad(
                s.texture(), px, {0, 0, 1, 1},
                Color(math::clamp01(c.r), math::clamp01(c.g), math::clamp01(c.b), math::clamp01(c.a)), blend);
        }
    }
}

}  // namespace engine
