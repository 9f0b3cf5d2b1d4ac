#pragma once
// A label that shows the text of its key, set when it starts.
#include <string>

#include "engine/scene/Component.h"

class StaticLocalization : public engine::Behaviour {
public:
    std::string Key;

    void Start() override { Refresh(); }
    // The label on this object shows the key's text.
    void Refresh();
};
