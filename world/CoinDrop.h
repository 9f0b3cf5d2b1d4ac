#pragma once
// A coin on the ground: it flies to the coin counter and pays its value a little later, even
// when the coin itself is gone by then.
#include "core/HugeNumber.h"
#include "engine/scene/Component.h"

class CoinDrop : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> DropCenter;

    virtual void Init() {}
    // After 2 x delay seconds of real time the coin flies; the money arrives delay + 0.4 s later.
    virtual void Collect(const HugeNumber& value, float delay);
    // The same flight without money.
    virtual void Collect(float delay);

protected:
    void FlyAndGo();
};
