#pragma once
// The gauge floating over a barn: one bar per crop of its stock, made the first time the crop
// shows up there and never removed.
#include <map>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/SceneFile.h"
#include "world/CropData.h"

class Barn;
class BarnHUDBar;

namespace engine {
class RectTransform;
}

class BarnHUD : public engine::Behaviour {
public:
    engine::TemplateRef BarPrefab;
    engine::Ref<engine::Transform> BarRoot;

    void Init(Barn& barn);
    void Refresh();
    // Over the screen point of the barn's anchor, through the follow camera.
    void UpdatePos();
    // Where a worker's drop of that crop flies to; none without a bar for it.
    engine::RectTransform* GetIconPosForCrop(const std::shared_ptr<CropData>& crop) const;
    Barn* ConnectedBarn() const { return _barn.Get(); }
    size_t BarCount() const { return _bars.size(); }

private:
    std::map<const CropData*, engine::Ref<BarnHUDBar>> _bars;
    engine::Ref<Barn> _barn;
};
