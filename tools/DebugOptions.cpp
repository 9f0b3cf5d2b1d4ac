/*
 * Carries out the debug page's options on the running game and keeps the local-time choice in the
 * preferences. The page is bound to the one object Current() returns, while the rain and no-ads
 * switches are static. Options that need the camera, game, save or world do nothing while it is
 * missing.
 */
#include "tools/DebugOptions.h"

#include "core/GameController.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "monetisation/IAPHandler.h"
#include "world/WorldController.h"
#ifdef PF_DEV_TOOLS
#include "engine/console/DebugPanel.h"
#endif

DebugOptions& DebugOptions::Current() {
    static DebugOptions current;
    return current;
}

bool DebugOptions::UseLocalTime() { return engine::Prefs::GetInt("UseLocalTime", 0) == 1; }

void DebugOptions::SetUseLocalTime(bool on) { engine::Prefs::SetInt("UseLocalTime", on ? 1 : 0); }

// The stored local-time choice and the camera factor are left as they are.
void DebugOptions::ResetSwitches() {
    canShowRain = true;
    NoAds_ = false;
}

void DebugOptions::SetCamera_z(float value) {
    // Stored before the camera check, so Camera_z() reports the chosen factor even without a main
    // camera.
    camera_z = value;
    auto* cam = engine::Camera::Main();
    if (!cam) return;
    engine::Transform* t = cam->transform();
    engine::Vector3 local = t->LocalPosition();
    // Only the depth changes; a factor of 1.5 gives 1.5 × -20 = -30.
    local.z = value * static_cast<float>(origin_Camera_z);
    t->SetLocalPosition(local);
}

void DebugOptions::SetCoins(int value) {
    if (auto* game = GameController::Instance()) game->SetCurrency(value, 1);
}

void DebugOptions::UnlockAllWorld() {
    auto save = GameController::GameSave();
    if (!save) return;
    for (int i = 0; i < 4; ++i) save->GetWorldSave(i, true);
}

void DebugOptions::UnlockAllSection() {
    if (auto* world = WorldController::Instance()) world->UnlockAll();
}

void DebugOptions::UnlockNianShou() { IAPHandler::ValidatePurchase("NianShou", false); }

void DebugOptions::AddDebugPage() {
#ifdef PF_DEV_TOOLS
    DebugOptions& o = Current();
    // These strings are the names RegisterToolTypes gives the members, so a rename has to be made
    // in both places.
    engine::DebugPanel::AddPage("DebugOptions", o)
        .Option("CanShowRain", "UI设置", "是否可以出现降雨界面")
        .Slider("Camera_z", 0, 2, "摄像机", "设置摄像机距离1")
        .Option("Coins", "金币", "设置金币")
        .Option("NoAds", "无广告", "无广告")
        .MethodButton("UnlockAllWorld", "解锁所有地图")
        .MethodButton("UnlockAllSection", "解锁所有岛屿")
        .MethodButton("UnlockNianShou", "解锁年兽")
        .Option("UseLocalTime_", "本地时间", "本地时间");
#endif
}
