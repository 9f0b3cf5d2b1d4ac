/*
 * Emits, moves and draws particles as quads that face the camera. Play and Stop set the flags that
 * Simulate reads; each step first ages and moves the living particles, then emits from bursts and
 * the rate, so new ones start at age zero. Positions are kept in world or local space according to
 * SimulationSpace, and ToWorld converts them for bounds and drawing. Stepping is switched on by
 * playing or emitting and off once the system is stopped and empty.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"

namespace engine {

void to_json(Json& j, const ParticleBurst& b) { j = Json{{"Time", b.Time}, {"Count", b.Count}}; }
void from_json(const Json& j, ParticleBurst& b) {
    ParticleBurst out;
    JsonRead(j, "Time", out.Time);
    JsonRead(j, "Count", out.Count);
    b = out;
}

const Material& ParticleSystem::DefaultMaterial() const {
    // Built on the first call and shared by all particle systems.
    static const Material m = [] {
        Material mat("Default-Particle", ShaderKind::Unlit);
        mat.Transparent = true;
        return mat;
    }();
    return m;
}

void ParticleSystem::Awake() {
    if (PlayOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    // A system already playing keeps its place in the cycle.
    if (!_playing) {
        // Just before the cycle's start, so bursts at time 0 fire on the first step.
        _time = -1e-6f;
        _pending = 0.0f;
    }
    _playing = true;
    _emitting = true;
    SetStepping(true);
    // Children are called with false, as this one list already covers them and each would
    // otherwise pass the call on again.
    if (withChildren && gameObject())
        for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
            if (p != this) p->Play(false);
}

// Without clear, living particles go on moving and ageing until their lifetime ends.
void ParticleSystem::Stop(bool withChildren, bool clear) {
    _playing = false;
    _emitting = false;
    if (clear) _particles.clear();
    if (withChildren && gameObject())
        for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
            if (p != this) p->Stop(false, clear);
}

void ParticleSystem::Clear(bool withChildren) {
    _particles.clear();
    if (withChildren && gameObject())
        for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
            if (p != this) p->Clear(false);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit new particles are dropped and no old one makes room. A negative limit counts as
    // 0.
    if (static_cast<int>(_particles.size()) >= std::max(0, MaxParticles)) return;
    Vector2 disc = _random.InsideUnitCircle();
    // One disc point sets both start and direction, so particles from the rim lean out most: at 45
    // degrees the point (1,0) gives the direction (1,0,1) before normalizing. The clamp keeps the
    // tangent finite.
    float spread = std::tan(std::clamp(ShapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
    Vector3 localPos = Vector3(disc.x * ShapeRadius, disc.y * ShapeRadius, 0.0f) + ShapeOffset;
    Vector3 localDir = Vector3(disc.x * spread, disc.y * spread, 1.0f).Normalized();
    Particle p;
    p.Lifetime = std::max(1e-3f, StartLifetime);
    p.Size = StartSize;
    p.Col = StartColor;
    Transform* t = transform();
    // World particles stay behind when the object moves; local ones follow it, being transformed
    // only when read.
    if (SimulationSpace == ParticleSimulationSpace::World && t) {
        p.Position = t->TransformPoint(localPos);
        p.Velocity = t->TransformDirection(localDir) * StartSpeed;
    } else {
        p.Position = localPos;
        p.Velocity = localDir * StartSpeed;
    }
    _particles.push_back(p);
    SetStepping(true);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    // Age and move what is out.
    Vector3 gravity = Vector3(0.0f, -9.81f, 0.0f) * GravityModifier;
    // Local velocities need gravity in local axes, so that it still pulls down in the world when
    // the object is turned.
    if (SimulationSpace == ParticleSimulationSpace::Local && transform())
        gravity = transform()->InverseTransformDirection(gravity);
    for (auto& p : _particles) {
        p.Velocity += gravity * dt;
        p.Position += p.Velocity * dt;
        p.Age += dt;
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.Age >= p.Lifetime; }),
                     _particles.end());
    if (!_emitting) {
        if (_playing && _particles.empty() && !Looping) _playing = false;
        // Nothing out and nothing to come: stepped again when it plays or emits.
        if (!_playing && _particles.empty()) SetStepping(false);
        return;
    }
    // The floor keeps the loop below finite, since each wrap must take something off the remaining
    // time.
    float duration = std::max(1e-3f, Duration);
    float from = _time, to = _time + dt;
    // Bursts and rate over the step, wrapping into new cycles while looping.
    while (true) {
        // With duration 1, looping, a clock at 0.9 and dt 0.3, the first pass covers 0.9 to 1 and
        // the second runs up to 0.2, where the clock stays. A rate of 10 adds about 1, then 2.
        // Bursts exclude the start of a pass and include its end, so none fires twice at a
        // boundary between steps.
        float end = std::min(to, duration);
        for (const auto& b : Bursts)
            if (b.Time > from && b.Time <= end) Emit(b.Count);
        // The tiny lead before zero exists for the burst test only and must not count towards the
        // rate.
        if (from < 0.0f) from = 0.0f;
        _pending += std::max(0.0f, EmissionRate) * (end - from);
        // The fraction carries over: 0.16 per step emits one particle on the seventh step and
        // keeps about 0.12.
        while (_pending >= 1.0f) {
            EmitOne();
            _pending -= 1.0f;
        }
        if (to < duration) {
            _time = to;
            break;
        }
        // Only emission ends here; _playing stays set until the last particle is gone.
        if (!Looping) {
            _time = duration;
            _emitting = false;
            break;
        }
        to -= duration;
        from = -1e-6f;
        if (to <= 0.0f) {
            _time = 0.0f;
            break;
        }
    }
}

Vector3 ParticleSystem::ToWorld(const Vector3& p) const {
    if (SimulationSpace == ParticleSimulationSpace::World || !transform()) return p;
    return transform()->TransformPoint(p);
}

Bounds ParticleSystem::WorldBounds() const {
    if (_particles.empty()) return Bounds(transform() ? transform()->Position() : Vector3::Zero(), Vector3::Zero());
    // Seeded with the first particle, so the box does not take in the world origin.
    Bounds b(ToWorld(_particles[0].Position), Vector3::Zero());
    float size = 0.0f;
    for (const auto& p : _particles) {
        b.Encapsulate(ToWorld(p.Position));
        size = std::max(size, p.Size);
    }
    // Extents are half sizes: a largest Size of 2 adds 1 on each side.
    b.extents += Vector3(size, size, size) * 0.5f;
    return b;
}

void ParticleSystem::Draw(RenderContext& ctx) {
    if (_particles.empty()) return;
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    v.reserve(_particles.size() * 4);
    idx.reserve(_particles.size() * 6);
    Vector3 n = -ctx.CameraForward;
    for (const auto& p : _particles) {
        Vector3 c = ToWorld(p.Position);
        Vector3 r = ctx.CameraRight * (p.Size * 0.5f), u = ctx.CameraUp * (p.Size * 0.5f);
        Color32 col(p.Col);
        auto base = static_cast<std::uint32_t>(v.size());
        v.push_back({c - r - u, n, col, {0, 1}});
        v.push_back({c + r - u, n, col, {1, 1}});
        v.push_back({c + r + u, n, col, {1, 0}});
        v.push_back({c - r + u, n, col, {0, 0}});
        // Both triangles run clockwise as the camera sees them, from the lower left corner.
        idx.insert(idx.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
    }
    DrawState s = MakeState();
    s.CullBack = false;
    s.Fog = false;
    // The vertices are in world space already, hence the identity matrix.
    ctx.Device.DrawVertices(v, idx, Matrix4x4::Identity(), s);
}

}  // namespace engine
