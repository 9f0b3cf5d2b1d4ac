#pragma once
// A fishing place at a bridge between two water parcels. So far the player only needs to
// recognise one in reach and know whether a school waits there, and the tool bar its picture;
// schools and the fishing game come with the mini-games.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "world/IDetectable.h"

class FishingSpot : public engine::Behaviour, public IDetectable {
public:
    std::shared_ptr<engine::Sprite> FishingPicto;

    // A school waits at the spot; none is spawned yet.
    bool IsReady() const { return false; }
    // The fishing mini-game starts here (it comes with the mini-games).
    void StartMiniGame() {}
    void Interact(engine::Ref<engine::GameObject>) override {}
};
