/*
 * Runs each drag and scroll handler on this view first, then on the outer one with the same event
 * data.
 */
#include "ui/FixedScrollRect.h"

#include "engine/scene/GameObject.h"

void FixedScrollRect::Awake() {
    engine::ScrollRect::Awake();
    // Starts at the parent so the view cannot find itself, and stops at the nearest scroll view
    // above. A MainScroll that is already set is kept.
    for (engine::Transform* t = transform()->parent(); t && !MainScroll; t = t->parent())
        MainScroll = t->gameObject()->GetComponent<engine::ScrollRect>();
}

void FixedScrollRect::OnBeginDrag(engine::PointerEventData& e) {
    engine::ScrollRect::OnBeginDrag(e);
    if (engine::ScrollRect* outer = MainScroll.Get()) outer->OnBeginDrag(e);
}

void FixedScrollRect::OnDrag(engine::PointerEventData& e) {
    engine::ScrollRect::OnDrag(e);
    if (engine::ScrollRect* outer = MainScroll.Get()) outer->OnDrag(e);
}

void FixedScrollRect::OnEndDrag(engine::PointerEventData& e) {
    engine::ScrollRect::OnEndDrag(e);
    if (engine::ScrollRect* outer = MainScroll.Get()) outer->OnEndDrag(e);
}

void FixedScrollRect::OnScroll(engine::PointerEventData& e) {
    engine::ScrollRect::OnScroll(e);
    if (engine::ScrollRect* outer = MainScroll.Get()) outer->OnScroll(e);
}
