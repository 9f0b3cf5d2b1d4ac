#pragma once
// The tutorial of the first world. So far it has what the game controller and the parcels
// ask of it: whether a step is running, the hand's gesture and the button refresh. The world's
// steps, the arrow and the hand overlay come with the interface.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class Parcel;

class TutoManager : public engine::Behaviour {
public:
    // Each value also names an animator state of the hand.
    enum class TutoState { None = 0, Infinity = 1, Horizontal = 2, Vertical = 3, TapTap = 4 };

    static TutoManager* Instance() { return _instance; }

    // The current step; none when there is no tutorial.
    engine::Ref<Parcel> TutoTargetParcel;
    TutoState CurrentTutoState = TutoState::None;
    // Seconds without progress before a mini-game shows its hand.
    static inline float MiniGameTutoCooldown = 5;
    // What the arrow aims at in this frame (the steps come with the tutorial).
    bool TargetTree = false;
    bool TargetField = false;

    bool IsInTutorial() const { return static_cast<bool>(TutoTargetParcel); }
    // Starts the world's steps (they come with the tutorial).
    void Init() {}
    // Moves on to the first step still locked.
    void ChoseNextTarget() {}
    void ShowTutoHand(TutoState state) { CurrentTutoState = state; }
    void HideTutoHand() { CurrentTutoState = TutoState::None; }
    // The tap hand over an interface point, after `delay` seconds (its look comes with the
    // tutorial); hiding it drops a pending showing.
    void ShowUIHand(const engine::Vector3& position, float delay) {}
    void HideUIHand() {}
    void RefreshBtns();

    void Awake() override { _instance = this; }
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

private:
    static inline TutoManager* _instance = nullptr;
};
