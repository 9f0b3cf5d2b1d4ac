/*
 * Switches the parts of a skin on and off, one tool's objects at a time, and has the loader count
 * the instance off when it is destroyed.
 */
#include "actors/HumanSkin.h"

#include "actors/SkinsLoader.h"

void HumanSkin::ShowTool(int tool) {
    for (size_t i = 0; i < Tools.size(); ++i)
        for (const auto& o : Tools[i].Objs)
            if (engine::GameObject* go = o.Get()) go->SetActive(static_cast<int>(i) == tool);
}

void HumanSkin::HideSlashes() {
    for (const auto& o : FX_Slash)
        if (engine::GameObject* go = o.Get()) go->SetActive(false);
}

void HumanSkin::OnDestroy() {
    if (SkinsLoader* loader = SkinsLoader::Instance()) loader->CountOff(*this);
}
