/*
 * Fades particle systems by tweening their particle limit between 0 and 1000. Both switches go
 * through SetEmission, which kills the running fades first. The events are raised when a fade
 * begins, not when it ends.
 */
#include "world/SmoothFXActivation.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

void SmoothFXActivation::Active() {
    if (ControlledByAnim) return;
    _isDisabling = false;
    SetEmission(0, 1000);
    OnActivated.Raise();
}

void SmoothFXActivation::Desactive(bool /*instant*/) {
    // Once a fade-out was asked for, further calls do nothing until Active clears the flag.
    if (ControlledByAnim || _isDisabling) return;
    _isDisabling = true;
    SetEmission(1000, 0);
    OnDeactivated.Raise();
}

void SmoothFXActivation::SetEmission(int start, int end, bool /*instant*/) {
    for (engine::Tween& t : _fades) t.Kill();
    _fades.clear();
    for (const engine::Ref<engine::ParticleSystem>& ref : Systems) {
        engine::ParticleSystem* ps = ref.Get();
        if (!ps) continue;
        // 500 only tells the two directions apart. The system must already play while its limit
        // rises.
        if (end > 500) ps->Play();
        // The callbacks look the system up again through this Ref, as it may be gone by then.
        engine::Ref<engine::ParticleSystem> system = ref;
        engine::Tween fade = engine::Tweens::Float(static_cast<float>(start), static_cast<float>(end), _switchDuration,
                                                   [system](float v) {
                                                       if (engine::ParticleSystem* p = system.Get())
                                                           p->MaxParticles = static_cast<int>(v);
                                                   })
                                 .SetLink(ps->gameObject());
        if (end < 500)
            fade.OnComplete([system] {
                if (engine::ParticleSystem* p = system.Get()) p->Stop();
            });
        _fades.push_back(fade);
    }
}
