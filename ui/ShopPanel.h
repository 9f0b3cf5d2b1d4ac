#pragma once
// The shop. Its panels come with the interface; the game asks whether it is open.
#include "engine/scene/Component.h"

class ShopPanel : public engine::Behaviour {
public:
    static bool IsOpened() { return _isOpened; }

private:
    static inline bool _isOpened = false;
};
