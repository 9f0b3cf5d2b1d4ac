/*
 * Writes colours into the materials of the Bindings list, from a preset text or from the editing
 * panel. Both routes end in SetColorByName, which finds the binding by name and the material
 * property by slot. Load reads a file and passes its text to Apply; Save reads the current colours
 * back from the materials. In the panel, choosing a binding and then a slot sets the current
 * selection, and each colour picked goes to that selection through UAChangeColor.
 */
#include "world/ColorPickerScript.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/console/Console.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tools/ColorChosers.h"
#include "world/ColorPickerSave.h"

void ColorPickerScript::Awake() {
    _instance = this;
    if (auto* picker = ColorPicker.Get())
        picker->OnColorPicked.AddListener([this](const engine::Color& c) { UAChangeColor(c); });
    if (auto* b = SaveButton.Get()) b->OnClick.AddListener([this] { OnSaveClicked(); });
    if (auto* b = LoadButton.Get()) b->OnClick.AddListener([this] { OnLoadClicked(); });
    if (auto* b = CloseButton.Get()) b->OnClick.AddListener([this] { OnCloseClicked(); });
#ifdef PF_DEV_TOOLS
    engine::Console::Register(GetInstanceID(), "OpenUAConsole", {}, [this](const engine::Console::Args&) { OpenUAConsole(); },
                              "the colour console: recolour the world's materials, save and load presets");
#endif
}

void ColorPickerScript::OnDestroy() {
    engine::Console::Unregister(GetInstanceID());
    // Another instance may have woken since and taken the slot; it must stay registered.
    if (_instance == this) _instance = nullptr;
}

void ColorPickerScript::Apply(std::string_view presetText) {
    // A hostile preset nested thousands deep must not take the world down: the parser recurses.
    if (!engine::JsonDepthWithin(presetText)) {
        engine::Log::Warning("Failed parsing json : the preset nests too deeply");
        return;
    }
    engine::Json doc;
    try {
        // Text that does not parse, or is not a list, is turned away before a single colour has
        // changed.
        doc = engine::Json::parse(presetText);
    } catch (const std::exception& ex) {
        engine::Log::Warningf("Failed parsing json : {}", ex.what());
        return;
    }
    if (!doc.is_array()) {
        engine::Log::Warning("Failed parsing json : a colour preset must be a list");
        return;
    }
    for (const engine::Json& e : doc) {
        // Made anew for each element, so no value carries over from the entry before.
        ColorPickerSave entry;
        engine::JsonRead(e, "Name", entry.Name, "ColorPreset");
        engine::JsonRead(e, "ColorIndex", entry.ColorIndex, "ColorPreset");
        engine::JsonRead(e, "Color", entry.Color, "ColorPreset");
        engine::Color color;
        // An unreadable colour leaves the slot as it is.
        if (!entry.GetColor(color)) {
            engine::Log::Warningf("ColorPreset: '{}' is not a colour ({} slot {})", entry.Color, entry.Name,
                                  entry.ColorIndex);
            // Only this entry is skipped: colours set by earlier entries stay and later ones are
            // still applied.
            continue;
        }
        // A name or slot that no binding has is passed over without a warning. When two entries
        // name the same slot, the later one wins.
        SetColorByName(entry.Name, entry.ColorIndex, color);
    }
}

const ColorPickerBinding* ColorPickerScript::GetBindingByName(std::string_view name) const {
    for (const auto& b : Bindings)
        if (b.Name == name) return &b;
    return nullptr;
}

// Gives -1 for an unknown name, which UAChangeColor checks before using the result as an index.
int ColorPickerScript::GetBindingIndexByName(std::string_view name) const {
    for (size_t i = 0; i < Bindings.size(); ++i)
        if (Bindings[i].Name == name) return static_cast<int>(i);
    return -1;
}

engine::Color ColorPickerScript::GetColorByName(std::string_view bindingName, int colorIndex) const {
    const ColorPickerBinding* b = GetBindingByName(bindingName);
    // The slot is checked against the binding's own Colors list, so with two colours only 0 and 1
    // pass. A binding without a material also reads as white.
    if (!b || !b->Mat || colorIndex < 0 || colorIndex >= static_cast<int>(b->Colors.size()))
        return engine::Color::White();
    return b->Mat->GetColor(b->Colors[static_cast<size_t>(colorIndex)]);
}

void ColorPickerScript::SetColorByName(std::string_view bindingName, int colorIndex, const engine::Color& color) {
    const ColorPickerBinding* b = GetBindingByName(bindingName);
    if (!b || !b->Mat || colorIndex < 0 || colorIndex >= static_cast<int>(b->Colors.size())) return;
    b->Mat->SetColor(b->Colors[static_cast<size_t>(colorIndex)], color);
}

// ---- preset files ----

bool ColorPickerScript::IsPlainFileName(std::string_view fileName) {
    if (fileName.empty() || fileName == "." || fileName == "..") return false;
    // The colon is refused along with both slashes because on Windows it marks a drive, as in
    // "C:x.json".
    if (fileName.find_first_of("/\\:") != std::string_view::npos) return false;
    // Refuses two dots in a row anywhere, so "a..b.json" fails too, while "a.b.json" passes.
    if (fileName.find("..") != std::string_view::npos) return false;
    // Read as unsigned so that bytes of 0x80 and above, as in accented UTF-8 letters, do not turn
    // negative and fail the control-character test.
    for (unsigned char c : fileName)
        if (c < 0x20) return false;
    return true;
}

namespace {
// The one place where Save and Load turn a name into a path, so both apply the same name check. On
// refusal the path is left as it was.
bool PresetPath(std::string_view fileName, std::filesystem::path& out) {
    if (!ColorPickerScript::IsPlainFileName(fileName)) {
        engine::Log::Warningf("ColorPreset: '{}' is not a plain file name in the persistent data folder", fileName);
        return false;
    }
    out = std::filesystem::path(engine::Application::PersistentDataPath()) / std::string(fileName);
    return true;
}
}  // namespace

bool ColorPickerScript::Save(std::string_view fileName) const {
    std::filesystem::path path;
    if (!PresetPath(fileName, path)) return false;
    engine::Json list = engine::Json::array();
    // One entry per colour slot: a binding with two colours gives ColorIndex 0 and 1 under the
    // same name. A binding without a material is written as white.
    for (const auto& b : Bindings)
        for (size_t i = 0; i < b.Colors.size(); ++i) {
            const ColorPickerSave entry(b.Name, static_cast<int>(i), GetColorByName(b.Name, static_cast<int>(i)));
            list.push_back(engine::Json{{"Name", entry.Name}, {"ColorIndex", entry.ColorIndex}, {"Color", entry.Color}});
        }
    // Truncating replaces an earlier preset of the same name whole, so no tail of a longer old
    // text is left behind.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << list.dump();
    if (!file) {
        engine::Log::Warningf("ColorPreset: could not write {}", path.string());
        return false;
    }
    return true;
}

bool ColorPickerScript::Load(std::string_view fileName) {
    std::filesystem::path path;
    if (!PresetPath(fileName, path)) return false;
    std::error_code ec;
    // The error_code form reports a failed query without throwing. A path that is not a regular
    // file still answers true, since only a refused name counts as not run.
    if (!std::filesystem::is_regular_file(path, ec)) return true;
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    Apply(text.str());
    return true;
}

// Without a dropdown or a caption the result is just ".json".
std::string ColorPickerScript::PresetFileName() const {
    const auto* dropdown = PresetsDropdown.Get();
    const auto* caption = dropdown ? dropdown->CaptionText.Get() : nullptr;
    return (caption ? caption->text() : std::string()) + ".json";
}

void ColorPickerScript::OnSaveClicked() { Save(PresetFileName()); }
void ColorPickerScript::OnLoadClicked() { Load(PresetFileName()); }

// ---- the editing panel ----

void ColorPickerScript::OpenUAConsole() {
    // Walked from the last child to the first, so the remaining indices hold even if a destroyed
    // child leaves the list at once.
    if (auto* bar = LeftBarRoot.Get())
        for (int i = bar->childCount() - 1; i >= 0; --i) engine::Object::Destroy(bar->GetChild(i)->gameObject());
    // The old choosers go with their objects, so their references are dropped before the bar is
    // filled again from Bindings.
    _bindingChosers.clear();
    for (const auto& b : Bindings) {
        engine::GameObject* go = BindingChoserPrefab.IsSet() ? BindingChoserPrefab.Instantiate(LeftBarRoot.Get()) : nullptr;
        auto* choser = go ? go->GetComponent<BindingChoser>() : nullptr;
        if (!choser) continue;
        choser->Init(b);
        _bindingChosers.emplace_back(choser);
    }
    if (auto* handle = Handle.Get()) handle->SetAnchoredPosition(engine::Vector2::Zero());
    if (auto* root = UAColorPickerRoot.Get()) root->SetActive(true);
}

void ColorPickerScript::SetCurrentColorBinding(const std::string& name) {
    _currentBinding = name;
    // A slot number from the previous binding may not exist in this one, so the selection returns
    // to slot 0.
    _currentColorIndex = 0;
    if (auto* root = ColorIndexChosersRoot.Get())
        for (int i = root->childCount() - 1; i >= 0; --i) engine::Object::Destroy(root->GetChild(i)->gameObject());
    _colorIndexChosers.clear();
    // An unknown name leaves the slot list empty, and the picker then shows white.
    if (const ColorPickerBinding* b = GetBindingByName(name))
        for (size_t i = 0; i < b->Colors.size(); ++i) {
            engine::GameObject* go =
                ColorIndexChoserPrefabs.IsSet() ? ColorIndexChoserPrefabs.Instantiate(ColorIndexChosersRoot.Get()) : nullptr;
            auto* choser = go ? go->GetComponent<ColorIndexChoser>() : nullptr;
            if (!choser) continue;
            choser->Init(name, static_cast<int>(i));
            _colorIndexChosers.emplace_back(choser);
        }
    // The new binding and slot are already stored here, so a colour the picker reports from now on
    // goes to them.
    if (auto* picker = ColorPicker.Get()) picker->SetColor(GetColorByName(name, 0));
}

// The slot is stored unchecked; the range tests in GetColorByName, SetColorByName and
// UAChangeColor deal with a bad one.
void ColorPickerScript::SetCurrentColorIndex(int slot) {
    _currentColorIndex = slot;
    if (auto* picker = ColorPicker.Get()) picker->SetColor(GetColorByName(_currentBinding, slot));
}

void ColorPickerScript::UAChangeColor(const engine::Color& color) {
    // Until a binding has been chosen there is nothing to recolour.
    if (_currentBinding.empty()) return;
    SetColorByName(_currentBinding, _currentColorIndex, color);
    if (_currentColorIndex >= 0 && _currentColorIndex < static_cast<int>(_colorIndexChosers.size()))
        if (auto* choser = _colorIndexChosers[static_cast<size_t>(_currentColorIndex)].Get()) choser->RefreshColor(color);
    // The binding's own chooser in the left bar follows slot 0 only; changes to other slots show
    // just in the slot list.
    if (_currentColorIndex == 0) {
        const int index = GetBindingIndexByName(_currentBinding);
        if (index >= 0 && index < static_cast<int>(_bindingChosers.size()))
            if (auto* choser = _bindingChosers[static_cast<size_t>(index)].Get()) choser->RefreshColor(color);
    }
}

void ColorPickerScript::OnCloseClicked() {
    if (auto* root = UAColorPickerRoot.Get()) root->SetActive(false);
}
