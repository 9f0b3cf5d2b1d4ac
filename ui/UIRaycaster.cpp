/*
 * On the frame pointer button 0 goes down, casts the pointer through one graphic raycaster and
 * plays the shared click feedback for the first live hit that carries a Button or an EventTrigger
 * itself.
 */
#include "ui/UIRaycaster.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "ui/UIUtility.h"

void UIRaycaster::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    engine::GraphicRaycaster* raycaster = Raycaster.Get();
    if (!raycaster) return;
    const engine::Vector3 pointer = engine::Input::MousePosition();
    _pointerEventData = engine::PointerEventData();
    _pointerEventData.position = {pointer.x, pointer.y};
    _results.clear();
    raycaster->Raycast(_pointerEventData, _results);
    for (const engine::RaycastResult& hit : _results) {
        engine::GameObject* go = hit.gameObject.Get();
        if (!go) continue;
        if (go->GetComponent<engine::Button>() || go->GetComponent<engine::EventTrigger>()) {
            // No transform and no bump, so nothing is squashed; the return limits a press over
            // stacked buttons to one click.
            UIUtility::OnButtonClicked(nullptr, false);
            return;
        }
    }
}
