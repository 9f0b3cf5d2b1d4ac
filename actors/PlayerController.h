#pragma once
// The farmer the player steers: a human whose stick is a floating touch stick in inches and
// whose physics step does all the touching of the world. Every step it moves, checks that it
// still stands on ground, touches what is in reach, works the crop cells under its tool,
// offers the matching action in the tool bar and sets its own work speed. Outside code freezes
// it around popups, travel, rain and ads, mounts it on the bike, switches the super-farmer tool
// set and walks it to a tree or a fishing place for the mini-games.
#include <functional>
#include <limits>
#include <vector>

#include "actors/CameraRig.h"
#include "actors/HumanController.h"
#include "engine/scene/GameObject.h"

class IDetectable;
class Tree;

class PlayerController : public HumanController {
public:
    // ---- scene data ----
    bool ClampPlayerY = true;
    // Game time of the last completed mini-game (the animals' cool-down reads it).
    float LastMiniGameCompleted = std::numeric_limits<float>::lowest();
    FarmerMode NormalFarmerMode;
    FarmerMode SuperFarmerMode;
    CameraRig::CameraPreset CamSuperFarmerPreset;
    // The player's marker on the map, shown after every world load.
    engine::Ref<engine::GameObject> MiniMapDot;
    bool ShowGizmos = true;

    // ---- run time ----
    engine::Ref<::Tree> CurrentTree;
    // The super-farmer tool set is in use.
    bool IsSuperFarmer = false;
    // The farmer reached the tree it was sent to shake.
    bool JoinedTree = false;

    float GetRunningSpeed() const override { return 1; }
    engine::Vector2 UpdateJoystick() override;

    // Once only, once the game is initialised: wears the saved skin, then sets the player free.
    void Init();
    void CanMove(bool state);
    void ReleaseStick() { _down = false; }
    void OnStickUp() { _down = false; }
    void OnStickDown();
    // Keeps the tool and animation state of the first freeze for the unfreeze; `instant` is
    // accepted for the callers' sake.
    void FreezePlayer(bool instant = false);
    void UnFreeze();
    void SetInRainMode(bool on);
    void SetIdleMode(bool on);
    void ToggleBike();
    void SetBikeState(bool state);
    // Remembers riding before travel or a mini-game; the game controller restores it after.
    void SaveBikeState() { _wasOnBike = _onBike; }
    bool GetBikePreviousState() const { return _wasOnBike; }
    void EnableSuperFarmer(bool superFarmer, bool playAnim);
    void CheckForSuperFarmer();
    // The 2.65 s show of a new super farmer.
    void SuperFarmerAnim();
    void ChangeColor();
    void ComputeFarmerMode();
    void StartShakingTree(const engine::Vector3& treePos);
    void StopShaking();
    void StartFishing(const engine::Vector3& fishPos, float yRot, std::function<void()> callback);
    void EnterTrialZoneForFirstTime();
    void ChangeSkin(const std::string& skinID) override;

    bool IsInitialized() const { return _isInitialized; }
    bool IsShaking() const { return _isShaking; }
    bool IsInSuperFarmerShow() const { return _inShow; }
    int ToolSave() const { return _toolSave; }
    AnimState SavedAnimState() const { return _savedAnimState; }
    int BoundStrikes() const { return _nbBoundStrikes; }
    float SpeedMultiplier() const { return _speedMultiplier; }

protected:
    void FixedUpdate() override;

private:
    // The kinds of touchable the proposal scan looks for.
    enum class Proposal { None, Hydravion, Cell, Tree, PNJ, FishingSpot };

    void Freeze();
    void Unfreeze();
    // Ground under the farmer; false when the farmer was put back at the start (step ends).
    bool CheckGround(float dt);
    void TouchAround();
    std::vector<engine::Collider*> ToolArea() const;
    Proposal ScanProposals(std::shared_ptr<CropData>& crop);
    void Leave(Proposal decided, const std::shared_ptr<CropData>& crop);
    bool Work();
    void OfferTools();
    void TweenBodyColor(const engine::Color& to, float duration);

    bool _isInitialized = false;
    bool _isShaking = false;
    float _nextBoundCheck = 2;
    int _nbBoundStrikes = 0;
    int _toolSave = -1;
    AnimState _savedAnimState = AnimState::Idle;
    bool _down = false;
    engine::Vector2 _startPos;
    // The super-farmer show runs; an outside freeze arrived during it.
    bool _inShow = false;
    bool _frozenDuringShow = false;

public:
    bool IsStickHeld() const { return _down; }
    bool IsOnBike() const { return _onBike; }
};
