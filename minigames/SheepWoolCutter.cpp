/*
 * Turns a held pointer into shorn wool, with particles, haptics, clipper sound and camera movement
 * to match. Init must run first, as it finds the Paintable, starts the sound and aims the camera;
 * MiniGameSheep calls it as the game starts. Update then casts a ray from the pointer, paints
 * where it hits and publishes the painted share in Progress, which MiniGameSheep reads to decide
 * when the game is won.
 */
#include "minigames/SheepWoolCutter.h"

#include <algorithm>
#include <cmath>

#include "actors/CameraRig.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "world/WorldLayers.h"

void SheepWoolCutter::Init() {
    _paintable = engine::Ref<::Paintable>(gameObject()->GetComponent<::Paintable>());
    if (::Paintable* p = _paintable.Get()) p->Init();
    Progress = 0;
    if (FarmSoundManager* sound = FarmSoundManager::Instance())
        _clipperSound = engine::Ref<engine::AudioSource>(sound->Play("SheepClipper", false, 0, 1));
    if (CameraRig* rig = CameraRig::Instance()) {
        engine::Transform* target = transform();
        // Climbs up to three parents and stops early at the top of the hierarchy, so the target
        // never becomes null on the way.
        for (int i = 0; i < 3 && target && target->parent(); ++i) target = target->parent();
        rig->Target = engine::Ref<engine::Transform>(target);
        rig->SetDistance(2.5f, 1.5f, engine::Ease::InOutQuad, true);
        rig->SetHeight(0.64f, 1.5f, engine::Ease::InOutQuad, true);
        rig->SetFreeze(true);
    }
    _canShaveSound = false;
    _cameraMove = 0;
    engine::Ref<SheepWoolCutter> self(this);
    // Ramps _cameraMove from 0 to 1 over two seconds, so the camera's turn begins gently. The
    // clipper stays silent until the ramp completes.
    engine::Tweens::Float(0, 1, 2,
                          [self](float v) {
                              if (SheepWoolCutter* c = self.Get()) c->_cameraMove = v;
                          })
        .SetLink(gameObject())
        .OnComplete([self] {
            if (SheepWoolCutter* c = self.Get()) c->_canShaveSound = true;
        });
    // Ends an earlier chain of idle moves, so that a second Init does not leave two running.
    _sheepMoveTween.Kill();
    _sheepMoveTween = engine::Tweens::DelayedCall(engine::Random::Range(2.0f, 3.0f), [self] {
                          if (SheepWoolCutter* c = self.Get()) c->SheepMove();
                      }).SetLink(gameObject());
}

void SheepWoolCutter::SheepMove() {
    // Returns without booking another move, so the chain stops once the object is inactive and
    // starts again only through Init.
    if (!gameObject()->activeInHierarchy()) return;
    if (engine::Animator* a = SheepAnimator.Get()) a->Play(engine::Random::Value() > 0.5f ? "Idle B" : "Idle C");
    engine::Ref<SheepWoolCutter> self(this);
    _sheepMoveTween = engine::Tweens::DelayedCall(engine::Random::Range(3.0f, 10.0f), [self] {
                          if (SheepWoolCutter* c = self.Get()) c->SheepMove();
                      }).SetLink(gameObject());
}

void SheepWoolCutter::Update() {
    const float dt = engine::Time::DeltaTime();
    const float now = engine::Time::Now();
    CameraRig* rig = CameraRig::Instance();
    if (engine::Input::GetMouseButton(0)) {
        engine::Camera* camera = rig ? rig->Camera.Get() : nullptr;
        engine::RaycastHit hit;
        const bool touched = camera && engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::MousePosition()), hit, 100,
                                                                engine::LayerMask::Of(WorldLayers::MiniGame));
        if (touched) {
            // Limits painting to about 30 touches a second, so a faster frame rate does not shear
            // faster. On the frames between, the particles keep their last rate.
            if (now - _lastPaint > 0.033f) {
                _lastPaint = now;
                if (::Paintable* p = _paintable.Get()) {
                    // A vertex at the very centre gains 0.15 a touch and counts as shorn at 0.5,
                    // so it takes four touches, reaching 0.6.
                    const float r = p->Paint(hit.point, 0.0055f, engine::Color::White(), 0.15f);
                    SpawnWoolFXs(r, &hit);
                    Progress = p->Completion();
                    // Past 0.8 each touch also adds a little everywhere, which finishes scattered
                    // leftovers. Progress was read just before, so the gain shows at the next
                    // touch.
                    if (Progress > 0.8f) p->Fill(engine::Color::White(), 0.01f);
                }
            }
        } else {
            SpawnWoolFXs(0);
        }
        // Fades in within a sixth of a second and out within an eighth; the clamp below removes
        // any overshoot.
        if (_canShaveSound && _clipperVolume < 1) _clipperVolume += 6 * dt;
    } else {
        SpawnWoolFXs(0);
        if (_clipperVolume > 0) _clipperVolume -= 8 * dt;
    }
    if (rig) {
        rig->MoveYRotation(-20 * _cameraMove, 0, true);
        // The sine is mapped to 0..1, so the pitch asked for swings between 15 and 45 degrees, one
        // full swing taking about 12.6 seconds.
        rig->MoveXRotation(15 + 30 * (std::sin(0.5f * now) + 1) / 2, 90, false);
    }
    _clipperVolume = engine::Mathf::Clamp01(_clipperVolume);
    if (engine::AudioSource* clipper = _clipperSound.Get()) clipper->volume = _clipperVolume;
}

void SheepWoolCutter::SpawnWoolFXs(float ratio, const engine::RaycastHit* hit) {
    // The ratio is the red just added, so with a threshold above zero, rubbing bare skin gives no
    // wool and no haptics.
    if (ratio < FXThreshold || !hit) {
        SetParticleEmissionValue(0);
        return;
    }
    // Only the first system is moved to the touched point and turned along the surface normal; all
    // of them get the new rate.
    if (!Systems.empty())
        if (engine::ParticleSystem* first = Systems[0].Get()) {
            first->transform()->SetPosition(hit->point);
            first->transform()->SetRotation(engine::Quaternion::LookRotation(hit->normal, transform()->Up()));
        }
    SetParticleEmissionValue(ratio);
    const float now = engine::Time::Now();
    if (now - _lastHaptic > 0.1f) {
        _lastHaptic = now;
        GameController::TriggerHaptics(HapticKind::SelectionChange);
    }
}

void SheepWoolCutter::SetParticleEmissionValue(float ratio) {
    // The ratio is summed over vertices and can exceed 1, so maxRates acts as a rate per unit of
    // red, not a ceiling: 50 with a ratio of 0.2 emits 10. A system without a matching entry emits
    // nothing.
    for (size_t i = 0; i < Systems.size(); ++i)
        if (engine::ParticleSystem* s = Systems[i].Get()) s->EmissionRate = (i < maxRates.size() ? maxRates[i] : 0) * ratio;
}

void SheepWoolCutter::StopAudio() {
    // Cleared along with the source's own volume, because Update copies this value to the source
    // each time it runs.
    _clipperVolume = 0;
    if (engine::AudioSource* clipper = _clipperSound.Get()) {
        clipper->volume = 0;
        clipper->Stop();
    }
}
