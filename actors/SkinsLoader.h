#pragma once
// Loads skin templates on demand and counts the instances made of each, so a template is held
// only while some actor, carousel slot or reveal shows it.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class HumanSkin;

class SkinsLoader : public engine::Behaviour {
public:
    struct SkinRef {
        std::shared_ptr<const engine::Json> Skin;
        int RefCount = 0;
    };
    static constexpr std::string_view BasePlayer = "BasePlayer";
    static constexpr std::string_view BaseWorker = "BaseWorker";

    static SkinsLoader* Instance() { return _instance; }

    // A skin the game ships: a base skin or one of the game controller's skin names. Ids read
    // from a save become resource paths only through this test.
    static bool IsKnownSkin(std::string_view id);

    // A new instance of the skin under `parent`; an unknown or missing skin wears the base
    // player skin instead, with a warning. None only when even that is missing.
    HumanSkin* InstantiateSkin(const std::string& id, engine::Transform* parent);
    // Destroys the instance and lets its template go with its last instance.
    void ReleaseSkin(HumanSkin* skin);
    // The instance goes (released, or destroyed with its wearer): one user less of its template.
    void CountOff(const HumanSkin& skin);

    const std::map<std::string, SkinRef, std::less<>>& Index() const { return _index; }

    void Awake() override { _instance = this; }
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

private:
    HumanSkin* Make(const std::string& id, engine::Transform* parent);

    static inline SkinsLoader* _instance = nullptr;
    std::map<std::string, SkinRef, std::less<>> _index;
    // The instances made and not yet released.
    std::set<std::uint64_t> _made;
};
