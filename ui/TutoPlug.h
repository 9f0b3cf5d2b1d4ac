#pragma once
// A world's tutorial, on the root of its content: the step parcels in order, the fields and
// trees that earn the coins, the tree, barn and merchant the arrow leads to, and the crop whose
// barn worker the tutorial asks for.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class Barn;
class CropData;
class Parcel;
class Tree;

class TutoPlug : public engine::Behaviour {
public:
    std::vector<engine::Ref<Parcel>> TutoParcels;
    std::vector<engine::Ref<Parcel>> ResourceParcels;
    engine::Ref<Tree> TutoTree;
    engine::Ref<Barn> TutoBarn;
    engine::Ref<Parcel> MerchantParcel;
    std::shared_ptr<CropData> CornData;
};
