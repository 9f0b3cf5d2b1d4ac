#pragma once
// A particle effect that fades in and out instead of popping: its systems' particle budget
// runs up or down over a short switch, and a faded-out system stops emitting.
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "core/SubscriberEvent.h"

class SmoothFXActivation : public engine::Behaviour {
public:
    using SmoothFXEvent = SubscriberEvent<>;

    std::vector<engine::Ref<engine::ParticleSystem>> Systems;
    // Animation drives the effect; Active and Desactive leave it alone.
    bool ControlledByAnim = false;
    float _switchDuration = 0.4f;
    // A fade-out was asked for and no Active followed yet.
    bool _isDisabling = false;
    SmoothFXEvent OnActivated;
    SmoothFXEvent OnDeactivated;

    void Active();
    // `instant` is accepted for the callers' sake; the switch always fades.
    void Desactive(bool instant = false);
    void SetEmission(int start, int end, bool instant = false);

private:
    // One running fade per system: a new switch replaces the old one, so a late fade-out
    // cannot stop a system that was switched back on.
    std::vector<engine::Tween> _fades;
};
