#include "world/Barn.h"

#include <algorithm>

#include "actors/WorkerController.h"
#include "core/GameController.h"
#include "engine/math/Mathf.h"
#include "ui/BarnHUD.h"
#include "ui/UIController.h"

int Barn::GetCapacityAtLevel(int level) {
    const GameController* game = GameController::Instance();
    if (!game) return 0;
    const float levels = static_cast<float>(game->BarnNbUpgrades);
    const float t = levels > 0 ? static_cast<float>(level) / levels : 1.0f;
    return engine::Mathf::FloorToInt(
        engine::Mathf::Lerp(static_cast<float>(game->BarnMinCapacity), static_cast<float>(game->BarnMaxCapacity), t));
}

bool Barn::IsWorkerOfCropTypeUnlocked(const CropData& crop) const {
    return std::any_of(Workers.begin(), Workers.end(), [&crop](const auto& w) {
        const WorkerController* worker = w.Get();
        return worker && worker->Crop().get() == &crop;
    });
}

void Barn::Init(bool) {
    if (!BarnHUD)
        if (UIController* ui = UIController::Instance()) BarnHUD = ui->SpawnHUDForBarn(*this);
    if (::BarnHUD* hud = BarnHUD.Get()) {
        hud->UpdatePos();
        hud->Refresh();
    }
}

void Barn::AddToBarn(const std::shared_ptr<CropData>& crop, int amount) {
    if (!crop || amount <= 0 || !_purseDico.Contains(crop) || !IsWorkerOfCropTypeUnlocked(*crop)) return;
    const long long sum = static_cast<long long>(_purseDico.Count(crop)) + amount;
    _purseDico.Set(crop, static_cast<int>(std::min<long long>(Capacity(), sum)));
    if (::BarnHUD* hud = BarnHUD.Get()) hud->Refresh();
}

float Barn::GetActualFullnessRatio() const {
    if (_purseDico.Empty()) return -1;
    const int capacity = Capacity();
    float sum = 0;
    int counted = 0;
    for (const auto& w : Workers) {
        const WorkerController* worker = w.Get();
        if (!worker || !worker->Crop()) continue;
        sum += capacity > 0 ? static_cast<float>(_purseDico.Count(worker->Crop())) / static_cast<float>(capacity) : 0;
        ++counted;
    }
    return counted == 0 ? -1 : sum / static_cast<float>(counted);
}
