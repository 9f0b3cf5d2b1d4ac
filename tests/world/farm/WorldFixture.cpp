#include "tests/world/farm/WorldFixture.h"

#include <cmath>

#include "core/SaveHooks.h"
#include "core/WorldSave.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "world/ColorPickerScript.h"
#include "world/Field.h"
#include "world/FieldCell.h"
#include "world/Parcel.h"
#include "world/ParcelPriceController.h"
#include "world/World.h"
#include "world/WorldController.h"
#include "world/WorldHooks.h"
#include "world/WorldSection.h"
#include "world/WorldTemplate.h"
#include "world/WorldTypes.h"

namespace pf::test {

void FakeGame::Install() {
    WorldHooks::GameSave = [this] { return save; };
    WorldHooks::IsGameInitialized = [] { return true; };
    WorldHooks::SaveGame = [this] { ++saves; };
    WorldHooks::SpendMoney = [](const HugeNumber& amount) {
        auto world = WorldHooks::CurrentWorldSave();
        if (!world || world->Balance <= HugeNumber(0)) return HugeNumber(0);
        HugeNumber taken = amount < world->Balance ? amount : world->Balance;
        world->Balance -= taken;
        return taken;
    };
    WorldHooks::UnlockParcel = [this](const ParcelPosition& index) {
        WorldHooks::CurrentWorldSave()->UnlockedParcels.push_back(std::make_shared<ParcelPosition>(index));
        ++saves;
    };
    WorldHooks::AddToInventory = [this](const std::shared_ptr<CropData>& crop, int value, bool) {
        inventory[crop->cropName] += value;
    };
    WorldHooks::AddMoney = [this](const HugeNumber& v) { moneyAdded += v; };
    // Price as the game prices a unit: the world's value plus its extra per level.
    WorldHooks::GetCropPrice = [](const std::shared_ptr<CropData>& crop, const CropLevelMap*, const World* world) {
        WorldController* wc = WorldController::Instance();
        if (!world && wc) world = wc->CurrentWorld();
        if (!world || !wc) return HugeNumber(0);
        return HugeNumber(world->GetCropDropValue(*crop) + world->GetCropLevelExtraValue(*crop) * wc->GetCropLevel(*crop));
    };
    WorldHooks::GetCropPriceWithInflation = [](const std::shared_ptr<CropData>& crop) {
        WorldController* wc = WorldController::Instance();
        return WorldHooks::GetCropPrice(crop, nullptr, nullptr) * HugeNumber(wc ? wc->EconomyInflation() : 1);
    };
    WorldHooks::SubscribeParcelToUnlockableParcels = [this](Parcel& p) { offered.insert(&p); };
    WorldHooks::UnsubscribeParcelToUnlockableParcels = [this](Parcel& p) { offered.erase(&p); };
    WorldHooks::TrackDesignEvent = [this](const std::string& name, float value) { events.emplace_back(name, value); };
    WorldHooks::PlaySound = [this](const std::string& name, float, float) { sounds.push_back(name); };
    WorldHooks::Tick = [this](float pitch) { ticks.push_back(pitch); };
    WorldHooks::PlayerPosition = [this] { return player; };
    WorldHooks::IsCommonChannel = [this] { return common; };
}

namespace {
std::string Key(int x, int y) { return "Parcel_" + std::to_string(x) + "_" + std::to_string(y); }

engine::Json Drawn(const std::string& name) {
    return engine::Json{{"name", name}};
}
}  // namespace

engine::Json TinyWorld(const TinyMap& map, const std::string& id) {
    using engine::Json;
    auto sections = map.sections;
    if (sections.empty()) sections.push_back({"Farm_1", map.left});
    auto sectionOf = [&sections](int x) {
        size_t s = 0;
        for (size_t i = 0; i < sections.size(); ++i)
            if (x >= sections[i].second) s = i;
        return s;
    };
    std::map<std::pair<int, int>, char> cells;
    for (size_t r = 0; r < map.rows.size(); ++r)
        for (size_t c = 0; c < map.rows[r].size(); ++c)
            if (map.rows[r][c] != ' ') cells[{map.left + static_cast<int>(c), map.top - static_cast<int>(r)}] = map.rows[r][c];
    auto path = [&](int x, int y) { return sections[sectionOf(x)].first + "/" + Key(x, y); };

    Json sectionNodes = Json::array();
    for (size_t s = 0; s < sections.size(); ++s)
        sectionNodes.push_back(Json{{"name", sections[s].first},
                                    {"components", Json::array({Json{{"type", "WorldSection"},
                                                                      {"LeftMostX", sections[s].second * 6}}})},
                                    {"children", Json::array()}});
    Json parcels = Json::array();
    std::set<std::string> crops;
    for (auto& [xy, ch] : cells) {
        auto [x, y] = xy;
        const std::string p = path(x, y);
        Json neighbours = Json::array();
        for (auto [dx, dy] : {std::pair{0, 1}, {1, 0}, {0, -1}, {-1, 0}})
            neighbours.push_back(cells.count({x + dx, y + dy}) ? Json(path(x + dx, y + dy)) : Json());
        const bool unlocked = ch == 'S' || ch == 'C' || ch == 'W';
        double priceValue = map.prices.count(xy) ? map.prices.at(xy) : 30.0;
        HugeNumber price(priceValue);
        Json parcel{{"type", "Parcel"},
                    {"SectionIndex", static_cast<int>(sectionOf(x))},
                    {"IsLocked", !unlocked},
                    {"IsBridge", ch == '='},
                    {"UnlockPrice", Json{{"m", price.mantis}, {"e", price.exponent}}},
                    {"Neighbors", neighbours},
                    {"VisualRoot", p + "/VisualRoot"},
                    {"GroundRoot", p + "/VisualRoot/Ground"},
                    {"AssetRooot", p + "/VisualRoot/Assets"},
                    {"LockedSprite", p + "/LockSign"},
                    {"Bound", p + "/Bound"}};
        if (map.land.count(xy)) parcel["LandUnlockPrice"] = map.land.at(xy);
        if (map.tracking.count(xy)) parcel["TrackingID"] = map.tracking.at(xy);
        if (map.deps.count(xy)) {
            Json deps = Json::array();
            for (auto [dx, dy] : map.deps.at(xy)) deps.push_back(path(dx, dy));
            parcel["ParcelDependencies"] = deps;
        }
        Json assets{{"name", "Assets"}};
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (lower == 'c' || lower == 'w') {
            const std::string crop = lower == 'c' ? "Corn" : "Wheat";
            crops.insert(crop);
            const std::string name = "Field_" + crop + "_" + std::to_string(x) + "_" + std::to_string(y);
            assets["children"] = Json::array({Json{{"name", name},
                                                  {"components", Json::array({Json{{"type", "Field"}, {"Crop", crop}}})}}});
            parcel["Field"] = p + "/VisualRoot/Assets/" + name;
        }
        Json node{{"name", Key(x, y)},
                  {"position", Json::array({x * 6 + 3, 0, y * 6 + 3})},
                  {"components", Json::array({parcel})},
                  {"children", Json::array({Json{{"name", "VisualRoot"}, {"children", Json::array({Drawn("Ground"), assets})}},
                                            Drawn("LockSign"), Drawn("Bound")})}};
        sectionNodes[sectionOf(x)]["children"].push_back(node);
    }
    // Parcels listed row by row from the top, as the shipped worlds list them.
    std::vector<std::pair<int, int>> order;
    for (auto& [xy, ch] : cells) order.push_back(xy);
    std::sort(order.begin(), order.end(), [](auto a, auto b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    for (auto [x, y] : order) parcels.push_back(path(x, y));
    Json tuning = Json::array();
    if (map.tuning) {
        for (const auto& c : crops) tuning.push_back(Json{{"Name", c}, {"DropValue", 2}, {"LevelExtraValue", 1}, {"DropGenericTime", 30}});
        bool bridge = false;
        for (auto& [xy, ch] : cells) bridge |= ch == '=';
        if (bridge)
            for (const char* f : {"SmallFish", "MediumFish", "RareFish"})
                tuning.push_back(Json{{"Name", f}, {"DropValue", 10}, {"LevelExtraValue", 1}, {"DropGenericTime", 60}});
    }
    Json names = Json::array();
    for (auto& s : sections) names.push_back(s.first);
    // Empty sections far to the east make up the seven a world plays through.
    for (size_t i = sections.size(); i < 7; ++i) {
        const std::string name = "Pad_" + std::to_string(i + 1);
        sectionNodes.push_back(Json{{"name", name},
                                    {"components", Json::array({Json{{"type", "WorldSection"},
                                                                      {"LeftMostX", 6000 + 600 * static_cast<int>(i)}}})}});
        names.push_back(name);
    }
    Json order7 = names;
    return Json{{"name", id},
                {"components", Json::array({Json{{"type", "World"},
                                                 {"PlayerStartPos", Json::array({map.start.x, map.start.y, map.start.z})},
                                                 {"Parcels", parcels},
                                                 {"Sections", names},
                                                 {"SectionsInGameplayOrder", order7},
                                                 {"_cropDataValues", tuning},
                                                 {"EconomyInflation", map.inflation}}})},
                {"children", sectionNodes}};
}

void WorldTest::SetUp() {
    EngineTest::SetUp();
    engine::Resources::SetRoot(PF_DATA_DIR);
    RegisterWorldTypes();
    WorldHooks::Reset();
    ParcelPriceController::ResetCache();
    FieldCell::ResetShared();
    WorldController::WorldIsInitialized = false;
    WorldController::OnWorldLoaded.Clear();
    WorldController::OnWorldLoadedBefore.Clear();
    engine::Physics::AutoSyncTransforms = true;
    engine::Random::InitState(11);
    game.Install();
}

void WorldTest::TearDown() {
    EngineTest::TearDown();
    WorldHooks::Reset();
    SaveHooks::Reset();
    engine::Physics::AutoSyncTransforms = false;
    ParcelPriceController::ResetCache();
}

WorldController* WorldTest::MakeController(const std::vector<std::string>& ids) {
    engine::GameObject* go = engine::GameObject::Create("WorldController");
    go->AddComponent<ColorPickerScript>();
    auto* wc = go->AddComponent<WorldController>();
    for (const auto& id : ids) {
        WorldDescription d;
        d.ID = id;
        // The parcels to buy, as the travel list counts them.
        if (const engine::Json* node = d.Template())
            for (const auto& section : node->value("children", engine::Json::array()))
                for (const auto& parcel : section.value("children", engine::Json::array()))
                    for (const auto& c : parcel.value("components", engine::Json::array()))
                        if (c.value("type", "") == "Parcel" && c.value("IsLocked", true)) ++d.LockedParcels;
        wc->WorldDescs.push_back(d);
    }
    controller = wc;
    return wc;
}

void WorldTest::PutWorld(const std::string& id, engine::Json node) {
    auto t = std::make_shared<WorldTemplate>();
    t->Node = std::move(node);
    engine::Resources::Put<WorldTemplate>("Worlds/" + id, t);
}

WorldController* WorldTest::LoadTiny(const TinyMap& map, const std::string& id) {
    PutWorld(id, TinyWorld(map, id));
    WorldController* wc = MakeController({id});
    wc->LoadWorld(0);
    return wc;
}

Parcel* WorldTest::ParcelAt(int x, int y) { return controller ? controller->GetParcelAtIndex(x, y) : nullptr; }

Field* WorldTest::FieldAt(int x, int y) {
    Parcel* p = ParcelAt(x, y);
    return p ? p->Field.Get() : nullptr;
}

WorldSection* WorldTest::Section(const std::string& name) {
    for (const auto& s : controller->Sections)
        if (s && s->Name() == name) return s.Get();
    return nullptr;
}

std::shared_ptr<CropData> WorldTest::Crop(const std::string& name) {
    return engine::Resources::Load<CropData>(CropData::ResourcePath(name));
}

void WorldTest::AddCameraOver(const engine::Vector3& centre, float height) {
    engine::GameObject* go = engine::GameObject::Create("Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(centre + engine::Vector3(0, height, 0));
    go->transform()->SetEulerAngles(engine::Vector3(90, 0, 0));
    go->AddComponent<engine::Camera>();
}

}  // namespace pf::test
