/*
 * Scales a plant's visual root from its start size through a middle size to its end size, or sets
 * the end at once. Each step of Grow starts the next from its completion callback, and Grown
 * closes the chain by switching the grown objects.
 */
#include "world/Grower.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

void Grower::Start() {
    if (!ResetGlobalRotation) return;
    if (engine::Transform* root = VisualRoot.Get())
        root->SetRotation(engine::Quaternion::Euler(engine::Random::Range(-5.0f, 5.0f),
                                                    150 + engine::Random::Range(-20.0f, 20.0f), 0));
}

void Grower::Grow(bool instant) {
    engine::Transform* root = VisualRoot.Get();
    if (!root) return;
    // Until the delay is over the plant has no size, or its start size when FromZero is off.
    root->SetLocalScale(FromZero ? engine::Vector3::Zero() : StartScale);
    if (instant) {
        root->SetLocalScale(EndScale);
        IsGrowing = false;
        if (engine::GameObject* on = ActiveOnGrown.Get()) on->SetActive(true);
        if (engine::GameObject* off = DesactiveOnGrown.Get()) off->SetActive(false);
        return;
    }
    engine::Ref<Grower> self(this);
    // Each callback looks the grower up again through the weak handle, since a cell may destroy
    // its plant in mid-growth.
    engine::Tweens::DelayedCall(
        Delay,
        [self] {
            Grower* g = self.Get();
            engine::Transform* r = g ? g->VisualRoot.Get() : nullptr;
            if (!r) return;
            r->SetLocalScale(g->StartScale);
            g->IsGrowing = true;
            engine::TransformTweens::Scale(r, g->MiddleScale, g->StartPhaseTime)
                .SetEase(g->StartPhaseEase)
                .SetLink(g->gameObject())
                .OnComplete([self] {
                    Grower* g2 = self.Get();
                    engine::Transform* r2 = g2 ? g2->VisualRoot.Get() : nullptr;
                    if (!r2) return;
                    engine::TransformTweens::Scale(r2, g2->EndScale, g2->EndPhaseTime)
                        .SetEase(g2->EndPhaseEase)
                        .SetLink(g2->gameObject())
                        .OnComplete([self] {
                            if (Grower* g3 = self.Get()) g3->Grown();
                        });
                });
        },
        true)
        .SetLink(gameObject());
}

void Grower::Grown() {
    IsGrowing = false;
    if (engine::GameObject* on = ActiveOnGrown.Get()) {
        on->SetActive(true);
        // Growth can be chained: an object switched on here that has its own Grower starts growing
        // now, animated.
        if (Grower* next = on->GetComponent<Grower>()) next->Grow(false);
    }
    if (engine::GameObject* off = DesactiveOnGrown.Get()) off->SetActive(false);
}
