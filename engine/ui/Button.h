#pragma once
// A button: `OnClick` runs when a press on it is released over it, while it is usable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> OnClick;

    void OnPointerClick(PointerEventData& e) override;
    // What a click does, without a pointer (tests, the keyboard).
    void Press();
};

}  // namespace engine
