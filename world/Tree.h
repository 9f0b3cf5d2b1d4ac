#pragma once
// A fruit tree on a parcel. So far it has what parcels and the world controller ask of it:
// its fruit and unlock rank, its fruit slots, its set-up and its fill. Fruit growth, shaking
// and the sign come with the trees.
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "world/CropData.h"
#include "world/IDetectable.h"

class Tree : public engine::Behaviour, public IDetectable {
public:
    // The fruit.
    std::shared_ptr<CropData> Data;
    int UnlockOrder = 0;
    // The fruit slots; each holds its visible fruit as first child.
    std::vector<engine::Ref<engine::GameObject>> Fruits;
    // The pictures of its gold-action and shake buttons.
    std::shared_ptr<engine::Sprite> TreeSprite;
    std::shared_ptr<engine::Sprite> TreeEmptySprite;

    // Its parcel was set up as unlocked (at load: fromInit).
    void Init(bool fromInit) {}
    // Shown fruits over slots; no fruit shows yet.
    float Fillratio() const { return 0; }
    // Enough fruit shows to shake the tree; never so far.
    bool IsShakeable() const { return false; }
    // The instant regrowth plays; never so far.
    bool IsInGrowingAnimation() const { return false; }
    // The fruit grows full at once after a video (it comes with the trees).
    void GrowFruitAnimation() {}
    // The shake mini-game starts on the tree (it comes with the mini-games).
    void StartMiniGame() {}
    // The farmer's touch (its fruit and shaking come with the trees).
    void Interact(engine::Ref<engine::GameObject> sender) override {}
};
