/*
 * Finds the tree or animal template that belongs to a crop by reading the templates' scene data,
 * without creating any object. Both lookups walk their list in order and leave the test to
 * TemplateCarries, differing only in the component key they ask for.
 */
#include "tools/MapPrefabTool.h"

#include "engine/json/Json.h"
#include "world/CropData.h"

namespace {

// Whether a template's root carries a component whose `key` names `crop`.
bool TemplateCarries(const engine::TemplateRef& ref, const char* key, const CropData* crop) {
    // An unset reference counts as no match, as do an unknown template and a null crop.
    const engine::Json* node = ref.IsSet() ? engine::SceneFile::Template(ref.name) : nullptr;
    if (!node || !crop || !node->contains("components")) return false;
    for (const engine::Json& c : (*node)["components"]) {
        if (!c.is_object() || !c.contains(key) || !c[key].is_string()) continue;
        // Scene data names a crop by its cropName.
        if (c[key].get<std::string>() == crop->cropName) return true;
    }
    return false;
}

}  // namespace

// The result points into the Tree list, so it holds only until that list changes.
const engine::TemplateRef* MapPrefabTool::GetTreePrefabForCrop(const CropData* crop) const {
    for (const auto& t : Tree)
        if (TemplateCarries(t, "Data", crop)) return &t;
    return nullptr;
}

const engine::TemplateRef* MapPrefabTool::GetAnimalPrefabForCrop(const CropData* crop) const {
    for (const auto& a : AnimalController)
        if (TemplateCarries(a, "Loot", crop)) return &a;
    return nullptr;
}
