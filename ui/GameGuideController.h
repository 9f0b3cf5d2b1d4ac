#pragma once
// The guide overlay for lists (a hand and a highlight over a first item), shown once per
// install. Nothing in the game hands it items yet, so it only keeps itself hidden; developer
// builds can clear its once-shown mark with the O key.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class GameGuideController : public engine::Behaviour {
public:
    static constexpr const char* HadShownGuideKey = "HadShownGuide";

    static GameGuideController* Instance() { return _instance; }

    engine::Ref<engine::GameObject> Hand;
    engine::Ref<engine::GameObject> LevelGuideText;
    engine::Ref<engine::GameObject> ColorGuideText;

    // The guide was shown on this install.
    static bool HadShownGuide();
    void HideGuide();

private:
    void Awake() override { _instance = this; }
    void Start() override { HideGuide(); }
    void Update() override;
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

    static inline GameGuideController* _instance = nullptr;
};
