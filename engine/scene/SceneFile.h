#pragma once
// Scene files and templates: JSON that names objects, their components by registered type and
// the components' fields by name.
//
//   {"objects": [{"name": "Farm", "tag": "Untagged", "layer": "Default", "active": true,
//                 "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1],
//                 "components": [{"type": "Barn", "Capacity": 40, "Door": "Farm/Door"}],
//                 "children": [...], "template": "Cow"}]}
//
// A template file is one object node. A node with "template" starts from that template and
// then applies its own keys. Object references are "/"-paths from the file's root objects
// (in a template: from the template's root, which is "."). Unknown types and fields are
// reported with the file and the object's path, and loading goes on.
#include <memory>
#include <optional>
#include <string>

#include "engine/json/Json.h"

namespace engine {

class GameObject;
class Scene;
class Transform;
struct LoadContext;

class SceneFile {
public:
    // Builds every object of a scene file into the scene. The loader SceneManager uses.
    static bool LoadInto(Scene& scene, const std::string& sceneName);
    static bool BuildScene(Scene& scene, const Json& doc, const std::string& file);

    // Builds one object tree (a template or a node) under `parent` in the active scene.
    static GameObject* Build(const Json& node, Transform* parent, const std::string& file);

    // The node form of a live object tree, through the registered fields.
    static Json Serialize(const GameObject* root);

    // A template from data/templates/ (cached), or none with a warning.
    static const Json* Template(const std::string& name);
    static GameObject* InstantiateTemplate(const std::string& name, Transform* parent = nullptr);
    static void ClearTemplateCache();

    // Counts of problems reported by the last build (tests, the validator).
    static int LastProblemCount();
};

// A reference to a template by name, as a field in scene data.
struct TemplateRef {
    std::string name;
    bool IsSet() const { return !name.empty(); }
    GameObject* Instantiate(Transform* parent = nullptr) const { return SceneFile::InstantiateTemplate(name, parent); }
    bool operator==(const TemplateRef&) const = default;
};
void to_json(Json& j, const TemplateRef& t);
void from_json(const Json& j, TemplateRef& t);

}  // namespace engine
