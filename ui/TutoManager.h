#pragma once
// The tutorial of the first world: it walks the world's ordered step parcels (the first still
// locked is the current step), aims the 3-D arrow at what the player should do next to afford
// it, and shows the hand overlay's gestures and the tap hand on interface buttons. It ends for
// good once every step's parcel is unlocked.
#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
}
class Field;
class Parcel;
class Tree;
class TutoArrow;
class TutoPlug;

class TutoManager : public engine::Behaviour {
public:
    // Each value also names an animator state of the hand.
    enum class TutoState { None = 0, Infinity = 1, Horizontal = 2, Vertical = 3, TapTap = 4 };
    static const char* StateName(TutoState state);

    static TutoManager* Instance() { return _instance; }

    engine::Ref<::TutoArrow> TutoArrow;
    // The hand overlay: the gestures' root, the tap hand and its ripple.
    engine::Ref<engine::GameObject> TutoHandRoot;
    engine::Ref<engine::GameObject> Hand;
    engine::Ref<engine::GameObject> TapFeedback;
    TutoState CurrentTutoState = TutoState::None;
    // Seconds without progress before a mini-game shows its hand.
    static inline float MiniGameTutoCooldown = 5;
    // What the arrow aims at in this frame.
    bool TargetTree = false;
    bool TargetField = false;
    bool TargetTreeOrBarn() const { return _targetTreeOrBarn; }

    // The current step; none when there is no tutorial.
    engine::Ref<Parcel> TutoTargetParcel;
    // Set once a step has been chosen.
    bool isInitWithTuto = false;

    bool IsInTutorial() const { return static_cast<bool>(TutoTargetParcel); }
    TutoPlug* Plug() const { return _tutoPlug.Get(); }
    // Takes the loaded world's steps, when it has any, and chooses the current one.
    void Init();
    // The current step: the first of the world's steps still locked (or missing).
    void ChoseNextTarget();
    // Aims the arrow for this frame.
    void RefreshTarget();

    void ShowTutoHand(TutoState state);
    void HideTutoHand();
    void SetState(TutoState state) { CurrentTutoState = state; }
    // The tap hand over an interface point, at once or after `delay` seconds of real time; a
    // showing still pending is dropped first.
    void ShowUIHand(const engine::Vector3& transformPosition, float delay);
    void HideUIHand();
    bool IsUIHandPending() const { return _pendingUIHand.IsActive(); }
    void RefreshBtns();

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowUIHandNow(const engine::Vector3& transformPosition);
    void Aim(engine::Transform* target, const engine::Vector3& overridePoint = engine::Vector3::Zero());
    void ChooseResource();
    engine::Animator* HandAnimator() const;

    static inline TutoManager* _instance = nullptr;
    bool _targetTreeOrBarn = false;
    engine::Ref<TutoPlug> _tutoPlug;
    engine::Ref<Field> _lastField;
    engine::Ref<Tree> _lastTree;
    engine::Tween _pendingUIHand;
};
