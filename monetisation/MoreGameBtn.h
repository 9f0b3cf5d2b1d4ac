#pragma once
// The more-games button: it stays only on the oppo store channels, where it opens the SDK's
// more-games page.
#include "engine/scene/Component.h"

class MoreGameBtn : public engine::Behaviour {
public:
    void OpebMoreGame();

protected:
    void Start() override;
};
