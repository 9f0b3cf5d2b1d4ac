/*
 * Tints the wheat through a property block while the base class does the growing: at once when
 * instant, otherwise by a tween as long as both growth phases together.
 */
#include "world/WheatGrower.h"

#include "engine/tween/Tweens.h"

void WheatGrower::SetColors(const engine::Color& color, const engine::Color& emissive) {
    engine::MeshRenderer* renderer = Renderer.Get();
    if (!renderer) return;
    _block.SetColor("_Color", color);
    _block.SetColor("_EmissionColor", emissive);
    renderer->SetPropertyBlock(_block);
}

void WheatGrower::Grow(bool instant) {
    Grower::Grow(instant);
    if (instant) {
        SetColors(GrownColor, GrownColorEmissive);
        return;
    }
    // Set before the tween, which waits for Delay, so the wheat does not show an earlier tint
    // meanwhile.
    SetColors(BaseColor, BaseColorEmissive);
    engine::Ref<WheatGrower> self(this);
    engine::Tweens::Float(0, 1, StartPhaseTime + EndPhaseTime,
                          [self](float v) {
                              // The wheat may be destroyed before the tween ends.
                              WheatGrower* w = self.Get();
                              if (!w) return;
                              w->SetColors(engine::Color::Lerp(w->BaseColor, w->GrownColor, v),
                                           engine::Color::Lerp(w->BaseColorEmissive, w->GrownColorEmissive, v));
                          })
        .SetDelay(Delay)
        .SetEase(engine::Ease::OutQuad)
        .SetLink(gameObject());
}
