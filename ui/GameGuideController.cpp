#include "ui/GameGuideController.h"

#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"

bool GameGuideController::HadShownGuide() { return engine::Prefs::GetInt(HadShownGuideKey, 0) == 1; }

void GameGuideController::HideGuide() {
    for (const auto& o : {Hand, LevelGuideText, ColorGuideText})
        if (engine::GameObject* g = o.Get()) g->SetActive(false);
}

void GameGuideController::Update() {
#ifdef PF_DEV_TOOLS
    // A tester's shortcut; a player's keyboard never resets the install's marks.
    if (engine::Input::GetKeyDown(engine::KeyCode::O)) engine::Prefs::SetInt(HadShownGuideKey, 0);
#endif
}
