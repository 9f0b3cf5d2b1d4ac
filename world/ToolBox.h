#pragma once
// The contextual tool bar. So far it only takes its offers away; the offers come with the tool
// bar.
#include "engine/scene/Component.h"

class ToolBox : public engine::Behaviour {
public:
    static ToolBox* Instance() { return _instance; }

    // Removes every offer.
    void HideTools() {}

    void Awake() override { _instance = this; }
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

private:
    static inline ToolBox* _instance = nullptr;
};
