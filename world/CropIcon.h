#pragma once
// A small interface cell showing one crop: a background, its icon, a text (its price) and its
// level. It has no behaviour: its users fill it.
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class CropIcon : public engine::Behaviour {
public:
    engine::Ref<engine::Image> BG;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::Text> CropLevelText;
    engine::Ref<engine::Image> CropLevelRoot;
};
