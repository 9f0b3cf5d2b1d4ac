#pragma once
// A one-line text entry. A click gives it the keyboard; typed text is added at the end (up
// to the character limit, and only what the content type allows), Backspace takes the last
// character, Return (or a press elsewhere) ends the edit, Escape ends it and puts the text
// back as it was. Ctrl+C and Ctrl+V copy the whole text and paste.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

enum class InputContentType { Standard, IntegerNumber, DecimalNumber, Password };

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
public:
    Ref<Text> TextComponent;
    // Shown while the text is empty.
    Ref<engine::Graphic> Placeholder;
    int CharacterLimit = 0;  // 0: none
    InputContentType ContentType = InputContentType::Standard;
    bool ReadOnly = false;
    UiEvent<const std::string&> OnValueChanged;
    UiEvent<const std::string&> OnEndEdit;

    const std::string& text() const { return _text; }
    // Sets the text (cut to what the field accepts) and tells the listeners of a change.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);

    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();
    // Typed text as the window delivers it (tests may call it directly).
    void AppendTyped(const std::string& utf8);
    void Backspace();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    std::string Accept(const std::string& current, const std::string& typed) const;
    void Refresh();
    void EndEdit(bool revert);

    std::string _text;
    std::string _before;  // the text when the edit began
    bool _focused = false;
};

}  // namespace engine
