#pragma once
// A short message that shows at once and fades out over 3 s.
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

class GameTip : public engine::Behaviour {
public:
    static GameTip* instance() { return _instance; }

    engine::Ref<engine::Text> infoText;

    void ShowTip(const std::string& info);
    void PlayTipAnim();

    void Awake() override { _instance = this; }
    void Start() override;
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

private:
    static inline GameTip* _instance = nullptr;
};
