#pragma once
// One produce of the farm: a field crop, an animal product, a tree fruit or a fish. Loaded
// once from "Data/" + name + "Data" and shared: fields, barns and the inventory compare
// definitions by identity.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/res/Resources.h"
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

// How far each crop is developed in a world (its level), by crop definition.
using CropLevelMap = std::map<const CropData*, int>;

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

// Scene form of a crop reference: the crop's name ("Corn"), loaded as the shared definition.
template <>
struct engine::FieldCodec<std::shared_ptr<CropData>, void> {
    static bool Read(std::shared_ptr<CropData>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) {
            ctx.Problem("a crop must be named by its cropName");
            return false;
        }
        out = Resources::Load<CropData>(CropData::ResourcePath(j.get<std::string>()));
        if (!out) {
            ctx.Problem("no crop '" + j.get<std::string>() + "'");
            return false;
        }
        return true;
    }
    static Json Write(const std::shared_ptr<CropData>& c) { return c ? Json(c->cropName) : Json(); }
};

// Scene form of a tuning record: {"Name": "Corn", "DropValue": 3, "LevelExtraValue": 1,
// "DropGenericTime": 60}; "Crop" names the crop when it differs from "Name".
template <>
struct engine::FieldCodec<CropDataValues, void> {
    static bool Read(CropDataValues& out, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Problem("a crop tuning record must be an object");
            return false;
        }
        bool ok = true;
        if (j.contains("Name")) ok &= FieldCodec<std::string>::Read(out.Name, j["Name"], ctx);
        if (j.contains("Crop")) ok &= FieldCodec<std::shared_ptr<CropData>>::Read(out.Crop, j["Crop"], ctx);
        else if (!out.Name.empty()) ok &= FieldCodec<std::shared_ptr<CropData>>::Read(out.Crop, Json(out.Name), ctx);
        if (j.contains("DropValue")) ok &= FieldCodec<int>::Read(out.DropValue, j["DropValue"], ctx);
        if (j.contains("LevelExtraValue")) ok &= FieldCodec<float>::Read(out.LevelExtraValue, j["LevelExtraValue"], ctx);
        if (j.contains("DropGenericTime")) ok &= FieldCodec<float>::Read(out.DropGenericTime, j["DropGenericTime"], ctx);
        return ok;
    }
    static Json Write(const CropDataValues& v) {
        Json j{{"Name", v.Name}};
        if (v.Crop && v.Crop->cropName != v.Name) j["Crop"] = v.Crop->cropName;
        j["DropValue"] = v.DropValue;
        j["LevelExtraValue"] = v.LevelExtraValue;
        j["DropGenericTime"] = v.DropGenericTime;
        return j;
    }
};
