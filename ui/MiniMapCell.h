#pragma once
// One parcel on the map: an icon of what the parcel holds over a coloured ground quad. A
// merchant with something to buy and a full barn blink.
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class Parcel;

class MiniMapCell : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> IconSprite;
    engine::Ref<engine::Renderer> BGRenderer;
    engine::Ref<engine::GameObject> BorderQuad;
    std::shared_ptr<engine::Sprite> CoinSprite;
    std::shared_ptr<engine::Sprite> BoatSprite;
    std::shared_ptr<engine::Sprite> BarnSprite;
    std::shared_ptr<engine::Sprite> FishermanSprite;
    engine::Ref<::Parcel> Parcel;
    engine::Ref<engine::GameObject> POI;
    engine::Color GroundColor = engine::Color::White();
    engine::Color BlinkColor = engine::Color::White();

    bool IsBlinking() const { return _blinks; }
    // Takes the look of its parcel's content and joins its map section, once: when it starts,
    // or at the world's load for the cells of sections still asleep.
    void Register();

    void Start() override { Register(); }
    void Update() override;

private:
    void SetGround(const engine::Color& color);
    bool _blinks = false;
    bool _registered = false;
};
