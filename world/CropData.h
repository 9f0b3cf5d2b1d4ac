#pragma once
// One produce of the farm: a field crop, an animal product, a tree fruit or a fish. Loaded
// once from "Data/" + name + "Data" and shared: fields, barns and the inventory compare
// definitions by identity.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/SceneFile.h"
#include "world/Range.h"

enum class CropType { Field = 0, Animal = 1, Tree = 2, Fish = 3 };
enum class HarvestingTool { Synthe = 0, Sickle = 1, Hand = 2 };

class CropData {
public:
    ::CropType CropType = ::CropType::Field;
    std::string cropName;
    std::string TrackingName;
    std::string Icon;          // sprite name
    std::string OutlinedIcon;  // sprite name
    std::vector<engine::TemplateRef> Prefabs;  // plant in the Water state, then in the Harvest state
    engine::TemplateRef DestroyFX;
    std::array<float, 3> Timers{1, 1, 1};      // work needed in Seed, Water, Harvest
    engine::TemplateRef Drop;
    Range DropAmount{1, 1};
    float DropSpriteScale = 1;
    engine::Color UpgradeBarColor = engine::Color::White();
    bool HasSpriteVersion = true;
    // Carried by the definitions; no rule reads them.
    std::string SpriteDrop;
    int DropValue = 0;
    float DropGenericTime = 0;
    float LevelExtraValue = 1;
    ::HarvestingTool HarvestingTool = ::HarvestingTool::Hand;

    // "Data/CarrotData" -> the shared definition, or none.
    static std::shared_ptr<CropData> LoadResource(std::string_view path);
    static std::shared_ptr<CropData> FromJson(const engine::Json& j, std::string_view where);
    static std::string ResourcePath(std::string_view cropName) { return "Data/" + std::string(cropName) + "Data"; }
};

// One crop's tuning in one world.
struct CropDataValues {
    std::string Name;
    std::shared_ptr<CropData> Crop;
    int DropValue = 0;
    float LevelExtraValue = 0;
    float DropGenericTime = 0;

    CropDataValues() = default;
    explicit CropDataValues(std::shared_ptr<CropData> crop) : Name(crop ? crop->cropName : ""), Crop(std::move(crop)) {}
    CropDataValues(std::shared_ptr<CropData> crop, int dropValue, float levelExtraValue, float dropGenericTime)
        : Name(crop ? crop->cropName : ""), Crop(std::move(crop)), DropValue(dropValue),
          LevelExtraValue(levelExtraValue), DropGenericTime(dropGenericTime) {}
};
