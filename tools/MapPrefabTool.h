#pragma once
// The templates and numbers a world map is laid out with. Nothing in the running game reads
// it; it travels with the map data for whoever builds maps.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneFile.h"

class CropData;

// A crop's drop value at the start and at the end of a world.
struct EconomyProgression {
    int MinStartDropValue = 0, MaxStartDropValue = 0, MinEndDropValue = 0, MaxEndDropValue = 0;
};
// Trees and animals add their production cycle, in seconds.
struct TreeEconomyProgression : EconomyProgression {
    float MinDropGenericTime = 0, MaxDropGenericTime = 0;
};
struct AnimalEconomyProgression : EconomyProgression {
    float MinDropGenericTime = 0, MaxDropGenericTime = 0;
};

class MapPrefabTool : public engine::Behaviour {
public:
    std::string _texture;  // the map's picture
    engine::TemplateRef Parcel, DockParcel, FishingShop;
    engine::TemplateRef Blocker, Bridge, BasicTree, Barn, BasicField, Shop;
    engine::TemplateRef SpecialMerchant;
    std::vector<engine::TemplateRef> Merchants, SpecialMerchants, Tree, AnimalController;
    EconomyProgression FieldProgression;
    TreeEconomyProgression TreeProgression;
    AnimalEconomyProgression AnimalProgression;
    std::vector<std::shared_ptr<CropData>> BaseFishCrops;
    int OffsetX = 0, OffsetY = 0;
    std::string ColorPreset;

    // The first tree template bearing that crop, or none.
    const engine::TemplateRef* GetTreePrefabForCrop(const CropData* crop) const;
    // The first animal template producing that crop, or none.
    const engine::TemplateRef* GetAnimalPrefabForCrop(const CropData* crop) const;
};
