#pragma once
// The scene's colour-preset manager: a world's palette is applied to a few shared materials
// when the world loads, so every object drawn with them is recoloured at once. In a developer
// build its console command opens a panel to recolour each slot with a colour picker and to
// save the colours to, or load them from, a preset file in the persistent data folder.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "world/ColorPickerBinding.h"

class BindingChoser;
class ColorIndexChoser;

class ColorPickerScript : public engine::Behaviour {
public:
    // ---- the editing panel ----
    engine::Ref<engine::GameObject> UAColorPickerRoot;
    engine::Ref<engine::ColorPicker> ColorPicker;
    engine::Ref<engine::Transform> ColorIndexChosersRoot;
    engine::TemplateRef BindingChoserPrefab;
    engine::TemplateRef ColorIndexChoserPrefabs;
    // Its caption names the preset file.
    engine::Ref<engine::Dropdown> PresetsDropdown;
    engine::Ref<engine::RectTransform> Handle;
    engine::Ref<engine::Transform> LeftBarRoot;
    engine::Ref<engine::Button> SaveButton, LoadButton, CloseButton;
    std::vector<ColorPickerBinding> Bindings;

    static ColorPickerScript* Instance() { return _instance; }

    // A preset: a JSON array of {"Name", "ColorIndex", "Color"}, applied in order.
    void Apply(std::string_view presetText);
    // White for an unknown binding or a slot out of range.
    engine::Color GetColorByName(std::string_view bindingName, int colorIndex) const;
    void SetColorByName(std::string_view bindingName, int colorIndex, const engine::Color& color);
    // The first binding of that name, or none.
    const ColorPickerBinding* GetBindingByName(std::string_view name) const;
    int GetBindingIndexByName(std::string_view name) const;

    // Preset files: a plain file name inside the persistent data folder ("Spring.json"); a
    // name with a folder in it, "..", or an absolute path is refused with a warning, so a
    // typed name can neither read nor overwrite any other file. Both answer whether they ran.
    bool Save(std::string_view fileName) const;
    // A missing file changes nothing.
    bool Load(std::string_view fileName);
    static bool IsPlainFileName(std::string_view fileName);

    void OpenUAConsole();
    void SetCurrentColorBinding(const std::string& name);
    void SetCurrentColorIndex(int slot);
    void UAChangeColor(const engine::Color& color);
    void OnSaveClicked();
    void OnLoadClicked();
    void OnCloseClicked();
    const std::string& CurrentBinding() const { return _currentBinding; }
    int CurrentColorIndex() const { return _currentColorIndex; }
    const std::vector<engine::Ref<BindingChoser>>& BindingChosers() const { return _bindingChosers; }
    const std::vector<engine::Ref<ColorIndexChoser>>& ColorIndexChosers() const { return _colorIndexChosers; }

    void Awake() override;
    void OnDestroy() override;

private:
    // The file named by the presets list's caption.
    std::string PresetFileName() const;

    static inline ColorPickerScript* _instance = nullptr;
    int _currentColorIndex = 0;
    std::string _currentBinding;
    std::vector<engine::Ref<ColorIndexChoser>> _colorIndexChosers;
    std::vector<engine::Ref<BindingChoser>> _bindingChosers;
};
