#pragma once
// What scripts find in the scene: active objects by name or "/" path (a leading "/" from the
// root), and a scene object's attached component by its type's name.
#include <string_view>

#include "engine/reflect/Value.h"

namespace VeskScript {

class SceneLookup {
public:
    // The active object of that name or path, none when there is none.
    static engine::Value FindObject(std::string_view nameOrPath);
    // A game object's (or a component's object's) component whose type has that short or full
    // name; none when it has none or the value is no scene object.
    static engine::Value Component(const engine::Value& sceneObject, std::string_view typeName);
    static bool IsSceneObject(const engine::Value& v);
};

}  // namespace VeskScript
