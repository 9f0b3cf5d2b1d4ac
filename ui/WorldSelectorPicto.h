#pragma once
// One world's button on the map: the worlds reached travel there, the others play their
// preview video.
#include "core/SubscriberEvent.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

class WorldSelectorPicto : public engine::Behaviour {
public:
    // A travel from the map or by seaplane begins: the loading view shows.
    static inline SubscriberEvent<> OnWorldSelectorPictoClick;

    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Image> Picto;
    engine::Ref<engine::Image> SelectedOutline;
    engine::Ref<engine::Image> LockImage;
    engine::Ref<engine::Image> redPoint;
    int Index = 0;

    void Init(int index, const std::shared_ptr<engine::Sprite>& picto, const engine::Color& color);
    void OnClick();
    // Reached (its record exists and it is within the authorised worlds).
    static bool IsWorldUnlocked(int index);
    void RefreshLook();
    // The travel image fades in, world `index` loads behind it (the camera flying in), and it
    // fades out: 0.2 s each way.
    static void TravelBehindFades(int index);

    void Awake() override;
    void OnEnable() override;

private:
    bool _initialized = false;
    engine::Color _mainColor = engine::Color::White();
};
