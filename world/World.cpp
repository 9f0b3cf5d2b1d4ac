/*
 * Looks up one world's sections, parcels and crop values. Init fills the hash table that the
 * parcel lookups read, so before it they find nothing; the crop lookups read copies that Awake
 * makes of the scene's values. The number lookups answer a crop without an entry with a logged
 * message and a fallback.
 */
#include "world/World.h"

#include <cmath>

#include "engine/log/Log.h"
#include "world/ColorPickerScript.h"
#include "world/Parcel.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"

void World::Awake() { RebuildCropDataValues(); }

// The entries are copies, so changes made to them leave _cropDataValues as it was. Rebuilding
// drops those changes and the entries GetCropDataValue has added.
void World::RebuildCropDataValues() {
    CropDataValues.clear();
    for (const auto& v : _cropDataValues)
        if (v.Crop) CropDataValues.push_back(std::make_shared<::CropDataValues>(v));
}

void World::Init() {
    if (ColorPickerScript* picker = ColorPickerScript::Instance()) picker->Apply(ColorPreset);
    else engine::Log::Warning("No colour-preset manager in the scene: the world keeps the materials' colours");
    _parcelsByHash.clear();
    _parcelsByHash.reserve(Parcels.size());
    for (const auto& p : Parcels)
        if (Parcel* parcel = p.Get()) _parcelsByHash[parcel->Index().GetHashCode()] = p;
}

int World::GetSectionIndexForX(float x) const {
    int index = 0;
    // The sections have to run from left to right, as the search stops at the first one that
    // starts beyond x. With left edges 0, 50 and 100, an x of 70 gives 1 and -5 gives 0.
    for (size_t i = 0; i < Sections.size(); ++i) {
        const WorldSection* s = Sections[i].Get();
        if (s && s->LeftMostX <= x) index = static_cast<int>(i);
        else if (s) break;
    }
    return index;
}

WorldSection* World::GetSectionForX(float x) const {
    if (Sections.empty()) return nullptr;
    return Sections[static_cast<size_t>(GetSectionIndexForX(x))].Get();
}

Parcel* World::GetParcelAtPosition(float x, float z) const {
    return GetParcelAtIndex(WorldController::GetIndexComponent(x), WorldController::GetIndexComponent(z));
}

Parcel* World::GetParcelAtIndex(int x, int y) const {
    auto it = _parcelsByHash.find(ParcelPosition(x, y).GetHashCode());
    if (it == _parcelsByHash.end()) return nullptr;
    Parcel* p = it->second.Get();
    // The key is only unique inside the grid's range: check the cell itself.
    if (p && !(p->Index() == ParcelPosition(x, y))) return nullptr;
    return p;
}

const ::CropDataValues* World::FindCropDataValue(const CropData* crop) const {
    if (!crop) return nullptr;
    // Crops are matched by object, not by name, so a copy of a crop finds nothing.
    for (const auto& v : CropDataValues)
        if (v->Crop.get() == crop) return v.get();
    return nullptr;
}

::CropDataValues* World::GetCropDataValue(const std::shared_ptr<CropData>& crop, bool create) {
    if (!crop) return nullptr;
    if (auto* v = FindCropDataValue(crop.get())) return const_cast<::CropDataValues*>(v);
    if (!create) return nullptr;
    // Entries sit behind shared pointers, so growing the list does not move those already handed
    // out.
    CropDataValues.push_back(std::make_shared<::CropDataValues>(crop));
    return CropDataValues.back().get();
}

int World::GetCropDropValue(const CropData& crop) const {
    if (auto* v = FindCropDataValue(&crop)) return v->DropValue;
    engine::Log::Warningf("Crop {} doesn't exist in CropDataValues", crop.cropName);
    return 0;
}

float World::GetCropLevelExtraValue(const CropData& crop) const {
    if (auto* v = FindCropDataValue(&crop)) return v->LevelExtraValue;
    engine::Log::Warningf("Crop {} doesn't exist in CropDataValues", crop.cropName);
    return 0;
}

float World::GetCropDropGenericTime(const CropData& crop) const {
    if (auto* v = FindCropDataValue(&crop)) return v->DropGenericTime;
    engine::Log::Errorf("No DropGenericTime for crop: {}", crop.cropName);
    // Not 0, because Tree divides by this time.
    return 1;
}
