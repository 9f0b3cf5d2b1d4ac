#include "engine/ui/UiBehaviour.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::unordered_map<const GameObject*, std::vector<UiBehaviour*>>& Table() {
    static std::unordered_map<const GameObject*, std::vector<UiBehaviour*>> table;
    return table;
}
}  // namespace

void UiBehaviour::OnAttached() {
    _listedOn = gameObject();
    Table()[_listedOn].push_back(this);
}

UiBehaviour::~UiBehaviour() {
    if (!_listedOn) return;
    auto& table = Table();
    auto it = table.find(_listedOn);
    if (it == table.end()) return;
    std::erase(it->second, this);
    if (it->second.empty()) table.erase(it);
}

const std::vector<UiBehaviour*>* UiBehaviour::On(const GameObject* go) {
    auto& table = Table();
    auto it = table.find(go);
    return it == table.end() ? nullptr : &it->second;
}

UiBehaviour* UiBehaviour::FirstOn(const GameObject* go, UiRole role) {
    if (const auto* list = On(go))
        for (UiBehaviour* b : *list)
            if (b->Role() == role && b->enabled() && !b->IsDestroying()) return b;
    return nullptr;
}

UiBehaviour* UiBehaviour::FirstInParent(const GameObject* go, UiRole role) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (UiBehaviour* b = FirstOn(t->gameObject(), role)) return b;
    return nullptr;
}

RectTransform* UiBehaviour::rectTransform() const { return RectTransform::GetOrAdd(gameObject()); }

}  // namespace engine
