#pragma once
// One crop's bar in a barn's gauge: the stock against the capacity, or a locked look while no
// worker of the barn works that crop.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "world/CropData.h"

class Barn;

class BarnHUDBar : public engine::Behaviour {
public:
    // ---- scene data ----
    engine::Ref<engine::Image> Picto;
    engine::Ref<engine::GameObject> LockedRoot;
    engine::Ref<engine::GameObject> UnlockedRoot;
    engine::Ref<engine::Text> Amount;
    engine::Ref<engine::Image> FillBar;

    // ---- run time ----
    std::shared_ptr<CropData> Crop;
    engine::Ref<::Barn> Barn;

    void Init(const std::shared_ptr<CropData>& crop, ::Barn& barn);
    void Refresh();
    void SwitchUnlockStatus(bool locked);
    bool IsLocked() const { return _locked; }
    float PreviousFill() const { return _previousFill; }

private:
    bool _locked = false;
    float _previousFill = 0;
};
