#pragma once
// A simple particle effect: particles leave a cone along the object's forward axis at a rate
// and in bursts, fly with their start speed under scaled gravity, and die after their
// lifetime. Drawn as camera-facing quads, unlit and blended. It has its own random sequence,
// so effects never shift the game's random numbers.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/RandomGenerator.h"
#include "engine/render/Renderer.h"

namespace engine {

struct ParticleBurst {
    float Time = 0.0f;  // seconds into each cycle
    int Count = 10;
    bool operator==(const ParticleBurst&) const = default;
};
void to_json(Json& j, const ParticleBurst& b);
void from_json(const Json& j, ParticleBurst& b);

enum class ParticleSimulationSpace { Local, World };

class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vector3 Position;  // in the simulation space
        Vector3 Velocity;
        float Age = 0.0f;
        float Lifetime = 1.0f;
        float Size = 1.0f;
        engine::Color Col;
    };

    float Duration = 5.0f;  // one cycle of emission
    bool Looping = true;
    bool PlayOnAwake = true;
    float StartLifetime = 5.0f;
    float StartSpeed = 5.0f;
    float StartSize = 1.0f;
    engine::Color StartColor = engine::Color::White();
    float GravityModifier = 0.0f;  // times 9.81 units/s² downward
    int MaxParticles = 1000;
    float EmissionRate = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> Bursts;
    float ShapeAngle = 25.0f;  // degrees off the forward axis at the cone's rim
    float ShapeRadius = 1.0f;  // radius of the emitting disc
    Vector3 ShapeOffset;       // the disc's centre in the object's own axes
    ParticleSimulationSpace SimulationSpace = ParticleSimulationSpace::Local;

    // Play and Stop reach the particle systems below this object too.
    void Play(bool withChildren = true);
    // Stops emitting; particles already out live on unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    // Emits count particles at once, playing or not (up to MaxParticles).
    void Emit(int count);
    void Clear(bool withChildren = true);
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    // Playing, or particles still out.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds into the current cycle.
    float CycleTime() const { return _time < 0.0f ? 0.0f : _time; }
    const std::vector<Particle>& Particles() const { return _particles; }
    void SetRandomSeed(int seed) { _random.InitState(seed); }

    Bounds WorldBounds() const override;
    bool HasGeometry() const override { return !_particles.empty(); }
    void Draw(RenderContext& ctx) override;
    void Simulate(float dt) override;

    void Awake() override;

protected:
    const Material& DefaultMaterial() const override;

private:
    void EmitOne();
    Vector3 ToWorld(const Vector3& p) const;
    std::vector<Particle> _particles;
    RandomGenerator _random{12345};
    float _time = 0.0f;
    float _pending = 0.0f;  // fraction of a particle owed to the rate
    bool _playing = false;
    bool _emitting = false;
};

}  // namespace engine
