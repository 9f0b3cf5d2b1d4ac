/*
 * Runs a fishing game as a chain of timed callbacks around a per-frame duel. StartMiniGame swaps
 * the view under a white flash and places the player, whose arrival sets _ready; Update then casts
 * the bait, and the end of the cast leads to CallFish, which sets _hookedFish. While a fish is
 * hooked, Update turns taps and flicks into line tension and progress until OnFishHauledUp books
 * the catch. From there the game either offers another throw, where Reset clears _throwing so that
 * Update casts again, or ends, credits the loot and destroys itself. Delayed steps hold a Ref and
 * test it when they run, because the game may be gone by then.
 */
#include "minigames/MiniGameFishing.h"

#include <algorithm>
#include <cmath>

#include "actors/CameraRig.h"
#include "actors/HumanSkin.h"
#include "actors/PlayerController.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "minigames/Fish.h"
#include "monetisation/AnalysticController.h"
#include "monetisation/AnalyticsManager.h"
#include "ui/CustomButton.h"
#include "ui/TutoManager.h"
#include "ui/UIController.h"
#include "ui/localization/LocalizationManager.h"
#include "world/WorldController.h"

using engine::Ref;
using engine::Vector3;

namespace {

// An unset or dead reference is skipped, so callers can pass optional scene objects without
// testing them first.
void SetActive(const Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* go = object.Get()) go->SetActive(on);
}

// A delay on the real-time clock that outlives the game object's deactivation.
void After(float seconds, std::function<void()> action) { engine::Tweens::DelayedCall(seconds, std::move(action), true); }

void ShowSpotSides(FishingSpot* spot, bool on) {
    if (!spot) return;
    for (const auto& side : spot->Spots)
        if (engine::Transform* t = side.Get()) t->gameObject()->SetActive(on);
}

// Falls back to a point 1.5 above the player's origin when the skin or its rod tip is missing, and
// to the world origin without a player, so the line and the cast have an end point in each case.
Vector3 RodTipOf(PlayerController* player) {
    HumanSkin* skin = player ? player->SkinInstance.Get() : nullptr;
    if (skin && skin->RodTip) return skin->RodTip->Position();
    return player ? player->transform()->Position() + Vector3(0, 1.5f, 0) : Vector3::Zero();
}

}  // namespace

std::string MiniGameFishing::MiniGameSentence() const {
    LocalizationManager* loc = LocalizationManager::Instance();
    return loc ? loc->Localize("MiniGameFishMsg") : std::string();
}

PlayerController* MiniGameFishing::Player() const {
    // Looked up on first use and kept; while the reference is unset, each call tries the game
    // controller again.
    if (!_player)
        if (GameController* game = GameController::Instance()) _player = game->Player;
    return _player.Get();
}

engine::Transform* MiniGameFishing::CurrentSpot() const {
    // The side is chosen once and then kept, so camera, player, fish and clean-up agree on it even
    // if the children of the two sides change during the game.
    if (_currentSpot) return _currentSpot.Get();
    FishingSpot* spot = _spot.Get();
    if (!spot || spot->Spots.size() < 2) return nullptr;
    engine::Transform* right = spot->Spots[0].Get();
    // Entry 0 is the right side and wins while it still has children; otherwise entry 1 is used.
    // EndMiniGame destroys the children of the side just fished, so after a game on the right the
    // next choice falls on the left unless the right has been filled again.
    _currentSpot = right && !right->Children().empty() ? spot->Spots[0] : spot->Spots[1];
    return _currentSpot.Get();
}

bool MiniGameFishing::IsGameOnRight() const {
    FishingSpot* spot = _spot.Get();
    return spot && !spot->Spots.empty() && CurrentSpot() == spot->Spots[0].Get();
}

// ---- the start ----

void MiniGameFishing::StartMiniGame(IMiniGameObject* owner, bool activeHUD) {
    MiniGame::StartMiniGame(owner, activeHUD);
    ListenToCloseButton();
    UIController* ui = UIController::Instance();
    // Its handler is set, but the button shows only between two fish.
    if (ui)
        if (CustomButton* close = ui->CloseMiniGameButton.Get()) close->gameObject()->SetActive(false);
    // The cast gives null when the owner is not a FishingSpot, which is why the spot is tested
    // before each use further on.
    _spot = Ref<FishingSpot>(dynamic_cast<FishingSpot*>(owner));
    FishingSpot* spot = _spot.Get();
    if (ui)
        if (auto* fill = ui->MinigameFillBar.Get()) fill->FillAmount = 0;
    const float shadowFrom = engine::RenderSettings::GetShadowDistance();
    engine::Tweens::Float(shadowFrom, 25, 1.5f, [](float d) { engine::RenderSettings::SetShadowDistance(d); }).SetUpdate(true);
    _tries = 0;

    const bool right = IsGameOnRight();
    // A quarter turn to either side for an upright spot, or 180 and 0 for a horizontal one. The
    // camera takes 180 minus this angle: an upright right side gives 180 + 90 = 270, a horizontal
    // right side gives 0.
    float rotY = right ? -90.0f : 90.0f;
    if (spot && spot->Horizontal()) rotY = right ? 180.0f : 0.0f;
    transform()->SetLocalEulerAngles(Vector3(0, right ? 180.0f : 0.0f, 0));

    GameController* game = GameController::Instance();
    CameraRig::CameraPreset preset = game ? game->FishingPreset : CameraRig::CameraPreset{};
    preset.HorrizontalRotation.Value = 180 - rotY;
    preset.HorrizontalRotation.Duration = 0.5f;
    // Stretches the whole opening. Only the right side of a horizontal spot has rotY above 179 and
    // takes 4; the other three cases take 3. The delays below are multiples of m, so they keep
    // their order when it changes.
    const float m = rotY > 179 ? 4.0f : 3.0f;

    SetActive(SceneRoot, false);
    SetActive(SuperBubbleBurst, false);

    // The white flash over the change of view.
    Ref<engine::Image> flash = ui ? ui->TravelTransitionImage : Ref<engine::Image>{};
    if (engine::Image* image = flash.Get()) {
        image->gameObject()->SetActive(true);
        image->Color = engine::Color(1, 1, 1, 0);
        auto alpha = [flash](float a) {
            if (engine::Image* i = flash.Get()) i->Color = engine::Color(1, 1, 1, a);
        };
        // The flash is fully white at 0.6m + 0.2 seconds and starts to fade at 0.7m, the moment
        // the view is switched. With m = 3 that is 2.0 and 2.1 seconds, so the switch happens
        // behind white. An m below 2 would start the fade before the flash had filled.
        engine::Tweens::Float(0, 1, 0.2f, alpha).SetDelay(0.6f * m).SetUpdate(true);
        engine::Tweens::Float(1, 0, 0.2f, alpha).SetDelay(0.7f * m).SetUpdate(true);
    }

    Ref<MiniGameFishing> self(this);
    After(0.15f * m, [self] {
        MiniGameFishing* g = self.Get();
        FishingSpot* s = g ? g->_spot.Get() : nullptr;
        engine::GameObject* school = s ? s->School() : nullptr;
        if (!school) return;
        // The school dives, fish by fish.
        int i = 0;
        for (engine::Transform* fish : school->transform()->Children()) {
            Ref<engine::Transform> f(fish);
            // Each fish starts 0.15 seconds after the one before it, so the third dives 0.3
            // seconds after the first. Its second child is switched on and its first one off,
            // which swaps the look without moving the fish.
            After(0.15f * static_cast<float>(i++), [f] {
                engine::Transform* t = f.Get();
                if (!t) return;
                const auto& looks = t->Children();
                if (looks.size() > 1) looks[1]->gameObject()->SetActive(true);
                if (!looks.empty()) looks[0]->gameObject()->SetActive(false);
            });
        }
    });
    After(0.6f * m, [self] {
        MiniGameFishing* g = self.Get();
        if (!g) return;
        if (FarmSoundManager* sound = FarmSoundManager::Instance()) {
            sound->Play("Sploosh", false, 1, 1);
            // The source is kept because DuelStep raises and lowers its volume with the line
            // tension, and EndMiniGame stops it.
            g->_reel = Ref<engine::AudioSource>(sound->Play("FishingReel", false, 0, 1));
            sound->SetSoundUnderwater();
        }
    });
    After(0.7f * m, [self] {
        MiniGameFishing* g = self.Get();
        // A game ended during the opening must not put the view under water afterwards or spawn
        // fish.
        if (!g || g->HasEnded()) return;
        g->LookUnderWater(true);
        g->SpawnFishes();
    });
    // Update does not cast before the callback given here has set _ready, so the throw waits for
    // the player to be in place however long the view change takes.
    PlacePlayer(rotY);
    if (CameraRig* rig = CameraRig::Instance()) rig->SetCameraPreset(preset, m, engine::Ease::InOutQuad, true);
}

// Switches in both directions: called with true when the flash covers the opening and with false
// from EndMiniGame. A setting changed for one direction needs its counterpart for the other, since
// the materials and render settings belong to the whole game and outlive this object.
void MiniGameFishing::LookUnderWater(bool under) {
    GameController* game = GameController::Instance();
    SetActive(SceneRoot, under);
    SetActive(SuperBubbleBurst, under);
    engine::RenderSettings::Fog = under;
    if (!game) return;
    if (engine::Light* light = game->MainLight.Get())
        light->Shadows = under ? engine::LightShadows::None : engine::LightShadows::Soft;
    for (auto& material : game->Mats) {
        if (!material) continue;
        material->SetFloat("_FoamLine", under ? game->FoamLineUnderWater : game->FoamLineAboveWater);
        material->SetFloat("_FoamEnd", under ? game->DeapthEndUnderWater : game->DeapthEndAboveWater);
    }
    if (!game->Mats.empty() && game->Mats[0]) {
        engine::Material& water = *game->Mats[0];
        water.SetColor("_ClearColor", under ? game->ClearColorUnderWater : game->ClearColorAboveWater);
        // Our water draws its own tint: under water it takes the clear colour and lets the school
        // show through; back above, it has the tint it had (a world's colours may have set it).
        if (under && !_waterTint) {
            // The stored tint also marks that the view is under water. A second call with true
            // finds it set and leaves it alone; without that test the clear colour would be saved
            // as the original tint and the real one lost.
            _waterTint = water.GetColor();
            _waterWasTransparent = water.Transparent;
            water.SetColor(game->ClearColorUnderWater);
            water.Transparent = game->ClearColorUnderWater.a < 1;
        } else if (!under && _waterTint) {
            water.SetColor(*_waterTint);
            water.Transparent = _waterWasTransparent;
            _waterTint.reset();
        }
    }
    if (under && game->Mats.size() > 1 && game->Mats[1]) game->Mats[1]->SetFloat("_FoamEnd", game->FoamLineUnderWater);
    // Only hides the sides. Surfacing does not bring them back here, because EndMiniGame shows
    // them itself before the view changes.
    if (under) ShowSpotSides(_spot.Get(), false);
}

void MiniGameFishing::PlacePlayer(float rotY) {
    PlayerController* player = Player();
    FishingSpot* spot = _spot.Get();
    if (!player || !spot || spot->PlayerSpots.size() < 2) return;
    // Uses the same order as Spots, with 0 for the right and 1 for the left, so both lists on the
    // spot have to be kept in step.
    engine::Transform* at = spot->PlayerSpots[IsGameOnRight() ? 0 : 1].Get();
    if (!at) return;
    Ref<MiniGameFishing> self(this);
    player->StartFishing(at->Position(), rotY, [self] {
        if (MiniGameFishing* g = self.Get()) g->_ready = true;
    });
}

void MiniGameFishing::SpawnFishes() {
    engine::Transform* spot = CurrentSpot();
    if (!spot) return;
    _fishBox = engine::Bounds(spot->Position() - Vector3(0, SCHOOL_DEPTH, 0), Vector3(3.25f, 5, 3.25f));
    // Each entry is an index into FishPrefabs and yields one fish, so {0, 0, 1} gives two of the
    // first template and one of the second. An index out of range is logged and skipped, and the
    // remaining entries still spawn.
    for (int kind : FishIndex) {
        if (kind < 0 || kind >= static_cast<int>(FishPrefabs.size())) {
            engine::Log::Errorf("Fishing game: no fish template {}", kind);
            continue;
        }
        engine::GameObject* go = FishPrefabs[static_cast<size_t>(kind)].Instantiate(transform());
        Fish* fish = go ? go->GetComponent<Fish>() : nullptr;
        if (!fish) {
            // A template without a Fish component cannot take part, so its instance is destroyed
            // at once and does not linger in the scene.
            if (go) engine::Object::Destroy(go);
            continue;
        }
        fish->transform()->SetPosition(_fishBox.center);
        fish->Init(_fishBox);
        _fishes.emplace_back(fish);
    }
}

// ---- every frame ----

void MiniGameFishing::Update() {
    if (HasEnded()) return;
    Fish* hooked = _hookedFish.Get();
    // The hint appears after more than three seconds without an action, and only with a fish on
    // the hook, when tapping has an effect. DuelStep hides it again at the next action.
    if (hooked && engine::Time::Now() > _lastActionTime + 3)
        if (TutoManager* tuto = TutoManager::Instance()) tuto->ShowTutoHand(TutoManager::TutoState::TapTap);
    // ThrowBait sets _throwing, so this runs once per cast. _ready stays true after the first
    // arrival, which means that clearing _throwing in Reset is enough to start the next cast.
    if (_ready && !_throwing) {
        ThrowBait();
        ActiveHUD();
    }
    if (_hookedFish) DuelStep();
    hooked = _hookedFish.Get();
    // Reached after about four seconds of steady pulling at 0.25 a second. OnFishHauledUp clears
    // _hookedFish, so the catch is not booked again on the next frame.
    if (hooked && _progress > 0.99f) {
        _progress = 1;
        if (engine::ParticleSystem* splash = FishSplash.Get()) {
            splash->transform()->SetPosition(hooked->transform()->Position());
            splash->Play();
        }
        if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->Play("Sploosh", false, 1, 1);
        OnFishHauledUp();
    }
    // Until the cast has landed the tween draws the line through RefreshThrowingLine; from then on
    // it is drawn here. Both write to the same line renderer, so they must not run together.
    if (_readyToFish) {
        if (Fish* fish = _hookedFish.Get()) fish->LineTension = LineTension * 0.8f;
        RefreshFishingLine();
    }
    MiniGame::Update();
}

// Works in a fixed order: detect an action, change Duel, let Duel move LineTension, let
// LineTension move _progress, and finally place the hook from _progress. Duel is thus a speed for
// the tension and does not set it directly.
void MiniGameFishing::DuelStep() {
    const float dt = engine::Time::DeltaTime();
    const engine::Vector3 mouse = engine::Input::MousePosition();
    const engine::Vector2 pointer(mouse.x, mouse.y);
    float flick = 0;
    // A frame without time (a paused game) measures no flick.
    if (engine::Input::GetMouseButton(0) && dt > 0) {
        // Dividing by the dots per inch makes the speed independent of the screen, and the change
        // of speed over dt is the jerk of the finger. At 400 dpi and dt 0.02, a move of 112 pixels
        // from rest is 14 a second, a change of 700, which just counts as a flick; 80 pixels give
        // 500 and do not.
        const engine::Vector2 speed = (pointer - _previousPointer) / (dt * ScreenDpi());
        flick = (_previousSpeed - speed).Magnitude() / dt;
        _previousSpeed = speed;
        _previousPointer = pointer;
    }
    // Press and release each count, so one tap gives two actions. A flick adds more while the
    // finger stays down.
    const bool action = engine::Input::GetMouseButtonDown(0) || engine::Input::GetMouseButtonUp(0) || flick >= 700;
    if (engine::Input::GetMouseButtonDown(0)) {
        // Starts the flick measurement afresh at the new touch; otherwise the jump from where the
        // last touch ended would be read as finger speed on the following frames.
        _previousPointer = pointer;
        _previousSpeed = engine::Vector2(0, 0);
    }
    if (action) {
        _lastActionTime = engine::Time::Now();
        if (TutoManager* tuto = TutoManager::Instance()) tuto->HideTutoHand();
        Duel += DuelPlayerAddValue;
        // The fish may answer an action by pulling back: the gain just added is replaced by -0.5.
        // Each such answer makes the next less likely, as Stamina goes from 0.2 to 0.16 to 0.128,
        // until Reset restores it for the next fish.
        if (engine::Random::Value() < Stamina) {
            GameController::TriggerHaptics(HapticKind::ImpactMedium);
            Duel = -0.5f;
            Stamina *= 0.8f;
        } else {
            GameController::TriggerHaptics(HapticKind::SelectionChange);
        }
    }
    // Duel drains over time, so the player has to keep acting. The limits are uneven: fast tapping
    // cannot store more than 0.3 of pull, while a neglected line can drop to -1 and loses tension
    // faster than it can be gained.
    Duel = std::clamp(Duel - dt * DuelLoseValue, -1.0f, 0.3f);
    LineTension = engine::Mathf::Clamp01(LineTension + Duel * dt * ReleaseTensionSpeed);
    engine::AudioSource* reel = _reel.Get();
    GameController* game = GameController::Instance();
    auto save = game ? game->GetSave() : nullptr;
    // Above half tension the fish comes in at 0.25 a second; at half or below it escapes at 0.5,
    // twice as fast. Two seconds of good pulling are therefore lost in one second of slack.
    if (LineTension > 0.5f) {
        _progress += 0.25f * dt;
        // At 4 a second the reel goes from silent to full in a quarter of a second. Only the rise
        // depends on the sound setting; the fall does not, so a reel already audible still fades
        // when sound is switched off.
        if (reel && save && save->SoundActive) reel->volume = std::min(1.0f, reel->volume + 4 * dt);
    } else {
        _progress -= 0.5f * dt;
        if (reel) reel->volume = std::max(0.0f, reel->volume - 4 * dt);
    }
    _progress = engine::Mathf::Clamp01(_progress);
    HaulUp();
}

void MiniGameFishing::HaulUp() {
    engine::GameObject* hook = _hook.Get();
    PlayerController* player = Player();
    if (!hook) return;
    const Vector3 tip = RodTipOf(player);
    // The position is worked out anew from the fixed start and _progress, so errors do not add up
    // and a loss of progress moves the hook back along the same path. At full progress it is at
    // the water surface straight below the rod tip.
    hook->transform()->SetPosition(Vector3::Lerp(_hookStart, Vector3(tip.x, WaterLevel, tip.z), _progress));
    if (player)
        if (engine::Animator* animator = player->Animator.Get()) animator->SetTrigger("Duel");
}

// ---- the cast and the bite ----

void MiniGameFishing::ThrowBait() {
    // The fish of the previous throw is lifted away and destroyed when the tween ends. The field
    // is cleared at once because the tween now takes care of the object.
    if (engine::GameObject* held = _fishInHand.Get()) {
        Ref<engine::GameObject> gone(held);
        engine::TransformTweens::MoveY(held->transform(), 0.5f, 0.2f).SetUpdate(true).OnComplete([gone] {
            if (engine::GameObject* g = gone.Get()) engine::Object::Destroy(g);
        });
        _fishInHand = {};
    }
    // Set before the delayed steps begin; Update would otherwise start another cast on the next
    // frame.
    _throwing = true;
    UIController* ui = UIController::Instance();
    if (ui) SetActive(ui->MiniGameProgressBar, true);
    PlayerController* player = Player();
    HumanSkin* skin = player ? player->SkinInstance.Get() : nullptr;
    if (skin) SetActive(skin->FishingRod, true);
    if (player) player->SetAnimState(HumanController::AnimState::Fishing, true);
    engine::Transform* tipParent = skin && skin->RodTip ? skin->RodTip.Get() : (player ? player->transform() : nullptr);
    engine::GameObject* hook = HookPrefab.IsSet() ? HookPrefab.Instantiate(tipParent) : nullptr;
    // Without a usable prefab an empty object takes its place, because the cast, the duel and the
    // line all read the hook's transform.
    if (!hook) hook = engine::GameObject::Create("Hook", tipParent);
    _hook = hook;
    engine::Transform* spot = CurrentSpot();
    const Vector3 water = spot ? spot->Position() : transform()->Position();
    // HaulUp measures progress from this point, five units below the spot's position, and CallFish
    // uses it when the hook is gone.
    _hookStart = water - Vector3(0, 5, 0);

    Ref<MiniGameFishing> self(this);
    After(1, [self, water] {
        MiniGameFishing* g = self.Get();
        if (!g || g->HasEnded()) return;
        // Shared on the heap because the tween callback runs many times and cannot change a plain
        // captured copy; the flag makes the splash happen once per cast.
        auto splashed = std::make_shared<bool>(false);
        engine::Tweens::Float(0, 1, g->ThrowingDuration,
                              [self, water, splashed](float f) {
                                  MiniGameFishing* m = self.Get();
                                  engine::GameObject* hook = m ? m->_hook.Get() : nullptr;
                                  if (!hook) return;
                                  // The hook was created under the rod tip and would follow the
                                  // rod's animation, so it is detached with its world position
                                  // kept before it is moved.
                                  hook->transform()->SetParent(nullptr, true);
                                  SetActive(m->WormVisual, true);
                                  SetActive(m->HookVisual, true);
                                  const Vector3 tip = RodTipOf(m->Player());
                                  const Vector3 p = Vector3::Lerp(tip, water, f);
                                  // The hook moves sideways evenly but drops late because of the
                                  // high power: halfway through, it has fallen by about half a
                                  // percent of the height, at f = 0.9 by about 45 percent. It
                                  // flies out almost level and then plunges.
                                  const float height = engine::Mathf::Lerp(tip.y, water.y, std::pow(f, 7.5f));
                                  if (!*splashed && height < m->WaterLevel) {
                                      *splashed = true;
                                      const Vector3 at(p.x, m->WaterLevel - 0.2f, p.z);
                                      for (engine::ParticleSystem* ps : {m->HookSplash.Get(), m->WaterWaves.Get()})
                                          if (ps) {
                                              ps->transform()->SetPosition(at);
                                              ps->Play();
                                          }
                                      if (FarmSoundManager* sound = FarmSoundManager::Instance())
                                          sound->Play("SmallPloof", false, 0.7f, 1);
                                  }
                                  hook->transform()->SetPosition(Vector3(p.x, height, p.z));
                                  m->RefreshThrowingLine(f);
                              })
            .SetUpdate(true)
            .OnComplete([self] {
                MiniGameFishing* m = self.Get();
                if (!m || m->HasEnded()) return;
                // Hands the line over to Update. During the same time Tension falls from 1 to 0,
                // so the line goes slack while the hook sinks, and CallFish follows only when the
                // sinking is done.
                m->_readyToFish = true;
                engine::Tweens::Float(1, 0, m->ThrowingDuration, [self](float t) {
                    if (MiniGameFishing* n = self.Get()) n->Tension = t;
                }).SetUpdate(true);
                engine::GameObject* hook = m->_hook.Get();
                if (!hook) return;
                engine::TransformTweens::MoveY(hook->transform(), -5, m->ThrowingDuration)
                    .SetUpdate(true)
                    .SetLink(hook)
                    .OnComplete([self] {
                        if (MiniGameFishing* n = self.Get(); n && !n->HasEnded()) n->CallFish();
                    });
            });
    });
}

// Returns the index of the nearest fish that agrees to bite, or -1 when the list holds no live
// fish. The rare ones must win a draw against a chance chosen by how many fish have been caught
// already.
int MiniGameFishing::PickFish(const std::vector<Fish*>& fishes, const Vector3& hook, int caught,
                              const std::vector<float>& chances) {
    int pick = -1;
    int nearest = -1;
    float best = std::numeric_limits<float>::max();
    float nearestDistance = std::numeric_limits<float>::max();
    // The number of fish caught is the index into the chances: after two catches the third entry
    // applies. Past the end of the list the chance is 1, so a rare fish then bites like a common
    // one.
    const float chance = caught >= 0 && caught < static_cast<int>(chances.size()) ? chances[static_cast<size_t>(caught)]
                                                                                   : 1.0f;
    for (size_t i = 0; i < fishes.size(); ++i) {
        Fish* fish = fishes[i];
        if (!fish) continue;
        const float d = (fish->transform()->Position() - hook).SqrMagnitude();
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = static_cast<int>(i);
        }
        // The distance is tested first, so a rare fish draws only if it is nearer than the best so
        // far. A loser is passed over but can still be remembered as the nearest, which serves the
        // fallback at the end.
        if (d < best && (!fish->IsRare() || engine::Random::Value() <= chance)) {
            best = d;
            pick = static_cast<int>(i);
        }
    }
    // Only rare fish left and none won its draw: a fish must bite, so the nearest one does.
    return pick >= 0 ? pick : nearest;
}

void MiniGameFishing::CallFish() {
    std::vector<Fish*> fishes;
    // Dead references are pushed as null so that the call can skip them.
    for (const auto& f : _fishes) fishes.push_back(f.Get());
    engine::GameObject* hook = _hook.Get();
    const Vector3 at = hook ? hook->transform()->Position() : _hookStart;
    const int pick = PickFish(fishes, at, static_cast<int>(FishIndex.size()) - static_cast<int>(_fishes.size()),
                              BigFishChanceToLoot);
    Ref<MiniGameFishing> self(this);
    After(1, [self] {
        if (MiniGameFishing* g = self.Get()) SetActive(g->WormVisual, false);
    });
    if (pick < 0) {
        engine::Log::Warning("Fishing game: no fish left to bite");
        return;
    }
    Fish* fish = fishes[static_cast<size_t>(pick)];
    // From the next Update on this reference starts the duel. The tween below then pulls the slack
    // line tight from whatever Tension has reached.
    _hookedFish = fish;
    fish->Hook(hook ? hook->transform() : nullptr);
    engine::Tweens::Float(Tension, 1, 0.5f, [self](float t) {
        if (MiniGameFishing* g = self.Get()) g->Tension = t;
    }).SetUpdate(true);
}

// ---- the catch ----

void MiniGameFishing::OnFishHauledUp() {
    if (engine::AudioSource* reel = _reel.Get()) reel->volume = 0;
    Fish* fish = _hookedFish.Get();
    if (!fish) return;
    auto save = GameController::GameSave();
    // The save's multiplier counts only from 1 upwards, so zero or a missing save still gives one
    // unit. With a multiplier of 2, a kind already caught once goes from 2 to 4.
    const int units = save ? std::max(1, save->AnimalLootMultiplier) : 1;
    if (fish->Data) _catch.Set(fish->Data, _catch.Count(fish->Data) + units);
    // Remembered so that the next throw can clear it away or EndMiniGame can destroy it, whichever
    // comes first.
    _fishInHand = fish->gameObject();
    if (engine::ParticleSystem* ps = fish->System.Get()) ps->Stop();
    fish->IsCaugth = true;
    // Drops dead references along with the caught fish, since TryToProposeNewThrow takes an empty
    // list to mean that the game is over.
    std::erase_if(_fishes, [fish](const Ref<Fish>& f) { return f.Get() == fish || !f; });
    Vector3 start = fish->transform()->Position();
    // A height that is not finite would spread through the interpolation to each position of the
    // flight, so it is replaced by zero.
    if (!std::isfinite(start.y)) start.y = 0;

    const int count = AnalysticController::FishAmount();
    // The event reports the number of fish before this one; the stored amount is raised only
    // afterwards.
    AnalysticController::OnInGame(AnalysticController::FishEventName, count);
    AnalysticController::SetFishAmount(count + 1);

    _hookedFish = {};
    ++_tries;
    PlayerController* player = Player();
    if (player)
        if (engine::Animator* animator = player->Animator.Get()) animator->SetTrigger("Catch");
    GameController::TriggerHaptics(HapticKind::Success);
    if (UIController* ui = UIController::Instance()) SetActive(ui->MiniGameProgressBar, false);

    Ref<MiniGameFishing> self(this);
    Ref<engine::GameObject> caught(fish->gameObject());
    auto hookGone = std::make_shared<bool>(false);
    engine::Tweens::Float(0, 1, 1.5f,
                          [self, caught, start, hookGone](float f) {
                              MiniGameFishing* g = self.Get();
                              engine::GameObject* go = caught.Get();
                              if (!g || !go) return;
                              if (!*hookGone) {
                                  *hookGone = true;
                                  if (engine::GameObject* hook = g->_hook.Get()) engine::Object::Destroy(hook);
                                  g->_hook = {};
                                  if (engine::LineRenderer* line = g->FishingLineRenderer.Get()) line->SetPositions({});
                                  SetActive(g->HookVisual, false);
                              }
                              PlayerController* p = g->Player();
                              HumanSkin* skin = p ? p->SkinInstance.Get() : nullptr;
                              // The hand is read again on each step because the catch animation
                              // moves it; the fish ends 0.2 below its present place.
                              const Vector3 hand = skin && skin->LeftHand ? skin->LeftHand->Position()
                                                                          : RodTipOf(p);
                              const Vector3 to = hand - Vector3(0, 0.2f, 0);
                              // The sine adds an arc to the straight path: nothing at either end,
                              // 1.5 at a sixth of the way and 3 in the middle. Over the flight the
                              // fish turns 850 degrees, a little more than two full turns.
                              const float lift = 3 * engine::Mathf::Clamp01(std::sin(engine::Mathf::PI * f));
                              go->transform()->SetPosition(Vector3::Lerp(start, to, f) + Vector3(0, lift, 0));
                              go->transform()->SetLocalEulerAngles(Vector3(850 * f, 0, 0));
                          })
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .OnComplete([self, caught] {
            MiniGameFishing* g = self.Get();
            engine::GameObject* go = caught.Get();
            GameController::TriggerHaptics(HapticKind::ImpactMedium);
            if (g && go) {
                PlayerController* p = g->Player();
                HumanSkin* skin = p ? p->SkinInstance.Get() : nullptr;
                if (skin && skin->LeftHand) go->transform()->SetParent(skin->LeftHand.Get(), true);
                if (p)
                    if (engine::Animator* animator = p->Animator.Get()) animator->Play("Store");
                After(1, [caught] {
                    engine::GameObject* held = caught.Get();
                    if (!held) return;
                    engine::TransformTweens::Scale(held->transform(), 0.05f, 0.5f).SetUpdate(true).SetLink(held).OnComplete(
                        [caught] {
                            if (engine::GameObject* h = caught.Get()) h->SetActive(false);
                        });
                });
            }
            // Stands outside the test for the fish, so the game goes on to the next throw or to
            // its end even if the caught object has vanished.
            After(1, [self] {
                if (MiniGameFishing* m = self.Get(); m && !m->HasEnded()) m->TryToProposeNewThrow();
            });
        });
}

void MiniGameFishing::TryToProposeNewThrow() {
    if (_fishes.empty()) EndMiniGame();
    else ProposeNewThrow();
}

void MiniGameFishing::ProposeNewThrow() {
    UIController* ui = UIController::Instance();
    FishingSpot* spot = _spot.Get();
    if (!ui) return;
    // Shown before the spot is tested, so the player can leave at this point even when no new
    // throw can be offered.
    if (CustomButton* close = ui->CloseMiniGameButton.Get()) close->gameObject()->SetActive(true);
    if (!spot) return;
    Ref<MiniGameFishing> self(this);
    ui->TryProposeFishAgain(*spot, [self] {
        MiniGameFishing* g = self.Get();
        if (!g || g->HasEnded()) return;
        g->Reset();
        if (UIController* u = UIController::Instance()) SetActive(u->MiniGameButtonsRoot, false);
    });
}

void MiniGameFishing::Reset() {
    if (UIController* ui = UIController::Instance())
        if (CustomButton* close = ui->CloseMiniGameButton.Get()) close->gameObject()->SetActive(false);
    // Stops Update from drawing the line until the next cast has landed. LineTension is not
    // touched here, while _progress must go back to zero or the next fish would start partly
    // hauled in.
    _readyToFish = false;
    _progress = 0;
    Stamina = 0.2f;
    _throwing = false;
}

// ---- the end ----

void MiniGameFishing::EndMiniGame() {
    // Ending can be asked for by the close button or by the last catch; a repeated call must not
    // credit the loot twice.
    if (HasEnded()) return;
    const int world = WorldController::Instance() ? WorldController::Instance()->CurrentWorldIndex : 0;
    // The first world has no number in its event name: world 0 reports "Fishing:NbTries", world 2
    // reports "Fishing2:NbTries".
    const std::string prefix = world <= 0 ? std::string("Fishing:") : "Fishing" + std::to_string(world) + ":";
    AnalyticsManager::TrackDesignEvent(prefix + "NbTries", static_cast<float>(_tries));
    _completed = true;
    FishingSpot* spot = _spot.Get();
    MiniGame::EndMiniGame();

    UIController* ui = UIController::Instance();
    if (ui)
        if (engine::Transform* signs = ui->SignRoot.Get()) signs->gameObject()->SetActive(false);
    ShowSpotSides(spot, true);
    StopListeningToCloseButton();
    if (ui) SetActive(ui->MiniGameButtonsRoot, false);

    PlayerController* player = Player();
    if (player) {
        if (engine::Rigidbody* body = player->Rigidbody.Get()) {
            body->SetRotation(engine::Quaternion::Identity());
            body->IsKinematic = false;
        }
        if (HumanSkin* skin = player->SkinInstance.Get()) SetActive(skin->FishingRod, false);
        player->UnFreeze();
    }
    // The last fish caught goes with the game, not under the farmer's hand.
    if (engine::GameObject* held = _fishInHand.Get()) engine::Object::Destroy(held);
    _fishInHand = {};
    if (engine::GameObject* hook = _hook.Get()) engine::Object::Destroy(hook);

    // The catch is the player's now: in the inventory and the file before anything else.
    std::vector<FishingSpot::LootUnit> loot;
    // The returned list is only for display. It is copied into the callback below, which shows it
    // 1.5 seconds from now, when the view is back above water.
    if (spot) loot = spot->CreditLoot(_catch, GameController::GameSave() && GameController::GameSave()->AnimalLootMultiplier > 1);
    GameController* game = GameController::Instance();
    if (game) game->CleanLastFishingSpot();
    if (auto save = GameController::GameSave()) save->LastFishingDT = engine::DateTime::Now();
    if (game) game->SaveGame();

    Ref<MiniGameFishing> self(this);
    auto surfaced = std::make_shared<bool>(false);
    engine::Tweens::Float(0, 1, 1, [self, surfaced](float r) {
        MiniGameFishing* g = self.Get();
        // The tween serves as a timer: linear over one second, it passes 0.6 after 0.6 seconds.
        // The flag keeps the later steps from switching the view and the sound again.
        if (!g || *surfaced || r < 0.6f) return;
        *surfaced = true;
        g->LookUnderWater(false);
        g->gameObject()->SetActive(false);
        if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->SetSoundBackToNormal();
        if (engine::AudioSource* reel = g->_reel.Get()) reel->Stop();
    }).SetEase(engine::Ease::Linear).SetUpdate(true);
    Ref<FishingSpot> owner(spot);
    After(1.5f, [self, owner, loot] {
        MiniGameFishing* g = self.Get();
        FishingSpot* s = owner.Get();
        if (g)
            if (engine::Transform* side = g->_currentSpot.Get()) {
                // The children are collected first because destroying them while walking the
                // transform's own list could change that list underneath the loop.
                std::vector<engine::GameObject*> children;
                for (engine::Transform* c : side->Children()) children.push_back(c->gameObject());
                for (engine::GameObject* c : children) engine::Object::Destroy(c);
            }
        if (UIController* u = UIController::Instance())
            if (engine::Transform* signs = u->SignRoot.Get()) signs->gameObject()->SetActive(true);
        if (s) s->ShowLoot(loot);
        // Comes last, after the side has been emptied through _currentSpot. The delay does not
        // depend on the game object being active, which it has not been since the view surfaced.
        if (g) engine::Object::Destroy(g->gameObject());
    });
}

// ---- the line ----

void MiniGameFishing::RefreshThrowingLine(float tension) {
    engine::GameObject* hook = _hook.Get();
    if (!hook) return;
    const Vector3 tip = RodTipOf(Player());
    const Vector3 end = hook->transform()->Position();
    std::vector<Vector3> points{tip};
    // The arc goes from a bulge of 1.5 upwards at the start of the throw to a sag of 0.25 at its
    // end, and is straight at about 0.86 of the way.
    const float arc = engine::Mathf::Lerp(1.5f, -0.25f, tension);
    for (int i = 1; i <= 9; ++i) {
        // Maps the nine inner points to -0.8 up to 0.8, so that 1 - a * a forms a parabola: 0.36
        // of the arc at the first and last of them and all of it at the fifth.
        const float a = 2.0f * static_cast<float>(i) / 10 - 1;
        points.push_back(Vector3::Lerp(tip, end, static_cast<float>(i) / 10) + Vector3(0, (1 - a * a) * arc, 0));
    }
    points.push_back(end);
    if (engine::GameObject* visual = HookVisual.Get()) visual->transform()->SetPosition(end);
    if (engine::LineRenderer* line = FishingLineRenderer.Get()) line->SetPositions(std::move(points));
}

// Draws the line in two curves, from the rod tip to the point where it enters the water and from
// there to the hook. Tension decides both where that point lies and how far each curve sags; at 1
// both are straight.
void MiniGameFishing::RefreshFishingLine() {
    engine::GameObject* hook = _hook.Get();
    if (!hook) return;
    PlayerController* player = Player();
    HumanSkin* skin = player ? player->SkinInstance.Get() : nullptr;
    const Vector3 r = RodTipOf(player);
    Fish* fish = _hookedFish.Get();
    const Vector3 h = fish ? fish->GetHookVisualPos() : hook->transform()->Position();
    Vector3 x;
    const Vector3 toRod = r - h;
    // Finds where a straight line from hook to rod would cross the surface. When both ends
    // coincide there is no direction to normalise, so straight up is used.
    LinePlaneIntersection(x, h, toRod.SqrMagnitude() > 0 ? toRod.Normalized() : Vector3::Up(), Vector3::Up(),
                          Vector3(0, WaterLevel, 0));
    // A tight line enters at the straight crossing. A slack one enters only 40 percent of the way
    // there, starting from the point right above the hook, so it hangs down more steeply.
    Vector3 w = Vector3::Lerp(Vector3(h.x, WaterLevel, h.z), x, engine::Mathf::Lerp(0.4f, 1, Tension));
    if (skin && skin->RodTip) {
        engine::Transform* frame = skin->RodTip.Get();
        Vector3 local = frame->InverseTransformPoint(w);
        // Narrows the sideways offset as seen from the rod, down to a quarter when the line is
        // slack.
        local.x *= engine::Mathf::Lerp(0.25f, 1, Tension);
        w = frame->TransformPoint(local);
    }
    // Going through the rod's frame can shift the height when the rod is tilted, so the point is
    // put back on the surface.
    w.y = WaterLevel;

    std::vector<Vector3> points{r};
    engine::ParticleSystem* waves = WaterWaves.Get();
    if (h.y < WaterLevel) {
        if (waves) {
            if (!waves->IsPlaying()) {
                waves->Play();
                GameController::TriggerHaptics(HapticKind::ImpactLight);
            }
            waves->transform()->SetPosition(Vector3(w.x, WaterLevel - 0.2f, w.z));
        }
        for (int i = 1; i <= 9; ++i) {
            const float a = 2.0f * static_cast<float>(i) / 10 - 1;
            points.push_back(Vector3::Lerp(r, w, static_cast<float>(i) / 10) -
                             Vector3(0, (1 - a * a) * engine::Mathf::Lerp(0.5f, 0, Tension), 0));
        }
        points.push_back(w);
        for (int i = 1; i <= 9; ++i) {
            const float a = 2.0f * static_cast<float>(i) / 10 - 1;
            // The sag under water grows with the depth: a slack line to a hook four units down
            // hangs one unit low in the middle, while close to the surface it hardly bends.
            points.push_back(Vector3::Lerp(w, h, static_cast<float>(i) / 10) -
                             Vector3(0, (1 - a * a) * engine::Mathf::Lerp(0.25f, 0, Tension) * (WaterLevel - h.y), 0));
        }
    } else if (waves && waves->IsPlaying()) {
        waves->Stop();
    }
    points.push_back(h + Vector3(0, 0.1f, 0));
    // The points were gathered from the rod to the hook, but the renderer gets them hook first,
    // the reverse of what RefreshThrowingLine passes. Anything that depends on direction along the
    // line is affected by this.
    std::reverse(points.begin(), points.end());
    // Takes the same 0.1 offset as the line's last gathered point, so the visible hook stays
    // attached to the line.
    if (engine::GameObject* visual = HookVisual.Get()) visual->transform()->SetPosition(h + Vector3(0, 0.1f, 0));
    if (engine::LineRenderer* line = FishingLineRenderer.Get()) line->SetPositions(std::move(points));
}

bool MiniGameFishing::LinePlaneIntersection(Vector3& point, const Vector3& linePoint, const Vector3& lineDirection,
                                            const Vector3& planeNormal, const Vector3& planePoint) {
    point = Vector3::Zero();
    const float along = Vector3::Dot(lineDirection, planeNormal);
    if (along == 0) return false;
    // Divides the height still to cover by the height gained per unit of direction. From (0, -4,
    // 0) along (0.6, 0.8, 0) to the plane y = 0 that is 4 / 0.8 = 5 units, giving (3, 0, 0). A
    // line parallel to the plane has no such quotient and has already returned false with a zero
    // point.
    point = linePoint + lineDirection * (Vector3::Dot(planePoint - linePoint, planeNormal) / along);
    return true;
}
