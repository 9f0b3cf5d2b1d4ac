#pragma once
// A scroll view inside another: its drags and scrolls also reach the outer view, so a drag on
// an inner list scrolls the page too.
#include "engine/ui/ScrollRect.h"

class FixedScrollRect : public engine::ScrollRect {
public:
    engine::Ref<engine::ScrollRect> MainScroll;

    void Awake() override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnScroll(engine::PointerEventData& e) override;
};
