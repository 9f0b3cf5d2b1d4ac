/*
 * Runs the farmer from one physics step, FixedUpdate: it moves, checks the ground, touches what is
 * near, picks one target to propose, drops the targets that no longer hold, works the cells under
 * the tool and offers tools. ScanProposals must run before Leave, which compares the remembered
 * targets with its decision, and Work before WorkArea, which takes its result. Freezing stops the
 * whole step and puts the tool and pose aside until the unfreeze. The super-farmer show and the
 * walks to a tree or fishing place run on tweens, whose callbacks hold a reference to the player
 * and do nothing once it is gone.
 */
#include "actors/PlayerController.h"

#include <algorithm>

#include "actors/CameraRig.h"
#include "actors/Hydravion.h"
#include "actors/HumanSkin.h"
#include "actors/SkinManager.h"
#include "actors/SkinsLoader.h"
#include "actors/SpecialPNJ.h"
#include "core/FarmSave.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "minigames/FishingSpot.h"
#include "monetisation/AnalysticController.h"
#include "monetisation/AnalyticsManager.h"
#include "tools/CreativeCameraManager.h"
#include "ui/ButtonBike.h"
#include "ui/MiniMapController.h"
#include "ui/UIController.h"
#include "world/FieldCell.h"
#include "world/ToolBox.h"
#include "world/Tree.h"
#include "world/World.h"
#include "world/WorldController.h"
#include "world/WorldLayers.h"

using engine::Collider;
using engine::Vector3;

namespace {
// Tools are numbered by the field state they serve, which is why OfferTools can compare a field's
// state with FieldTool directly.
constexpr int kScythe = static_cast<int>(Field::State::Harvest);
constexpr int kCan = static_cast<int>(Field::State::Water);
const Vector3 kUp(0, 1, 0);

// An empty reference is passed over, so a skin may lack a bike, a rod or a bag.
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* o = go.Get()) o->SetActive(shown);
}
}  // namespace

// ---- the stick ----

void PlayerController::OnStickDown() {
    _down = true;
    // Positions are kept in inches, so the same finger travel steers alike on dense and coarse
    // screens. A screen that reports no density counts as 96 dots per inch.
    const float dpi = engine::Screen::Dpi() > 0 ? engine::Screen::Dpi() : 96.0f;
    const Vector3 m = engine::Input::MousePosition();
    _startPos = engine::Vector2(m.x / dpi, m.y / dpi);
}

// Gives the finger's offset from where it went down, in inches and without an upper limit. At 160
// dots per inch, a finger dragged 80 pixels to the right gives (0.5, 0).
engine::Vector2 PlayerController::UpdateJoystick() {
    // A press on the interface or on the open map does not reach the world.
    const MiniMapController* map = MiniMapController::Instance();
    if (engine::Input::GetMouseButtonDown(0) && !UIController::IsPointerOverUIObject() &&
        !(map && map->IsPointerOverMiniMap()))
        OnStickDown();
    if (engine::Input::GetMouseButtonUp(0)) {
        _down = false;
        return engine::Vector2::Zero();
    }
    // ReleaseStick, CanMove(false) and Unfreeze also clear the flag, so a finger that stays on the
    // screen through them steers nothing until it is pressed again.
    if (!_down) return engine::Vector2::Zero();
    const float dpi = engine::Screen::Dpi() > 0 ? engine::Screen::Dpi() : 96.0f;
    const Vector3 m = engine::Input::MousePosition();
    return engine::Vector2(m.x / dpi, m.y / dpi) - _startPos;
}

// Forbidding movement also lets go of the stick and stops the running animation; allowing it again
// only sets the flag, so the player has to press anew.
void PlayerController::CanMove(bool state) {
    _canMove = state;
    if (state) return;
    ReleaseStick();
    if (engine::Animator* a = Animator.Get()) a->SetFloat("Speed", 0);
}

// ---- start, freeze and unfreeze ----

void PlayerController::Init() {
    if (_isInitialized) return;
    // Set before the work, not after: Unfreeze at the end calls Init while this flag is false, and
    // the two would call each other without end.
    _isInitialized = true;
    auto save = GameController::GameSave();
    std::string skin = save ? save->PlayerSkinID : std::string(SkinsLoader::BasePlayer);
    // ChangeSkin writes the skin it is given into the save, so an unknown id is replaced there too
    // and the warning does not come back at the next start.
    if (!SkinsLoader::IsKnownSkin(skin)) {
        engine::Log::Warningf("The saved skin '{}' is no skin of the game: {} is worn", skin, SkinsLoader::BasePlayer);
        skin = std::string(SkinsLoader::BasePlayer);
    }
    ChangeSkin(skin);
    // ChangeSkin has just applied the mode without the show, so this normally finds nothing to
    // change and a farmer who starts as super farmer gets no show.
    CheckForSuperFarmer();
    if (HumanSkin* s = SkinInstance.Get()) {
        SetShown(s->FishingRod, false);
        if (SmoothFXActivation* water = s->FX_Water.Get()) {
            water->OnActivated.Subscribe(this, [] {
                if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->EnableWater(true);
            });
            water->OnDeactivated.Subscribe(this, [] {
                if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->EnableWater(false);
            });
        }
    }
    Unfreeze();
}

void PlayerController::Freeze() {
    // The first freeze keeps what the unfreeze gives back: a second one would keep only "none".
    if (!IsFreeze) {
        // The tool and pose must be read before the lines below overwrite them with "none" and
        // Idle.
        _toolSave = FieldTool;
        _savedAnimState = _curAnimState;
    }
    _canMove = false;
    IsFreeze = true;
    FieldTool = -1;
    SetAnimState(AnimState::Idle, true);
}

// Before initialisation this runs Init instead, which returns here with the flag set. It also
// works without an earlier freeze: the saved tool is then still -1 and the saved pose Idle.
void PlayerController::Unfreeze() {
    if (!_isInitialized) {
        Init();
        return;
    }
    _canMove = true;
    IsFreeze = false;
    // A finger held down through the freeze would otherwise move the farmer at once, measured from
    // a press that may be long past.
    _down = false;
    if (HumanSkin* skin = SkinInstance.Get()) skin->HideSlashes();
    ShowEveryTool(false);
    TakeTool(_toolSave);
    PlayAnimationForTask(FieldTool, true, false);
    SetAnimState(_savedAnimState, false);
}

// For freezes from outside. During the show the farmer is already frozen, so the saved tool and
// pose stay as they are and only the mark is added that tells the show's end not to free it.
void PlayerController::FreezePlayer(bool) {
    if (_inShow) _frozenDuringShow = true;
    Freeze();
}

// Unlike the private Unfreeze, this also withdraws the mark of an outside freeze, so the end of a
// running show is free to unfreeze.
void PlayerController::UnFreeze() {
    _frozenDuringShow = false;
    Unfreeze();
}

void PlayerController::SetInRainMode(bool on) {
    if (!on) {
        UnFreeze();
        return;
    }
    FreezePlayer(false);
    // Has to follow the freeze, which sets Idle. The pose saved for the unfreeze is not touched by
    // it, so the farmer later returns to what it did before the rain.
    SetAnimState(_onBike ? AnimState::Biking : AnimState::Looking);
}

void PlayerController::SetIdleMode(bool on) {
    if (!on) {
        UnFreeze();
        return;
    }
    FreezePlayer(false);
    // Only a rider needs this: Freeze has just set Idle, and the farmer would sit on the bike in a
    // standing pose.
    SetAnimState(_onBike ? AnimState::Biking : AnimState::Idle);
}

// ---- the bike ----

void PlayerController::ToggleBike() {
    const bool riding = !_onBike;
    _onBike = riding;
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) {
        if (riding) sound->PlayOnce("BikeBell", false, 0.7f, 1, 1.7f);
        else sound->PlayOnce("GroundThud", false, 0.1f, 1, 1.7f);
    }
    SetBikeState(riding);
}

// Brings the skin's bike, the flag, the button and the pose into line together. Passing false sets
// Idle even when the farmer was not riding, so callers that want another pose must set it
// afterwards.
void PlayerController::SetBikeState(bool state) {
    if (HumanSkin* skin = SkinInstance.Get()) {
        SetShown(skin->Bike, state);
        SetShown(skin->BikeSpeed, state);
    }
    _onBike = state;
    if (UIController* ui = UIController::Instance())
        if (ButtonBike* bike = ui->BikeButton.Get()) bike->SetState(state);
    if (state) {
        // Riding and field work exclude each other: mounting drops the tool.
        if (IsWorking()) FieldTool = -1;
        SetAnimState(AnimState::Biking);
    } else {
        SetAnimState(AnimState::Idle);
    }
}

// ---- the super farmer ----

void PlayerController::TweenBodyColor(const engine::Color& to, float duration) {
    engine::Renderer* body = Renderer.Get();
    if (!body) return;
    // The skin's renderer may go away while the tween runs; both callbacks ask this reference each
    // time instead of keeping a bare pointer.
    engine::Ref<engine::Renderer> r(body);
    engine::Tween::To<engine::Color>(
        [r] {
            engine::Renderer* b = r.Get();
            // A body whose colour was never overridden starts its fade from white.
            return b && b->PropertyBlock().HasColor("_Color") ? b->PropertyBlock().GetColor("_Color")
                                                               : engine::Color::White();
        },
        [r](engine::Color c) {
            if (engine::Renderer* b = r.Get()) {
                // Works on a copy of the whole block, so other overrides on the renderer survive
                // the change of colour.
                engine::MaterialPropertyBlock block = b->PropertyBlock();
                block.SetColor("_Color", c);
                b->SetPropertyBlock(block);
            }
        },
        to, duration)
        .SetEase(engine::Ease::InQuad)
        .SetLink(gameObject());
}

void PlayerController::EnableSuperFarmer(bool superFarmer, bool playAnim) {
    // Only a real change goes further, which lets CheckForSuperFarmer be called every step without
    // restarting the show or the tint.
    if (IsSuperFarmer == superFarmer) return;
    IsSuperFarmer = superFarmer;
    const HumanSkin* skin = SkinInstance.Get();
    const bool tint = skin && skin->UseSuperFarmerColor;
    if (superFarmer) {
        // With the show no tint starts here; ChangeColor holds the one that goes with its effect.
        if (playAnim) SuperFarmerAnim();
        else if (tint) TweenBodyColor(SuperFarmerMode.FarmerColor, 0.5f);
    } else if (tint) {
        TweenBodyColor(NormalFarmerMode.FarmerColor, 0.5f);
    }
    // ComputeFarmerMode reads the current mode, so it must be chosen first.
    _currentFarmerMode = superFarmer ? SuperFarmerMode : NormalFarmerMode;
    ComputeFarmerMode();
}

// Either the running super-farmer mode or unlimited power is enough; without a save the farmer is
// a normal one.
void PlayerController::CheckForSuperFarmer() {
    auto save = GameController::GameSave();
    const bool on =
        save && ((save->SuperFarmerSave && save->SuperFarmerSave->IsSuperFarmerModeOn()) || save->UnlimitedPower);
    EnableSuperFarmer(on, true);
}

void PlayerController::ChangeColor() {
    HumanSkin* skin = SkinInstance.Get();
    if (!skin) return;
    if (engine::ParticleSystem* fx = skin->FX_SuperFarmer.Get()) fx->Play();
    if (skin->UseSuperFarmerColor) TweenBodyColor(SuperFarmerMode.FarmerColor, 0.25f);
}

void PlayerController::ComputeFarmerMode() {
    HumanSkin* skin = SkinInstance.Get();
    if (!skin) return;
    const FarmerMode& mode = _currentFarmerMode;
    // Puts the mode's object in the first place of a tool and hides the one it replaces. A mode
    // without an object for that tool leaves the skin's own in place, and an object already there
    // is not hidden.
    auto swap = [skin](int tool, const engine::Ref<engine::GameObject>& replacement) {
        auto* objs = skin->ToolObjectsOf(tool);
        if (!objs || !replacement) return;
        if (objs->empty()) {
            objs->push_back(replacement);
            return;
        }
        if (engine::GameObject* old = (*objs)[0].Get(); old && old != replacement.Get()) old->SetActive(false);
        (*objs)[0] = replacement;
    };
    swap(kScythe, mode.Sycthe);
    swap(kCan, mode.WaterCan);
    swap(static_cast<int>(Field::State::Seed), mode.SeedBag);
    if (engine::Animator* a = Animator.Get()) a->SetFloat("SlashingSpeed", mode.SlashingSpeed);
    // Called while the skin still refers to the previous water and seed effects; the next lines
    // may replace both.
    FadeWorkEffects();
    if (mode.WaterFX) skin->FX_Water = mode.WaterFX;
    if (mode.SeedFX) skin->FX_Seed = mode.SeedFX;
}

void PlayerController::SuperFarmerAnim() {
    // Must come before the dismount, which clears _onBike. Dismounting in turn comes before the
    // freeze, so that a first freeze saves the standing pose and not the riding one.
    _wasOnBike = _onBike;
    if (_onBike) SetBikeState(false);
    _inShow = true;
    _frozenDuringShow = false;
    // The private Freeze, not FreezePlayer: that one would mark the show's own freeze as coming
    // from outside, and the farmer would stay frozen at the end.
    Freeze();
    CameraRig* rig = CameraRig::Instance();
    if (rig) rig->SetCameraPreset(CamSuperFarmerPreset, 0.7f, engine::Ease::InOutQuad, true);
    if (engine::Transform* visual = VisualRoot.Get())
        engine::TransformTweens::LocalRotate(visual, Vector3(0, 160, 0), 0.3f).SetLink(gameObject());
    auto showInterface = [](bool shown) {
        UIController* ui = UIController::Instance();
        if (!ui) return;
        if (engine::Transform* signs = ui->SignRoot.Get()) signs->gameObject()->SetActive(shown);
        if (::ToolBox* tools = ui->ToolBox.Get()) tools->gameObject()->SetActive(shown);
    };
    showInterface(false);
    engine::Ref<PlayerController> self(this);
    // The times follow one another: the farmer has turned by 0.3 s, strikes the pose at 0.45 s,
    // the sound plays at 0.7 s as the camera arrives, and at 2.65 s all is given back.
    engine::Tweens::DelayedCall(0.45f, [self] {
        if (PlayerController* p = self.Get()) p->SetAnimState(AnimState::Strong);
    }, false).SetLink(gameObject());
    engine::Tweens::DelayedCall(0.7f, [] {
        if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->Play("SuperFarmer");
    }, true).SetLink(gameObject());
    engine::Tweens::DelayedCall(2.65f, [self, showInterface] {
        PlayerController* p = self.Get();
        if (!p) return;
        p->_inShow = false;
        // A popup or the rain that froze the farmer during the show keeps it frozen.
        if (!p->_frozenDuringShow) p->Unfreeze();
        p->_frozenDuringShow = false;
        // After Unfreeze, since that puts the saved standing pose back and would undo the riding
        // one.
        if (p->_wasOnBike) p->SetBikeState(true);
        GameController* g = GameController::Instance();
        if (CameraRig* r = CameraRig::Instance(); r && g)
            r->SetCameraPreset(g->GamePreset, 0.5f, engine::Ease::InOutQuad, true);
        showInterface(true);
    }, false).SetLink(gameObject());
}

// ---- skins ----

void PlayerController::ChangeSkin(const std::string& skinID) {
    // The base class changes the skin first; all that follows reads the new SkinInstance.
    HumanController::ChangeSkin(skinID);
    if (HumanSkin* skin = SkinInstance.Get()) {
        SetShown(skin->Bike, _onBike);
        SetShown(skin->BikeSpeed, _onBike);
        NormalFarmerMode.Patch(skin->NormalFarmerModer);
        SuperFarmerMode.Patch(skin->SuperFarmerMode);
        NormalFarmerMode.FarmerColor = skin->NormalColor;
        SetShown(skin->WorkerBag, false);
    }
    if (auto save = GameController::GameSave()) {
        // Compared before the save is overwritten, or a new choice could never be told from the
        // old one.
        if (skinID != save->PlayerSkinID) AnalyticsManager::TrackDesignEvent("SelectSkin:Player:" + skinID);
        save->PlayerSkinID = skinID;
    }
    // Makes EnableSuperFarmer see a change when the mode is on. Otherwise it would return early
    // and the new skin would miss the super-farmer tools and colour.
    IsSuperFarmer = false;
    SetBikeState(false);
    auto save = GameController::GameSave();
    EnableSuperFarmer(
        save && ((save->SuperFarmerSave && save->SuperFarmerSave->IsSuperFarmerModeOn()) || save->UnlimitedPower),
        false);
    if (SkinManager* skins = SkinManager::instance()) skins->RefreshMultiplier(skinID);
}

// ---- mini-games ----

void PlayerController::StartShakingTree(const Vector3& treePos) {
    // Stays false during the walk and turns true on arrival, so others can wait for the farmer to
    // stand at the tree.
    JoinedTree = false;
    _isShaking = true;
    _canMove = false;
    const Vector3 here = transform()->Position();
    Vector3 away = here - treePos;
    away.y = 0;
    // A point 0.8 from the trunk on the side the farmer comes from, at the farmer's own height.
    // With the tree at (10, 0, 5) and the farmer at (13, 0, 9), the direction is (0.6, 0, 0.8) and
    // the goal (10.48, 0, 5.64).
    const Vector3 goal = Vector3(treePos.x, here.y, treePos.z) + away.Normalized() * 0.8f;
    // The tween moves the farmer, not the stick, so the running animation has to be asked for by
    // hand.
    if (engine::Animator* a = Animator.Get()) a->SetFloat("Speed", 6);
    if (engine::Transform* visual = VisualRoot.Get()) {
        Vector3 look = treePos - here;
        look.y = 0;
        // Right on the tree's axis there is no direction to look in, and the farmer keeps its
        // heading.
        if (look.SqrMagnitude() > 0) visual->SetRotation(engine::Quaternion::LookRotation(look));
    }
    engine::Ref<PlayerController> self(this);
    engine::TransformTweens::Move(transform(), goal, 0.6f)
        .SetEase(engine::Ease::InOutQuad)
        .SetLink(gameObject())
        .OnComplete([self] {
            PlayerController* p = self.Get();
            if (!p) return;
            // Holds the farmer in place while it shakes; StopShaking gives movement back and keeps
            // only rotation locked.
            if (engine::Rigidbody* body = p->Rigidbody.Get()) body->Constraints = engine::RigidbodyConstraints::FreezeAll;
            p->SetAnimState(AnimState::Tree);
            p->JoinedTree = true;
        });
    const int trees = AnalysticController::TreeAmount();
    // The event carries the count before this tree; the raised count is stored after it.
    AnalysticController::OnInGame(AnalysticController::TreeEventName, trees);
    AnalysticController::SetTreeAmount(trees + 1);
}

void PlayerController::StopShaking() {
    _isShaking = false;
    _canMove = true;
    // If shaking stops during the 0.6 s walk, the tween would otherwise carry the farmer on and,
    // on arrival, lock its body and set the tree pose again.
    engine::Tweens::Kill(transform());
    if (engine::Rigidbody* body = Rigidbody.Get()) body->Constraints = engine::RigidbodyConstraints::FreezeRotation;
    SetAnimState(AnimState::Idle);
}

void PlayerController::StartFishing(const Vector3& fishPos, float yRot, std::function<void()> callback) {
    _canMove = false;
    // Ahead of the running speed below, because dismounting also sets the Idle pose.
    SetBikeState(false);
    if (engine::Animator* a = Animator.Get()) a->SetFloat("Speed", 6);
    if (engine::Transform* visual = VisualRoot.Get()) visual->SetEulerAngles(Vector3(0, -yRot, 0));
    engine::Ref<PlayerController> self(this);
    engine::TransformTweens::Move(transform(), fishPos, 0.6f)
        .SetEase(engine::Ease::InOutQuad)
        .SetLink(gameObject())
        .OnComplete([self, callback] {
            PlayerController* p = self.Get();
            if (!p) return;
            if (engine::Animator* a = p->Animator.Get()) a->SetFloat("Speed", 0);
            // From here physics no longer pushes the farmer. The callback runs last, with the
            // farmer arrived and still; it is not called if the farmer is gone by then.
            if (engine::Rigidbody* body = p->Rigidbody.Get()) body->IsKinematic = true;
            if (callback) callback();
        });
}

void PlayerController::EnterTrialZoneForFirstTime() {
    // Not a freeze: IsFreeze stays false, so the physics step goes on and the tool is not put
    // aside. Only movement waits, until CanMove(true) or an unfreeze.
    _canMove = false;
    SetAnimState(_onBike ? AnimState::Biking : AnimState::Idle, true);
    ReleaseStick();
}

// ---- the physics step ----

bool PlayerController::CheckGround(float dt) {
    // Looks for ground only every 2 to 3 seconds; the steps between count as good.
    _nextBoundCheck -= dt;
    if (_nextBoundCheck >= 0) return true;
    _nextBoundCheck = engine::Random::Range(2.0f, 3.0f);
    // Starting 10 above the farmer finds the ground even after it sank through: at height -4 the
    // ray starts at 6 and still meets ground at 0.
    const Vector3 from = transform()->Position() + Vector3(0, 10, 0);
    if (engine::Physics::Raycast(from, Vector3(0, -1, 0), 1000, engine::LayerMask::Of(WorldLayers::Ground))) {
        _nbBoundStrikes = 0;
        return true;
    }
    engine::Rigidbody* body = Rigidbody.Get();
    // One miss may be a gap, so only the third in a row, some 4 to 6 seconds after the first, puts
    // the farmer back. Any hit in between resets the count.
    if (!body || ++_nbBoundStrikes < 3) return true;
    _nbBoundStrikes = 0;
    WorldController* worlds = WorldController::Instance();
    World* world = worlds ? worlds->CurrentWorld() : nullptr;
    if (world) body->SetPosition(world->PlayerStartPos);
    // Also runs without a current world: the farmer then keeps its place and is only brought to
    // height 0.
    engine::TransformTweens::MoveY(transform(), 0, 0.25f).SetEase(engine::Ease::OutBounce).SetLink(gameObject());
    return false;
}

void PlayerController::TouchAround() {
    static const engine::LayerMask touch = engine::LayerMask::Of(WorldLayers::Interaction) |
                                           engine::LayerMask::Of(WorldLayers::Animal) |
                                           engine::LayerMask::Of(WorldLayers::LockedParcel);
    // Once per touchable, however many of its colliders are in reach: a merchant with two
    // would otherwise sell twice a step.
    std::vector<IDetectable*> touched;
    for (Collider* c : Around(transform()->Position(), 1.25f, touch)) {
        IDetectable* d = DetectableOf(c);
        if (!d || std::find(touched.begin(), touched.end(), d) != touched.end()) continue;
        touched.push_back(d);
        // A touch may freeze the farmer, yet the remaining touchables still get theirs;
        // FixedUpdate looks at the freeze later.
        d->Interact(gameObject());
    }
}

// The colliders the tool reaches in this step. A normal farmer has one common area; for a super
// farmer it depends on the tool in hand.
std::vector<Collider*> PlayerController::ToolArea() const {
    const GameController* game = GameController::Instance();
    const Vector3 pos = transform()->Position();
    const engine::Transform* visual = VisualRoot ? VisualRoot.Get() : transform();
    const Vector3 ahead = visual->Forward();
    const auto q = engine::QueryTriggerInteraction::Collide;
    const HumanSkin* skin = SkinInstance.Get();
    if (!IsSuperFarmer) return NormalToolArea(1);
    if (FieldTool == kCan) {
        // The box turns with the can; a skin without one uses the farmer's heading instead.
        const engine::Transform* can = skin && skin->WateringCanRoot ? skin->WateringCanRoot.Get() : visual;
        return engine::Physics::OverlapBox(pos + ahead * 2, SuperFarmerMode.BoundWater, can->Rotation(), Detection(), q);
    }
    if (FieldTool == kScythe) {
        // The area is taken from the scythe object itself, so its size and place decide what is
        // cut. Without such an object or renderer, the game's harvest box just ahead of the farmer
        // serves.
        if (skin && skin->Tools.size() > 2 && !skin->Tools[2].Objs.empty())
            if (engine::GameObject* scythe = skin->Tools[2].Objs[0].Get())
                if (auto* r = scythe->GetComponentInChildren<engine::Renderer>(true)) {
                    const engine::Bounds b = r->WorldBounds();
                    return engine::Physics::OverlapBox(b.center, b.extents, scythe->transform()->Rotation(),
                                                       Detection(), q);
                }
        return engine::Physics::OverlapBox(pos + ahead, game->HarvestBoundingBox, transform()->Rotation(), Detection(), q);
    }
    // Covers the seed bag and also empty hands: a round area centred 2 ahead, with only the x of
    // the bound as its radius.
    return Around(pos + ahead * 2, SuperFarmerMode.BoundSeed.x, Detection());
}

// The first collider of a known kind decides and ends the scan, so at most one thing is proposed
// per step. The crop is set only for a cell with a field, and is null otherwise.
PlayerController::Proposal PlayerController::ScanProposals(std::shared_ptr<CropData>& crop) {
    crop.reset();
    UIController* ui = UIController::Instance();
    for (Collider* c : Around(transform()->Position(), 1.5f, Detection())) {
        IDetectable* d = DetectableOf(c);
        if (!d) continue;
        if (auto* plane = dynamic_cast<Hydravion*>(d)) {
            if (ui) ui->ProposeHydravion(plane);
            return Proposal::Hydravion;
        }
        if (auto* cell = dynamic_cast<FieldCell*>(d)) {
            Field* field = cell->ParentField();
            // Remembered here but offered later, by OfferTools, once Leave and Work have settled
            // the field and tool.
            CurrentField = field;
            if (field) crop = field->Crop;
            return Proposal::Cell;
        }
        if (auto* tree = dynamic_cast<::Tree*>(d)) {
            CurrentTree = tree;
            return Proposal::Tree;
        }
        if (auto* pnj = dynamic_cast<SpecialPNJ*>(d)) {
            // The tool bar's own knowledge of a character offer comes with the tool bar.
            if (pnj != CurrentPNJ.Get()) {
                // Tree and field are forgotten before the character's button is offered. Left set,
                // they would make Leave hide the tool bar in this same step, and the new button
                // with it.
                CurrentTree.Reset();
                CurrentField.Reset();
                CurrentPNJ = pnj;
                if (ui) {
                    ui->Hidetool();
                    ui->TryProposePNJButton(pnj);
                }
            }
            return Proposal::PNJ;
        }
        if (auto* spot = dynamic_cast<FishingSpot*>(d)) {
            // A spot that is not ready is not offered, but still decides the scan; it is looked at
            // again each step and offered once ready.
            if (spot->IsReady() && spot != CurrentFishingSpot.Get()) {
                CurrentFishingSpot = spot;
                if (ui) ui->TryProposeFishing(spot);
            }
            return Proposal::FishingSpot;
        }
    }
    return Proposal::None;
}

void PlayerController::Leave(Proposal decided, const std::shared_ptr<CropData>& crop) {
    UIController* ui = UIController::Instance();
    auto hide = [ui] {
        if (ui) ui->Hidetool();
    };
    // Leaves the field when the scan found something else or when the crop changed. Stepping from
    // one crop straight onto another drops the new field too and hides the old offer; the next
    // step finds it again and offers its tool. A null crop on either side is no change of crop.
    if ((decided != Proposal::Cell && CurrentField) || (crop && _prevCrop && crop != _prevCrop)) {
        CurrentField.Reset();
        hide();
        if (GameController* game = GameController::Instance()) game->CheckAdEvents();
    }
    // Stored every step, null included, so the comparison is always with the step just before.
    _prevCrop = crop;
    if (decided != Proposal::Tree && CurrentTree) {
        CurrentTree.Reset();
        hide();
    }
    if (decided != Proposal::PNJ && CurrentPNJ) {
        CurrentPNJ.Reset();
        hide();
    }
    if (decided != Proposal::FishingSpot && CurrentFishingSpot) {
        CurrentFishingSpot.Reset();
        hide();
    }
}

bool PlayerController::Work() {
    // Shaking and riding have poses of their own, which the return to Idle must not replace.
    if (!IsWorking() && !_isShaking && !_onBike) {
        // Only on the step work ends; afterwards _taskInt is already NoTask and the pose is left
        // alone.
        if (_taskInt != NoTask) SetAnimState(AnimState::Idle);
        _taskInt = NoTask;
        FieldTool = -1;
        return false;
    }
    // True only when the scythe is in hand and there is a ripe cell to cut; other tools do not
    // even look.
    return FieldTool == kScythe && CutRipeCell();
}

void PlayerController::OfferTools() {
    UIController* ui = UIController::Instance();
    if (!ui) return;
    // A farmer who already holds the tool for the field's state gets no offer. The field is
    // offered through its first cell, so one without cells offers nothing.
    if (Field* field = CurrentField.Get(); field && static_cast<int>(field->FieldState()) != FieldTool) {
        FieldCell* first = field->FieldCells.empty() ? nullptr : field->FieldCells.front().Get();
        if (first) ui->ProposeTool(first, static_cast<int>(field->FieldState()));
    }
    // Trees need no field tool, hence -1; a tree still playing its growth is offered only when
    // that has ended.
    if (::Tree* tree = CurrentTree.Get(); tree && !tree->IsInGrowingAnimation()) ui->ProposeTool(tree, -1);
}

void PlayerController::FixedUpdate() {
    GameController* game = GameController::Instance();
    if (!game || game->IsInMiniGame || CreativeCameraManager::IsEnabled || IsFreeze || !SkinInstance) return;
    HandleMovement();
    // After the farmer was put back at the start, what lay around the old place no longer counts,
    // so the step ends here.
    if (!CheckGround(engine::Time::DeltaTime())) return;
    TouchAround();
    const std::vector<Collider*> area = ToolArea();
    std::shared_ptr<CropData> crop;
    const Proposal decided = ScanProposals(crop);
    Leave(decided, crop);
    const bool cutting = Work();
    WorkArea(area, cutting);
    // A touch that froze the farmer (a parcel opening, a popup) ends the step.
    if (IsFreeze) return;
    // After Work, which may just have set the tool to none.
    if (HumanSkin* skin = SkinInstance.Get()) skin->ShowTool(FieldTool);
    OfferTools();
    if (ClampPlayerY) {
        Vector3 p = transform()->Position();
        // A farmer pushed up to 1.2 comes back to 0.7, one sunk to -0.5 to -0.1. The position is
        // written only when the height changed, so an ordinary step leaves the body alone.
        const float y = engine::Mathf::Clamp(p.y, -0.1f, 0.7f);
        if (y != p.y) {
            p.y = y;
            if (engine::Rigidbody* body = Rigidbody.Get()) body->SetPosition(p);
            else transform()->SetPosition(p);
        }
    }
    // Notices the end of the mode. A normal farmer is not checked here, so switching it on has to
    // come from a call elsewhere.
    if (IsSuperFarmer) CheckForSuperFarmer();
}
