/*
 * Runs a world's map button: its look, its click and the shared travel routine. Init gives the
 * button its world and colour, and RefreshLook repaints it from the save and the current world,
 * both then and on later enables. A click on an unlocked world goes through a deferred call to
 * TravelBehindFades, which VideoView uses too. IsWorldUnlocked is the one lock test behind the
 * map, the tabs and the video view.
 */
#include "ui/WorldSelectorPicto.h"

#include "core/DeferredCalls.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/MiniMapController.h"
#include "ui/MiniMapVideoManager.h"
#include "world/WorldController.h"

namespace {
void Show(const engine::Ref<engine::Image>& image, bool shown) {
    if (engine::Image* i = image.Get()) i->gameObject()->SetActive(shown);
}
}  // namespace

// With no save, everything counts as locked. The limit is inclusive: with MaxAuthorizedLevel at 3,
// world 3 can be unlocked and world 4 can't, even if it has a record. Without a GameController the
// record alone decides.
bool WorldSelectorPicto::IsWorldUnlocked(int index) {
    auto save = GameController::GameSave();
    GameController* game = GameController::Instance();
    return save && save->GetWorldSave(index, false) && (!game || index <= game->MaxAuthorizedLevel);
}

void WorldSelectorPicto::Awake() {
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->OnClick.AddListener([self = engine::Ref<WorldSelectorPicto>(this)] {
            if (WorldSelectorPicto* p = self.Get()) p->OnClick();
        });
}

void WorldSelectorPicto::Init(int index, const std::shared_ptr<engine::Sprite>& picto, const engine::Color& color) {
    Index = index;
    // A null picture leaves the image already on the button.
    if (engine::Image* image = Picto.Get(); image && picto) image->Sprite = picto;
    _mainColor = color;
    _initialized = true;
    RefreshLook();
}

void WorldSelectorPicto::OnEnable() {
    // Before Init, Index is still 0 and the colour white, so painting would show world 0's state
    // on any button.
    if (_initialized) RefreshLook();
}

void WorldSelectorPicto::RefreshLook() {
    WorldController* worlds = WorldController::Instance();
    const bool current = worlds && Index == worlds->CurrentWorldIndex;
    const bool unlocked = IsWorldUnlocked(Index);
    Show(SelectedOutline, current);
    Show(LockImage, !unlocked);
    if (engine::Image* bg = Background.Get()) bg->Color = unlocked ? _mainColor : engine::Color(0.5f, 0.5f, 0.5f, 1);
    if (engine::Image* picto = Picto.Get()) picto->Color = unlocked ? engine::Color::White() : engine::Color(0, 0, 0, 0.36f);
    // The dot marks a locked world whose preview has not been shown yet.
    Show(redPoint, !unlocked && !current && !MiniMapVideoManager::HadShownMiniMapVideo(Index));
}

void WorldSelectorPicto::OnClick() {
    WorldController* worlds = WorldController::Instance();
    if (!worlds || Index == worlds->CurrentWorldIndex) return;
    if (!IsWorldUnlocked(Index)) {
        if (MiniMapVideoManager* videos = MiniMapVideoManager::instance()) videos->ShowMiniMapVideo(Index);
        // Hidden directly, without waiting for the next RefreshLook.
        Show(redPoint, false);
        return;
    }
    OnWorldSelectorPictoClick.Raise();
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->Play("PlaneShort", false, 1, 1);
    // The deferred call carries a copy of the index and never touches this button.
    const int index = Index;
    // The map's button lives through the world change; the travel runs on the world controller.
    DeferredCalls::InvokeNextFrame(worlds, [index] {
        if (MiniMapController* map = MiniMapController::Instance()) map->CloseInstant();
        TravelBehindFades(index);
    });
}

// The world change sits in the first fade's callback, and the fade back out is started after
// ChangeWorld returns.
void WorldSelectorPicto::TravelBehindFades(int index) {
    MiniMapController::FadeTravelImage(0, 1, 0.2f, [index] {
        WorldController* wc = WorldController::Instance();
        if (!wc) return;
        // Set before ChangeWorld so the flag is already up when the load begins.
        if (GameController* game = GameController::Instance()) game->TweenCameraWhenLoaded = true;
        wc->ChangeWorld(index);
        MiniMapController::FadeTravelImage(1, 0, 0.2f);
    });
}
