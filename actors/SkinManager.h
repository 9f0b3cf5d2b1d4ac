#pragma once
// The skin catalogue's manager. So far it has the worn skin's multipliers, which sales and
// barn hand-overs read; the catalogue and wearing skins come with the actors.
#include "engine/scene/Component.h"

class SkinManager : public engine::Behaviour {
public:
    static SkinManager* instance() { return _instance; }

    float SkinCoinMultiplier() const { return _skinCoinMultiplier; }
    float SkinBarnMultiplier() const { return _skinBarnMultiplier; }

    void Awake() override { _instance = this; }
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

private:
    static inline SkinManager* _instance = nullptr;
    float _skinCoinMultiplier = 1;
    float _skinBarnMultiplier = 1;
};
