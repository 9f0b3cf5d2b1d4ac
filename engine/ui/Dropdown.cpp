/*
 * Keeps a chosen index into a list of options, shows that option in the caption, and builds the
 * open list as temporary objects under the root canvas. Show creates a full-size blocker, then the
 * list with a button for each option; their clicks come back through Hide and SetValue. The list
 * is built from Options as they stand when it opens, so later changes to them appear at the next
 * opening.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void Dropdown::SetValueWithoutNotify(int v) {
    // With three options, 7 becomes 2 and -1 becomes 0. An empty list is handled apart because the
    // upper bound would be -1, below the lower one, which std::clamp does not allow.
    _value = Options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(Options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::SetValue(int v) {
    // Compared after clamping, so asking for 9 when the last option is already chosen notifies
    // nobody.
    int old = _value;
    SetValueWithoutNotify(v);
    if (_value != old) OnValueChanged.Invoke(_value);
}

void Dropdown::RefreshShownValue() {
    // Options is public and may shrink under _value, so the index is checked again here; out of
    // range gives an empty caption and hides the picture.
    const OptionData* o = (_value >= 0 && _value < static_cast<int>(Options.size())) ? &Options[_value] : nullptr;
    if (Text* t = CaptionText.Get()) t->SetText(o ? o->text : std::string());
    if (Image* i = CaptionImage.Get()) {
        i->Sprite = o ? o->image : nullptr;
        i->SetEnabled(i->Sprite != nullptr);
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) Options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    Options.clear();
    _value = 0;
    RefreshShownValue();
}

std::vector<std::string> Dropdown::OptionTexts() const {
    std::vector<std::string> out;
    for (const auto& o : Options) out.push_back(o.text);
    return out;
}

// _value is kept, unlike in ClearOptions, so an earlier choice survives when its index still
// exists. The new options have no pictures.
void Dropdown::SetOptionTexts(const std::vector<std::string>& texts) {
    Options.clear();
    AddOptions(texts);
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled()) return;
    Canvas* canvas = Canvas::Of(gameObject());
    if (!canvas) return;
    Canvas* root = canvas->rootCanvas();
    Transform* rootT = root->transform();
    RectTransform* own = rectTransform();

    // Behind the list, over everything else: a click on it closes the list.
    RectTransform* blocker = RectTransform::Create("Blocker", rootT);
    blocker->SetAnchorMin({0, 0});
    blocker->SetAnchorMax({1, 1});
    blocker->SetSizeDelta({0, 0});
    auto* shade = blocker->gameObject()->AddComponent<Image>();
    shade->Color = engine::Color::Clear();
    auto* close = blocker->gameObject()->AddComponent<Button>();
    close->Transition = SelectableTransition::None;
    // The listeners hold a Ref, not `this`, and look the dropdown up at the click, since it may be
    // gone by then.
    Ref<Dropdown> self(this);
    close->OnClick.AddListener([self] {
        if (Dropdown* d = self.Get()) d->Hide();
    });
    _blocker = Ref<GameObject>(blocker->gameObject());

    Vector3 corners[4];
    own->GetWorldCorners(corners);
    Vector3 bottomLeft = rootT->InverseTransformPoint(corners[0]);
    Vector3 topLeft = rootT->InverseTransformPoint(corners[1]);
    float width = own->GetRect().width;
    float height = ItemHeight * static_cast<float>(Options.size());
    engine::Rect rootRect = root->rectTransform()->GetRect();

    RectTransform* list = RectTransform::Create("Dropdown List", rootT);
    list->SetPivot({0, 1});
    list->SetSizeDelta({width, height});
    // Five options of 40 need 200: with the bottom edge at -100 and the root's lower edge at -300
    // they just fit below. At -101 the list flips, its pivot moving to the bottom so that it grows
    // upward from the dropdown's top.
    if (bottomLeft.y - height >= rootRect.YMin()) {
        list->SetAnchoredPosition({bottomLeft.x, bottomLeft.y});
    } else {
        list->SetPivot({0, 0});
        list->SetAnchoredPosition({topLeft.x, topLeft.y});
    }
    list->gameObject()->AddComponent<Image>()->Color = ListColor;
    _list = Ref<GameObject>(list->gameObject());

    const Text* caption = CaptionText.Get();
    for (size_t i = 0; i < Options.size(); ++i) {
        RectTransform* item = RectTransform::Create("Item " + std::to_string(i) + ": " + Options[i].text, list->transform());
        item->SetAnchorMin({0, 1});
        item->SetAnchorMax({1, 1});
        item->SetPivot({0.5f, 1.0f});
        item->SetSizeDelta({0, ItemHeight});
        item->SetAnchoredPosition({0, -ItemHeight * static_cast<float>(i)});
        auto* bg = item->gameObject()->AddComponent<Image>();
        bg->Color = static_cast<int>(i) == _value ? engine::Color(0.8f, 0.85f, 1.0f, 1.0f) : ListColor;
        auto* b = item->gameObject()->AddComponent<Button>();
        int index = static_cast<int>(i);
        b->OnClick.AddListener([self, index] {
            if (Dropdown* d = self.Get()) {
                // Closed first, so OnValueChanged listeners find the dropdown already collapsed.
                d->Hide();
                d->SetValue(index);
            }
        });
        RectTransform* label = RectTransform::Create("Text", item->transform());
        label->SetAnchorMin({0, 0});
        label->SetAnchorMax({1, 1});
        label->SetSizeDelta({-20, 0});
        auto* t = label->gameObject()->AddComponent<Text>();
        t->SetText(Options[i].text);
        t->Color = ItemTextColor;
        t->Alignment = TextAnchor::MiddleLeft;
        t->RaycastTarget = false;
        if (caption) {
            t->FontSize = caption->FontSize;
            t->Font = caption->Font;
        }
    }
}

void Dropdown::Hide() {
    if (GameObject* l = _list.Get()) Object::Destroy(l);
    if (GameObject* b = _blocker.Get()) Object::Destroy(b);
    // Cleared at once so that IsExpanded turns false right away; a second Hide then finds nothing
    // to destroy.
    _list.Reset();
    _blocker.Reset();
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

}  // namespace engine
