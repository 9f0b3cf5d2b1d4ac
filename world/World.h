#pragma once
// The root component of a world's content: its parcels on the grid, its sections, merchants,
// per-crop tuning, colour preset and price inflation.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "world/CropData.h"

class Merchand;
class Parcel;
class SectionFinal;
class WorldSection;

class World : public engine::Behaviour {
public:
    engine::Vector3 PlayerStartPos{3, 0, -15};
    std::vector<engine::Ref<Parcel>> Parcels;
    // Ordered by LeftMostX.
    std::vector<engine::Ref<WorldSection>> Sections;
    std::vector<engine::Ref<WorldSection>> SectionsInGameplayOrder;
    static constexpr int NB_MERCHANDS = 8;
    std::vector<engine::Ref<Merchand>> Merchants;
    engine::Color FieldCellWetColor = engine::Color(0.45f, 0.3f, 0.2f, 1);
    engine::Color FieldCellDryColor = engine::Color(0.75f, 0.6f, 0.4f, 1);
    // The tuning as the data lists it; the run-time records are copies made when the world
    // wakes, so changes made in play never reach the template.
    std::vector<::CropDataValues> _cropDataValues;
    std::vector<std::shared_ptr<::CropDataValues>> CropDataValues;
    engine::Ref<::SectionFinal> SectionFinal;
    std::string ColorPreset = "[]";
    std::shared_ptr<engine::Sprite> Picto;
    engine::Color WorldColor = engine::Color::White();
    int EconomyInflation = 1;

    // Applies the colour preset and builds the grid lookup.
    void Init();

    int GetSectionIndexForX(float x) const;
    WorldSection* GetSectionForX(float x) const;
    Parcel* GetParcelAtPosition(float x, float z) const;
    Parcel* GetParcelAtIndex(int x, int y) const;

    // The crop's record; with `create` a new zero record is added when there is none.
    ::CropDataValues* GetCropDataValue(const std::shared_ptr<CropData>& crop, bool create);
    const ::CropDataValues* FindCropDataValue(const CropData* crop) const;
    // 0 with a warning when the crop has no record, so a price is never negative.
    int GetCropDropValue(const CropData& crop) const;
    // 0 with a warning when the crop has no record.
    float GetCropLevelExtraValue(const CropData& crop) const;
    // 1 s with an error when the crop has no record.
    float GetCropDropGenericTime(const CropData& crop) const;

    void Awake() override;
    // Rebuilds the run-time tuning from the listed records (skipping empty entries).
    void RebuildCropDataValues();

private:
    std::unordered_map<int, engine::Ref<Parcel>> _parcelsByHash;
};
