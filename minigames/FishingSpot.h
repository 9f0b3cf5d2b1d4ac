#pragma once
// A fishing spot by the water. So far it has what the tool bar asks of it: its picture, whether
// it is ready, and the start of its mini-game, which comes with the fishing game.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "world/IDetectable.h"

class FishingSpot : public engine::Behaviour, public IDetectable {
public:
    std::shared_ptr<engine::Sprite> FishingPicto;

    bool IsReady() const { return true; }
    // The fishing mini-game starts here (it comes with the mini-games).
    void StartMiniGame() {}
    void Interact(engine::Ref<engine::GameObject> sender) override {}
};
