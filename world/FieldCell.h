#pragma once
// One 1 x 1 crop cell of a field. It waits for the work of its state (seeding, watering,
// harvesting), adds up the time it is worked and moves on after its crop's timer; a harvest
// throws the crop's pick-ups.
#include "engine/math/Vector3.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/time/DateTime.h"
#include "engine/tween/Tween.h"
#include "world/Field.h"
#include "world/IDetectable.h"

class HumanController;

class FieldCell : public engine::Behaviour, public IDetectable {
public:
    // ---- scene data ----
    engine::Ref<engine::MeshRenderer> FieldRoot;
    engine::Ref<engine::Transform> PlantRoot;
    engine::Ref<engine::GameObject> ChangeStateParticles;
    float DryingDuration = 5;

    void Interact(engine::Ref<engine::GameObject> sender) override;
    // On behalf of the farmer, a worker or nobody.
    void Upgrade(HumanController* entity);
    void ChangeState(Field::State newState, bool playParticles, bool spawn, HumanController* entity, bool instant,
                     bool init);
    void BindToField(Field& field);
    void Init();
    Field::State CurrentState() const { return _state; }
    // How often the cell became ripe: what is ripened later knows whether it was picked meanwhile.
    int TimesRipe() const { return _timesRipe; }
    Field* ParentField() const { return _field.Get(); }
    float Timer() const { return _timer; }
    engine::GameObject* CurrentCropObject() const { return _currentCropObject.Get(); }
    engine::Color GroundColor() const;

    // Shared by every cell.
    static float LastHaptics() { return _lastHaptics; }
    static void ResetShared() {
        _lastHaptics = 0;
        _lastRareDrop = engine::DateTime::MinValue();
    }

    // The visibility test the state change asks (on screen: animated with pick-ups).
    bool IsOnScreen() const;

private:
    void SpawnDrops(HumanController* entity);
    void SetGroundColor(const engine::Color& c);
    void TweenGroundColor(const engine::Color& to, float duration, float delay);

    Field::State _state = Field::State::Seed;
    engine::Ref<Field> _field;
    engine::Vector3 _lastPlantRotation;
    engine::Tween _cellColorTween;
    engine::Ref<engine::GameObject> _currentCropObject;
    float _timer = 0;
    int _timesRipe = 0;
    bool _everBound = false;
    static inline float _lastHaptics = 0;
    static inline engine::DateTime _lastRareDrop = engine::DateTime::MinValue();
};
