#pragma once
// A walking human that works fields: the field it works now and whether outside code froze
// it. Tools, skins and animations come with the actors.
#include "actors/EntityController.h"

class Field;

class HumanController : public EntityController {
public:
    // The field being worked; none between fields.
    engine::Ref<Field> CurrentField;
    // Frozen by an outside request (popups, travel, rain, ads).
    bool IsFreeze = false;
};
