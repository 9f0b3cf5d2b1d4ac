#pragma once
// One of the cow's udders: it swings like a pendulum when bumped and carries the squeeze in
// its material's "_ExtrusionZ".
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class Udder : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> XRot;
    engine::Ref<engine::Transform> YRot;
    engine::Ref<engine::MeshRenderer> UdderVisual;
    float BounceSpeed = 5;

    void Bounce(float intensity);
    void Stop();
    void DesynchPendulum();
    // The pendulum's pose (each physics step).
    void Swing();
    bool IsSwinging() const { return _swinging; }
    float Intensity() const { return _intensity; }
    float Extrusion() const;
    void SetExtrusion(float value);

protected:
    void FixedUpdate() override { Swing(); }
    void Update() override;

private:
    float _intensity = 0;
    float _bounceTime = 0;
    float _phase = 0;
    bool _swinging = false;
};
