#pragma once
// A world's card on the save summary: its picture and colour, a lock while the world is not
// reached, how much of its land is bought and its coin balance.
#include "core/HugeNumber.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class WorldPicto : public engine::Behaviour {
public:
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Image> Picto;
    engine::Ref<engine::Image> LockImage;
    engine::Ref<engine::Text> PercentText;
    engine::Ref<engine::Text> CurrencyText;

    void Init(int index, bool unlocked, int percent, HugeNumber currency);
};
