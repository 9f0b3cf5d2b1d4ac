/*
 * Polls the back key in Update and passes it to the first taker: the open exit dialog, then the
 * UIController, then OpenExitDialog. The game is saved before the exit question and when the
 * application goes to the background. Awake publishes the instance through which other code
 * reaches the detector.
 */
#include "monetisation/ExitDetector.h"

#include "core/GameController.h"
#include "core/GameManagerBase.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "monetisation/Vorn/PayManager.h"
#include "monetisation/VornAdsManager.h"
#include "ui/UIController.h"

void ExitDetector::Awake() { _instance = engine::Ref<ExitDetector>(this); }

void ExitDetector::OnDestroy() {
    // A newer detector may have registered itself already; its entry must survive the end of this
    // one.
    if (_instance.Get() == this) _instance = {};
}

void ExitDetector::Start() { engine::Input::SetMultiTouchEnabled(false); }

void ExitDetector::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::M)) VornAdsManager::isInternetReady = !VornAdsManager::isInternetReady;
    if (!engine::Input::BackPressed()) return;
    // The exit dialog is on top of everything: the back key cancels it.
    if (ExitView::IsShowing()) {
        if (ExitView* view = exitPopup.Get()) view->OnCanelBtnClick();
        return;
    }
    // The interface closes its top screen, or comes back here for the exit question.
    if (UIController* ui = UIController::Instance()) {
        ui->HandleBackButton();
        return;
    }
    OpenExitDialog();
}

void ExitDetector::OpenExitDialog() {
    if (ExitView::IsShowing()) return;
    // Saved before either dialog opens, because the exit button of ExitView does not save the game
    // itself.
    if (GameManagerBase* game = GameManagerBase::Instance()) game->SaveGame();
    if (Vorn::PayManager::Instance()->IsSupportExit()) {
        Vorn::PayManager::Instance()->OpenExitGame();
        return;
    }
    if (ExitView* view = exitPopup.Get()) {
        view->gameObject()->SetActive(true);
        view->Show();
    }
}

void ExitDetector::OnApplicationPause(bool paused) {
    if (!paused) return;
    GameController* game = GameController::Instance();
    // A pause during start-up must not save a game that is not set up yet.
    if (!game || !game->isInitialized) return;
    engine::Log::Info("Application pauses");
    game->SaveGame();
}
