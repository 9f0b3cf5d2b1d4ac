/*
 * Builds skins from JSON templates that are read once and shared by their instances.
 * InstantiateSkin picks the id and the fallback, Make loads the template and counts the new
 * instance, and CountOff takes it off again. _index holds a count for each template and _made the
 * instance ids still counted; the two must change together.
 */
#include "actors/SkinsLoader.h"

#include <algorithm>

#include "actors/HumanSkin.h"
#include "core/GameController.h"
#include "engine/log/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"

bool SkinsLoader::IsKnownSkin(std::string_view id) {
    // The base skins are known even before there is a game controller, so the fallback does not
    // depend on it.
    if (id == BasePlayer || id == BaseWorker) return true;
    const GameController* game = GameController::Instance();
    if (!game) return false;
    return std::find(game->HumanSkinsNames.begin(), game->HumanSkinsNames.end(), id) != game->HumanSkinsNames.end();
}

HumanSkin* SkinsLoader::InstantiateSkin(const std::string& id, engine::Transform* parent) {
    std::string wanted = id;
    if (!IsKnownSkin(wanted)) {
        engine::Log::Warningf("'{}' is no skin of the game: {} is worn instead", id, BasePlayer);
        wanted = std::string(BasePlayer);
    }
    HumanSkin* skin = Make(wanted, parent);
    // The base skin is not tried a second time when it was the one that failed.
    if (!skin && wanted != BasePlayer) {
        engine::Log::Errorf("The skin '{}' could not be made: {} is worn instead", wanted, BasePlayer);
        skin = Make(std::string(BasePlayer), parent);
    }
    return skin;
}

HumanSkin* SkinsLoader::Make(const std::string& id, engine::Transform* parent) {
    const std::string path = "Skins/" + id;
    auto it = _index.find(id);
    if (it == _index.end()) {
        auto node = engine::Resources::LoadJson(path);
        if (!node) {
            engine::Log::Errorf("No skin template at '{}'", path);
            return nullptr;
        }
        it = _index.emplace(id, SkinRef{std::make_shared<const engine::Json>(std::move(*node)), 0}).first;
    }
    engine::GameObject* go = engine::SceneFile::Build(*it->second.Skin, parent, path + ".json");
    HumanSkin* skin = go ? go->GetComponent<HumanSkin>() : nullptr;
    if (!skin) {
        engine::Log::Errorf("The skin template '{}' has no HumanSkin at its root", path);
        if (go) engine::Object::Destroy(go);
        // A count of 0 means the template was loaded just now and nobody wears it; one in use by
        // others stays.
        if (it->second.RefCount == 0) _index.erase(it);
        return nullptr;
    }
    // Released by the name it was loaded by, whatever its template says.
    skin->ID = id;
    it->second.RefCount += 1;
    _made.insert(skin->GetInstanceID());
    return skin;
}

// Destroying may itself lead to a count-off; _made makes sure the instance is counted once in
// either case.
void SkinsLoader::ReleaseSkin(HumanSkin* skin) {
    if (!skin) return;
    if (!skin->gameObject()->IsDestroying()) engine::Object::Destroy(skin->gameObject());
    CountOff(*skin);
}

void SkinsLoader::CountOff(const HumanSkin& skin) {
    // Each instance is counted off once, however it goes: a second count would drop a template
    // another actor still wears.
    if (_made.erase(skin.GetInstanceID()) == 0) return;
    auto it = _index.find(skin.ID);
    if (it == _index.end()) return;
    // With two wearers the count goes from 2 to 1 and the template stays; the last one erases the
    // entry.
    if (it->second.RefCount > 1) {
        it->second.RefCount -= 1;
        return;
    }
    _index.erase(it);
}
