/*
 * Enters five scene classes in the type registry under their "Engine." names, each below its
 * direct base, with Object as the root of them.
 */
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneTypes.h"

namespace engine {

void RegisterSceneTypes() {
    Reflect<Object>("Engine.Object");
    Reflect<Component>("Engine.Component").Base<Object>();
    Reflect<Behaviour>("Engine.Behaviour").Base<Component>();
    Reflect<Transform>("Engine.Transform").Base<Component>();
    Reflect<GameObject>("Engine.GameObject").Base<Object>();
}

}  // namespace engine
