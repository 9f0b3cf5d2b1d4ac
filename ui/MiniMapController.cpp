/*
 * Opens and closes the map, scrolls its camera, sorts cells into sections and runs boat travel.
 * Opening and closing go through SetVisible, which guards the change and calls SetActive to switch
 * camera, interface, camera preset and player movement together. Cells arrive through AddCell as
 * they register and give each section its dock and merchant parcels, which RefreshSections and
 * Travel rely on. Travel hides the jump behind the fading travel image and ends by closing the
 * map.
 */
#include "ui/MiniMapController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "actors/Boat.h"
#include "actors/PlayerController.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "monetisation/AnalyticsManager.h"
#include "monetisation/VornAdsManager.h"
#include "ui/MiniMapCell.h"
#include "ui/MiniMapSection.h"
#include "ui/MiniMapVideoManager.h"
#include "ui/MiniMapVideoPanel.h"
#include "ui/PopupRain.h"
#include "ui/UIController.h"
#include "ui/WorldSelectorPicto.h"
#include "world/Parcel.h"
#include "world/SectionFinal.h"
#include "world/World.h"
#include "world/WorldController.h"

namespace {
PlayerController* Player() {
    GameController* game = GameController::Instance();
    return game ? game->Player.Get() : nullptr;
}

// False when the world or its final section is missing, so closing the map then restores the game
// camera.
bool InFinalSection() {
    WorldController* worlds = WorldController::Instance();
    World* world = worlds ? worlds->CurrentWorld() : nullptr;
    SectionFinal* final = world ? world->SectionFinal.Get() : nullptr;
    return final && final->IsInFinalSection();
}

void SetCameraPreset(const CameraRig::CameraPreset& preset, float multiplier, engine::Ease ease) {
    if (CameraRig* rig = CameraRig::Instance()) rig->SetCameraPreset(preset, multiplier, ease, true);
}
}  // namespace

void MiniMapController::Awake() {
    _instance = this;
    // The whole world shows on the map, its sleeping sections too.
    WorldController::OnWorldLoaded.Subscribe(this, [] {
        WorldController* worlds = WorldController::Instance();
        if (!worlds) return;
        for (const auto& p : worlds->Parcels)
            if (Parcel* parcel = p.Get())
                if (engine::GameObject* go = parcel->MiniMapCell.Get())
                    if (auto* cell = go->GetComponent<MiniMapCell>()) cell->Register();
    });
    // The map's interface carries its close button.
    if (engine::GameObject* hud = HUD.Get())
        if (engine::Transform* close = hud->transform()->Find("CloseButton"))
            if (auto* button = close->gameObject()->GetComponent<engine::Button>())
                button->OnClick.AddListener([self = engine::Ref<MiniMapController>(this)] {
                    if (MiniMapController* map = self.Get()) map->OnClick_Close();
                });
}

void MiniMapController::OnDestroy() {
    // Only the current instance clears the pointer, so destroying an older map leaves a newer one
    // registered.
    if (_instance == this) _instance = nullptr;
}

std::string MiniMapController::TrackingPrefix() {
    WorldController* worlds = WorldController::Instance();
    const int index = worlds ? worlds->CurrentWorldIndex : 0;
    return index == 0 ? "Minimap:" : "Minimap" + std::to_string(index) + ":";
}

// Switches everything off directly, because SetVisible(false) returns at once while _isActive is
// already false.
void MiniMapController::Init() {
    _isActive = false;
    if (engine::GameObject* hud = HUD.Get()) hud->SetActive(false);
    if (UIController* ui = UIController::Instance())
        if (engine::Image* image = ui->TravelTransitionImage.Get()) {
            image->Color = engine::Color(image->Color.r, image->Color.g, image->Color.b, 0);
            image->gameObject()->SetActive(false);
        }
    if (engine::Camera* cam = MiniMapCam.Get()) cam->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
}

// Repeated calls with the same state do nothing. The rain popup blocks opening but not closing,
// and an empty origin opens the map without tracking.
void MiniMapController::SetVisible(bool visible, const std::string& trackingOrigin) {
    if (visible == _isActive) return;
    if (visible && PopupRain::isShowing()) return;
    if (visible && !trackingOrigin.empty()) AnalyticsManager::TrackDesignEvent(TrackingPrefix() + "Open:" + trackingOrigin);
    // Set before SetActive, whose RefreshSections reads it to decide on the travel buttons.
    _isActive = visible;
    SetActive(visible);
    // Ads come after SetActive: closing the map may close a preview there, which shows the origin
    // ads again, so the hide has to be the later call.
    if (VornAdsManager* ads = VornAdsManager::instance()) {
        if (visible) ads->showOriginAds();
        else VornAdsManager::hideOriginAds();
    }
}

void MiniMapController::CloseInstant() { SetVisible(false, ""); }

void MiniMapController::SetActive(bool value) {
    PlayerController* player = Player();
    if (engine::Camera* cam = MiniMapCam.Get()) {
        engine::Transform* t = cam->transform();
        engine::Vector3 pos = t->Position();
        // Without a player the camera keeps its last place. Only x changes here; height and depth
        // stay as they are.
        if (player) {
            const float x = player->transform()->Position().x;
            pos.x = FocusOnSection ? GetSectionX(x) : x;
        }
        t->SetPosition(pos);
        cam->gameObject()->SetActive(value);
    }
    // The request serves one switch only, so the next opening centres on the player unless a dock
    // asks again.
    FocusOnSection = false;
    UIController* ui = UIController::Instance();
    if (ui)
        if (engine::GameObject* screen = ui->GameScreen.Get()) screen->SetActive(!value);
    if (engine::GameObject* hud = HUD.Get()) hud->SetActive(value);
    if (value) {
        SetCameraPreset(MiniMapPreset, 1, engine::Ease::Linear);
        WorldController* worlds = WorldController::Instance();
        // The buttons are built at the first opening that has a world controller and a prefab,
        // then reused. Each gets its index in WorldDescs, so a failed instantiation skips a button
        // without shifting the numbers of the rest.
        if (_worldButtons.empty() && worlds && WorldButtonPrefab.IsSet()) {
            for (size_t i = 0; i < worlds->WorldDescs.size(); ++i) {
                engine::GameObject* go = WorldButtonPrefab.Instantiate(MiniMapWorldButtonsRoot.Get());
                auto* button = go ? go->GetComponent<WorldSelectorPicto>() : nullptr;
                if (!button) continue;
                const WorldDescription& d = worlds->WorldDescs[i];
                button->Init(static_cast<int>(i), d.Picto, d.WorldColor);
                _worldButtons.emplace_back(button);
            }
        }
    } else {
        // A world's preview opened from the map's buttons goes with the map.
        if (MiniMapVideoManager* videos = MiniMapVideoManager::instance())
            if (MiniMapVideoPanel* preview = videos->miniMapVideoPanel.Get(); preview && preview->IsShowing()) preview->Close();
        // Gives back the movement that MapButton took away, whichever way the map was closed.
        if (player) player->CanMove(true);
        // In the final section the game preset is left unset, so closing the map does not pull the
        // camera to it.
        if (!InFinalSection())
            if (GameController* game = GameController::Instance())
                SetCameraPreset(game->GamePreset, 0.5f, engine::Ease::InOutQuad);
    }
    // Runs on closing too: _isActive is false by then, so the travel buttons go off.
    RefreshSections();
    gameObject()->SetActive(value);
    // The world buttons look again at every opening (they are enabled with the map).
    if (value)
        for (const auto& b : _worldButtons)
            if (WorldSelectorPicto* button = b.Get()) button->RefreshLook();
}

// Counts the unlocked docks in a first pass, because each button depends on the total. With one
// unlocked dock no travel button shows; with two, both sections show theirs, and sections whose
// dock is locked stay without.
void MiniMapController::RefreshSections() {
    int docks = 0;
    for (const auto& s : Sections)
        if (MiniMapSection* section = s.Get()) {
            section->RefreshMerchantButton();
            if (section->DockUnlocked()) ++docks;
        }
    for (const auto& s : Sections)
        if (MiniMapSection* section = s.Get())
            if (engine::GameObject* button = section->TravelButton.Get())
                button->SetActive(docks >= 2 && section->DockUnlocked() && _isActive);
}

// Removes cells and POI objects but keeps a section's other children, such as its buttons. The
// children are gathered first so that nothing is destroyed during the walk. Clearing both parcels
// makes the section count as having no unlocked dock until new cells report theirs.
void MiniMapController::ClearMap() {
    for (const auto& s : Sections) {
        MiniMapSection* section = s.Get();
        if (!section) continue;
        std::vector<engine::GameObject*> doomed;
        for (engine::Transform* child : section->transform()->Children())
            if (child->gameObject()->GetComponent<MiniMapCell>() || child->gameObject()->CompareTag("POI"))
                doomed.push_back(child->gameObject());
        for (engine::GameObject* go : doomed) engine::Object::Destroy(go);
        section->SetDockParcel(nullptr);
        section->SetMerchantParcel(nullptr);
    }
}

// Files the cell under the section that covers its x position. An x outside the sections leaves
// the cell where it was. Cell and POI must become children of the section, since ClearMap searches
// only there.
void MiniMapController::AddCell(MiniMapCell& cell) {
    WorldController* worlds = WorldController::Instance();
    if (!worlds) return;
    const int index = worlds->GetSectionIndexForX(cell.transform()->Position().x);
    if (index < 0 || index >= static_cast<int>(Sections.size())) return;
    MiniMapSection* section = Sections[static_cast<size_t>(index)].Get();
    if (!section) return;
    cell.transform()->SetParent(section->transform(), true);
    if (engine::GameObject* poi = cell.POI.Get()) poi->transform()->SetParent(section->transform(), true);
    Parcel* parcel = cell.Parcel.Get();
    if (!parcel) return;
    // A later dock or merchant cell in the same section replaces the earlier one.
    if (parcel->IsDock) section->SetDockParcel(parcel);
    if (parcel->Merchant) section->SetMerchantParcel(parcel);
}

// Finds the nearest section by x. With sections at 0 and 40, an x of 25 is 25 and 15 away, so 40
// is returned. A tie keeps the earlier section, and with no sections x itself comes back.
float MiniMapController::GetSectionX(float x) const {
    float best = x;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& s : Sections)
        if (const MiniMapSection* section = s.Get()) {
            const float sx = section->transform()->Position().x;
            if (std::abs(sx - x) < bestDistance) {
                bestDistance = std::abs(sx - x);
                best = sx;
            }
        }
    return best;
}

// Casts a ray from the map's own camera against the MiniMap layer only, so other objects in view
// do not count. It is false while the map is closed.
bool MiniMapController::IsPointerOverMiniMap() const {
    const engine::Camera* cam = MiniMapCam.Get();
    if (!_isActive || !cam) return false;
    const engine::Ray ray = cam->ScreenPointToRay(engine::Input::MousePosition());
    engine::RaycastHit hit;
    return engine::Physics::Raycast(ray, hit, engine::Physics::Infinity, engine::LayerMask::GetMask({"MiniMap"}));
}

void MiniMapController::Update() {
    if (_isActive) Drag();
}

// A drag starts with a press on the map that no UI object covers, and that frame only stores the
// pointer. It ends on release or when the pointer leaves the map; coming back needs a new press.
void MiniMapController::Drag() {
    engine::Camera* cam = MiniMapCam.Get();
    if (!cam) return;
    const engine::Vector3 pointer = engine::Input::MousePosition();
    const bool pressed = engine::Input::GetMouseButtonDown(0);
    if (pressed && !IdleUI::IsPointerOverUIObject() && IsPointerOverMiniMap() && !isOverMiniMap) {
        isOverMiniMap = true;
    } else if (engine::Input::GetMouseButtonUp(0) || !IsPointerOverMiniMap() || !isOverMiniMap) {
        isOverMiniMap = false;
        return;
    } else {
        // Turns pixels into world units, with the height kept at 1 or more to avoid dividing by
        // zero. At size 10 and height 1000, a pointer moved 100 pixels left gives 100 * 0.01 = 1,
        // and ScrollingSpeed 5 moves the camera 5 units right.
        const float scale = cam->OrthographicSize / static_cast<float>(std::max(1, engine::Screen::Height()));
        const engine::Vector3 delta = (_startWpos - pointer) * scale;
        engine::Vector3 pos = cam->transform()->Position() + engine::Vector3(delta.x * ScrollingSpeed, 0, delta.y * ScrollingSpeed);
        pos.x = std::clamp(pos.x, Bounds.x, Bounds.y);
        // Height and depth are fixed, so the map scrolls sideways only.
        cam->transform()->SetPosition(engine::Vector3(pos.x, 24, -21));
    }
    // Each frame measures from the previous one, so the pointer is stored after a press and after
    // every drag step.
    _startWpos = pointer;
}

// Runs in steps: fade the image in, move player and camera while it covers the screen, then fade
// it out and close the map. A section without a dock parcel is ignored. The caller checks whether
// the dock is unlocked, as RefreshSections does by hiding the button.
void MiniMapController::Travel(int sectionIndex) {
    if (_isTravelling) return;
    if (sectionIndex < 0 || sectionIndex >= static_cast<int>(Sections.size())) return;
    MiniMapSection* section = Sections[static_cast<size_t>(sectionIndex)].Get();
    Parcel* dock = section ? section->DockParcel() : nullptr;
    if (!dock) return;
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->Play("Travel", false, 0.25f, 1);
    if (PlayerController* player = Player()) player->ReleaseStick();
    // Must be set before the fade: without an image the callback runs inside that call, and its
    // branch for a missing dock clears the flag.
    _isTravelling = true;
    FocusOnSection = false;
    engine::Ref<MiniMapController> self(this);
    // The dock may be destroyed during the fade, so it is held by Ref; if it is gone, the image
    // fades out again and the map stays open.
    engine::Ref<Parcel> target(dock);
    FadeTravelImage(0, 1, 0.4f, [self, target] {
        MiniMapController* map = self.Get();
        Parcel* parcel = target.Get();
        if (!map) return;
        if (!parcel) {
            map->_isTravelling = false;
            FadeTravelImage(1, 0, 0.4f);
            return;
        }
        SetCameraPreset(map->EndTravelingPreset, 0, engine::Ease::OutQuad);
        const engine::Vector3 at = parcel->transform()->Position() + engine::Vector3(-0.8f, 0, 3);
        if (PlayerController* player = Player()) {
            player->transform()->SetPosition(at);
            if (engine::Transform* visual = player->VisualRoot.Get()) visual->SetEulerAngles(engine::Vector3::Zero());
        }
        // The rig is put at the player's new place as well, so it does not have to cross the world
        // to follow.
        if (CameraRig* rig = CameraRig::Instance()) rig->transform()->SetPosition(at);
        AnalyticsManager::TrackDesignEvent(TrackingPrefix() + "TravelTo:" + parcel->TrackingIndex());
        engine::Tweens::DelayedCall(0, [self, target] {
            MiniMapController* m = self.Get();
            if (!m) return;
            FadeTravelImage(1, 0, 0.4f);
            if (Parcel* p = target.Get())
                if (Boat* boat = p->gameObject()->GetComponentInChildren<Boat>(true)) boat->PlaySmoke(0.8f);
            SetCameraPreset(m->MiniMapPreset, 2, engine::Ease::OutQuad);
            // Closing comes after the map preset, so outside the final section the game preset is
            // set last. It also lets the player move again.
            m->SetVisible(false, "");
            m->_isTravelling = false;
        }, true);
    });
}

void MiniMapController::OnClick_Close() {
    SetVisible(false, "");
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->Play("MapClosing", false, 1, 1);
}

// Starts from the given alpha whatever the image had before, keeping its colour.
void MiniMapController::FadeTravelImage(float from, float to, float duration, std::function<void()> then) {
    UIController* ui = UIController::Instance();
    engine::Image* image = ui ? ui->TravelTransitionImage.Get() : nullptr;
    if (!image) {
        if (then) then();
        return;
    }
    image->gameObject()->SetActive(true);
    image->Color = engine::Color(image->Color.r, image->Color.g, image->Color.b, from);
    engine::Ref<engine::Image> ref(image);
    engine::UiTweens::Fade(image, to, duration).SetUpdate(true).OnComplete([ref, to, then] {
        // A fully faded image is switched off, while one left opaque stays on for the next fade.
        // The callback runs even if the image was destroyed meanwhile, so Travel can still finish.
        if (engine::Image* img = ref.Get(); img && to <= 0) img->gameObject()->SetActive(false);
        if (then) then();
    });
}
