#pragma once
// On the tutorial world's first barn: its first worker is hired for 60 coins.
#include "engine/scene/Component.h"

class Barn;

class BarnTutoPatcher : public engine::Behaviour {
public:
    static constexpr int FirstWorkerPrice = 60;

    void Awake() override;

private:
    engine::Ref<Barn> _barn;
};
