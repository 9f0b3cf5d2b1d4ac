#pragma once
// The HUD's piggy-bank button: the pig fills with the bank, bounces when a diamond lands, wiggles
// while the bank can be broken and shines when it is full. A press opens the piggy-bank popup;
// diamonds on their way to the bank fly to its pig picture.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class PiggyBankButton : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> FullRoot;     // shown when full
    engine::Ref<engine::Image> FillImage;         // filled by the bank's ratio
    engine::Ref<engine::RectTransform> PictoRoot;  // the pig
    engine::Ref<engine::RectTransform> Shine;     // turning glow, shown when full
    engine::Ref<engine::GameObject> FillRoot;     // shown when not full

    void Refresh(bool bounce);
    void OnClick();

    void Awake() override;

private:
    // The pig shakes for `duration` after a second's rest, then again, for as long as it lasts.
    void Wiggle(float duration);
    void StopWiggle();

    engine::Sequence _bounce;
    engine::Tween _shine;
    engine::Tween _wiggle;      // the shake
    engine::Tween _nextWiggle;  // the call that shakes it again
};
