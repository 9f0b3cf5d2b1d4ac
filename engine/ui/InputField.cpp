/*
 * Edits a single line of text at its end and keeps the label, caret and placeholder in step with
 * it. Update reads typed text and keys while the field is focused, and typed or assigned text
 * passes through Accept before it is stored. Focus starts in OnSelect, which remembers the text,
 * and finishes in EndEdit, which can restore it. Activation and deactivation go through the event
 * system's selection where there is one, so selection and focus move together.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Counts the bytes that begin a character, skipping continuation bytes of the form 10xxxxxx. A
// two-byte "é" counts as one.
size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
// Splits UTF-8 into its characters.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t j = i + 1;
        while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}
}  // namespace

// Filters typed one character at a time and appends what passes to current, which is itself not
// checked again. For decimals, "1.5" plus ".2" gives "1.52": the second point is skipped and the
// digit kept.
std::string InputField::Accept(const std::string& current, const std::string& typed) const {
    std::string out = current;
    size_t length = Utf8Length(out);
    for (const std::string& ch : Characters(typed)) {
        if (CharacterLimit > 0 && static_cast<int>(length) >= CharacterLimit) break;
        // Characters of several bytes become 0 here, so they fail the number tests but still pass
        // in the other content types.
        char c = ch.size() == 1 ? ch[0] : 0;
        if (ch == "\n" || ch == "\r") continue;
        if (ContentType == InputContentType::IntegerNumber) {
            // A minus sign is accepted only as the first character.
            bool sign = c == '-' && out.empty();
            if (!sign && !(c >= '0' && c <= '9')) continue;
        } else if (ContentType == InputContentType::DecimalNumber) {
            bool sign = c == '-' && out.empty();
            bool point = c == '.' && out.find('.') == std::string::npos;
            if (!sign && !point && !(c >= '0' && c <= '9')) continue;
        }
        out += ch;
        ++length;
    }
    return out;
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    // Filtering starts from an empty text, so the limit and a leading minus are judged for the
    // whole new value.
    _text = Accept({}, text);
    Refresh();
}

void InputField::SetText(const std::string& text) {
    std::string old = _text;
    SetTextWithoutNotify(text);
    // Compares after filtering, so a value that is cut back to the present text raises no event.
    if (_text != old) OnValueChanged.Invoke(_text);
}

void InputField::AppendTyped(const std::string& utf8) {
    if (!_focused || ReadOnly || utf8.empty()) return;
    std::string next = Accept(_text, utf8);
    if (next == _text) return;
    _text = std::move(next);
    Refresh();
    OnValueChanged.Invoke(_text);
}

void InputField::Backspace() {
    if (!_focused || ReadOnly || _text.empty()) return;
    // Walks back over continuation bytes to the start of the last character, so erasing never
    // leaves half of one.
    size_t i = _text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(_text[i]) & 0xC0) == 0x80) --i;
    _text.erase(i);
    Refresh();
    OnValueChanged.Invoke(_text);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    // If the object is already selected, or there is no event system, the edit is started
    // directly.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != gameObject())
        es->SetSelectedGameObject(gameObject());
    else
        OnSelect();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
        es->SetSelectedGameObject(nullptr);
    else
        EndEdit(false);
}

void InputField::OnSelect() {
    if (_focused || !IsInteractable()) return;
    _focused = true;
    // Must be taken before any typing, since Escape restores this copy.
    _before = _text;
    Clipboard::StartTextInput();
    Refresh();
}

void InputField::OnDeselect() { EndEdit(false); }

void InputField::EndEdit(bool revert) {
    if (!_focused) return;
    // Cleared before the events, so a nested or repeated call returns at once and OnEndEdit fires
    // once per edit.
    _focused = false;
    Clipboard::StopTextInput();
    if (revert && _text != _before) {
        _text = _before;
        OnValueChanged.Invoke(_text);
    }
    Refresh();
    OnEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
    if (!_focused) return;
    // Typed text is taken before the keys, so characters arriving in the same frame as Return are
    // part of the text that OnEndEdit reports.
    if (EventSystem* es = EventSystem::current()) AppendTyped(es->FrameTextInput());
    bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    if (ctrl && Input::GetKeyDown(KeyCode::V)) AppendTyped(Clipboard::GetText());
    if (ctrl && Input::GetKeyDown(KeyCode::C)) Clipboard::SetText(_text);
    if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) DeactivateInputField();
    if (Input::GetKeyDown(KeyCode::Escape)) {
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject()) {
            // The revert comes before the selection is cleared; otherwise a deselect would end the
            // edit first and keep the changed text.
            EndEdit(true);
            es->SetSelectedGameObject(nullptr);
        } else {
            EndEdit(true);
        }
    }
}

void InputField::Refresh() {
    if (Text* t = TextComponent.Get()) {
        // Typed text is shown as typed, tags and all.
        t->RichText = false;
        std::string shown = _text;
        if (ContentType == InputContentType::Password) shown = std::string(Utf8Length(_text), '*');
        // The caret blinks at the end while editing.
        if (_focused && static_cast<int>(Time::UnscaledTime() * 2.0f) % 2 == 0) shown += "|";
        t->SetText(shown);
    }
    if (engine::Graphic* p = Placeholder.Get()) p->SetEnabled(_text.empty() && !_focused);
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    // Runs again without any text change because the caret depends on the time.
    Refresh();
}

void InputField::OnDisable() {
    EndEdit(false);
    Selectable::OnDisable();
}

}  // namespace engine
