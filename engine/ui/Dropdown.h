#pragma once
// A drop-down list: it shows the chosen option's text (and picture); a click opens the list
// of options below it (above when there is no room), a click on an option chooses it, a
// click anywhere else closes the list.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Image;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<engine::Sprite> image;
    };
    std::vector<OptionData> Options;
    Ref<Text> CaptionText;
    Ref<Image> CaptionImage;
    float ItemHeight = 40.0f;
    engine::Color ListColor = engine::Color(0.95f, 0.95f, 0.95f, 1.0f);
    engine::Color ItemTextColor = engine::Color(0.2f, 0.2f, 0.2f, 1.0f);
    UiEvent<int> OnValueChanged;

    int value() const { return _value; }
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    // The options' texts (the scene-data form of Options).
    std::vector<std::string> OptionTexts() const;
    void SetOptionTexts(const std::vector<std::string>& texts);

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(_list); }
    // The option buttons of the open list (tests).
    GameObject* ListObject() const { return _list.Get(); }

    void OnPointerClick(PointerEventData& e) override;
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;
    void OnDestroy() override { Hide(); }

private:
    int _value = 0;
    Ref<GameObject> _list;
    Ref<GameObject> _blocker;
};

}  // namespace engine
