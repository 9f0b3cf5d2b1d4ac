#pragma once
// The walking base of the farmer and the workers: a two-dimensional stick turned into motion of
// a rigid body on the parcel grid every physics step, at a constant ground speed slowed while
// working and doubled on the bike, kept off blocked parcel sides, sliding along obstacles and
// backing off when the destination overlaps something. The actor moves in its own frame,
// which never turns; only the visual turns toward the way it goes. Subclasses give the stick.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"

class EntityController : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> Rigidbody;
    // The turning visual (the parent of the worn skin); its position is where the actor stands.
    engine::Ref<engine::Transform> VisualRoot;
    // Wheels spun while riding.
    std::vector<engine::Ref<engine::Transform>> BikeWheels;
    // Units per second on foot.
    float BaseSpeed = 15;
    float BikeSpeedMultiplier = 2;
    // Gain from the smoothed turn rate to the lean.
    float BikeRotation = 10;
    float BikeWheelSpeed = 10;
    // The worn skin's animator and body, set when a skin is put on.
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::Renderer> Renderer;
    // Degrees per second the visual may turn.
    float MaxAngularSpeed = 360;
    // Smoothed yaw change; drives the bike lean.
    float smoothRot = 0;

    bool IsMoving() const { return _isMoving; }
    const engine::Vector2& JoystickOutput() const { return _joystickOutput; }
    bool IsOnbike() const { return _onBike; }

    // The animator's playback speed while running.
    virtual float GetRunningSpeed() const = 0;
    // The stick for this frame.
    virtual engine::Vector2 UpdateJoystick() = 0;

    // One physics step of walking: the stick in force moves the body (and animates it).
    void HandleMovement();

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override { HandleMovement(); }

    // Where a step from P toward T ends: kept on open parcels, slid along what blocks and
    // pulled back while the end overlaps something; P itself when no end is free.
    engine::Vector3 Destination(const engine::Vector3& P, engine::Vector3 T) const;
    void Animate(float walk, float dt);
    void Face(const engine::Vector2& stick);
    void Lean(float walk, float dt);

    bool _canMove = true;
    bool _isMoving = false;
    engine::Vector2 _joystickOutput;
    // 1, or 0.4 while the tool works a crop cell; written each physics step by the subclass.
    float _speedMultiplier = 1;
    engine::LayerMask _collisionLayerMask = engine::LayerMask::Nothing();
    float _lastAngle = 0;
    bool _onBike = false;
    // Riding remembered across travel and mini-games.
    bool _wasOnBike = false;
};
