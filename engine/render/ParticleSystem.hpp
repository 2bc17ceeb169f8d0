#pragma once
// A simple data-driven particle emitter: continuous emission and timed
// bursts, lifetime, start speed, size and colour over life, gravity and drag,
// simulated in world or local space. Particles are drawn as its sprite (a soft
// dot when none), additive by default.

#include <memory>
#include <random>
#include <vector>

#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/WorldRenderer.hpp"

namespace engine {

enum class SimulationSpace { Local, World };
enum class EmitterShape { Point, Circle, Cone };

struct ParticleBurst {
    float time = 0;  ///< seconds after the start of each cycle
    int count = 10;
};

class ParticleSystem : public WorldRenderer {
public:
    bool playOnAwake = true;
    bool looping = true;
    /// Seconds per emission cycle.
    float duration = 5;
    /// Runs one full cycle on the first frame, so a looping effect starts filled.
    bool prewarm = false;
    /// Seconds each particle lives.
    float startLifetime = 2;
    /// World units per second.
    float startSpeed = 2;
    /// World units (diameter).
    float startSize = 0.3f;
    Color startColor = Color::white();
    /// Size multiplier at birth and at death, linear in between.
    float sizeOverLifetimeStart = 1;
    float sizeOverLifetimeEnd = 1;
    /// Colour multiplier at birth and at death, linear in between.
    Color colorOverLifetimeStart = Color::white();
    Color colorOverLifetimeEnd = Color(1, 1, 1, 0);
    /// Multiplier of gravity (9.81 units/s² downwards).
    float gravityModifier = 0;
    /// Fraction of speed lost per second.
    float drag = 0;
    /// Particles per second while playing.
    float emissionRate = 10;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 500;
    SimulationSpace simulationSpace = SimulationSpace::World;
    EmitterShape shape = EmitterShape::Circle;
    /// World units: birth positions lie inside this radius.
    float shapeRadius = 0;
    /// Degrees either side of the object's up direction (cone shape).
    float coneAngle = 25;
    bool useUnscaledTime = false;
    std::shared_ptr<Sprite> sprite;
    BlendMode blend = BlendMode::Additive;

    void Play();
    /// Stops emitting; live particles play out.
    void Stop();
    /// Removes every live particle.
    void Clear();
    /// Emits count particles now.
    void Emit(int count);
    /// Emitting, or still showing particles of a stopped non-looping cycle.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return int(particles_.size()); }

    /// Advances the simulation by dt seconds (the Update hook calls it with the frame's time).
    void simulate(float dt);

    void Awake() override;
    void Update() override;
    void draw(const RenderContext& ctx) override;

    struct Particle {
        Vec2 position;  ///< world, or local to the object in local space
        Vec2 velocity;
        float age = 0, lifetime = 1;
        float size = 1;
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    void spawn();
    bool playing_ = false;
    bool emitting_ = false;
    bool prewarmed_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    size_t nextBurst_ = 0;
    std::vector<Particle> particles_;
    std::mt19937 rng_{12345};
};

}  // namespace engine
