/*
 * Keeps a barn's gauge in step with its stock and on screen over it. Init binds the barn and must
 * come first, since Refresh and UpdatePos do nothing without one. Refresh creates or updates the
 * bars, which GetIconPosForCrop then looks up by crop pointer.
 */
#include "ui/BarnHUD.h"

#include "actors/CameraRig.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/BarnHUDBar.h"
#include "world/Barn.h"

using engine::Log;

void BarnHUD::Init(Barn& barn) {
    _barn = &barn;
    _bars.clear();
}

void BarnHUD::Refresh() {
    Barn* barn = _barn.Get();
    if (!barn) return;
    for (const auto& [crop, count] : barn->PurseDico()) {
        if (!crop) continue;
        // An entry whose reference is empty counts as missing, so a new bar replaces it.
        auto it = _bars.find(crop.get());
        if (it != _bars.end() && it->second) {
            it->second->Refresh();
            continue;
        }
        engine::GameObject* go = BarPrefab.Instantiate(BarRoot.Get() ? BarRoot.Get() : transform());
        BarnHUDBar* bar = go ? go->GetComponent<BarnHUDBar>() : nullptr;
        if (!bar) {
            // The same template serves every crop, so the loop stops here instead of failing once
            // per crop.
            Log::Errorf("The barn gauge's bar template '{}' has no BarnHUDBar", BarPrefab.name);
            if (go) engine::Object::Destroy(go);
            return;
        }
        bar->Init(crop, *barn);
        _bars[crop.get()] = bar;
    }
}

void BarnHUD::UpdatePos() {
    Barn* barn = _barn.Get();
    CameraRig* rig = CameraRig::Instance();
    engine::Camera* camera = rig ? rig->Camera.Get() : nullptr;
    engine::Transform* anchor = barn ? barn->UIPoint.Get() : nullptr;
    if (!camera || !anchor) return;
    engine::Vector3 at = camera->WorldToScreenPoint(anchor->Position());
    // WorldToScreenPoint leaves the depth in z, which is dropped so the gauge stays flat at zero.
    at.z = 0;
    transform()->SetPosition(at);
}

engine::RectTransform* BarnHUD::GetIconPosForCrop(const std::shared_ptr<CropData>& crop) const {
    if (!crop) return nullptr;
    auto it = _bars.find(crop.get());
    if (it == _bars.end() || !it->second) return nullptr;
    engine::Image* picto = it->second->Picto.Get();
    return picto ? picto->rectTransform() : nullptr;
}
