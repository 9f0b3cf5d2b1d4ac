/*
 * Destroys its own object at start unless the channel check passes, and otherwise connects the
 * button beside it to the pay manager's more-games call, which is skipped when there is no
 * manager.
 */
#include "monetisation/MoreGameBtn.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "monetisation/Vorn/PayManager.h"
#include "monetisation/VornAdsManager.h"

void MoreGameBtn::Start() {
    if (!VornAdsManager::IsOppoChannel()) {
        engine::Object::Destroy(gameObject());
        return;
    }
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->OnClick.AddListener([self = engine::Ref<MoreGameBtn>(this)] {
            if (MoreGameBtn* b = self.Get()) b->OpebMoreGame();
        });
}

void MoreGameBtn::OpebMoreGame() {
    if (Vorn::PayManager* pay = Vorn::PayManager::Instance()) pay->OpenMoreGame();
}
