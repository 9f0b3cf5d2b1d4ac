#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/json/MathJson.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
int g_lastProblems = 0;
thread_local const GameObject* g_writeRoot = nullptr;

// The templates being built, outermost first: one that appears again includes itself, and
// would build until memory runs out.
thread_local std::vector<std::string> g_templateChain;

struct TemplateInChain {
    explicit TemplateInChain(const std::string& name) { g_templateChain.push_back(name); }
    ~TemplateInChain() { g_templateChain.pop_back(); }
    TemplateInChain(const TemplateInChain&) = delete;
    TemplateInChain& operator=(const TemplateInChain&) = delete;
};

// "A > B > A" when `name` is already being built, else empty.
std::string TemplateCycle(const std::string& name) {
    if (std::find(g_templateChain.begin(), g_templateChain.end(), name) == g_templateChain.end()) return {};
    std::string cycle;
    for (const auto& t : g_templateChain) cycle += t + " > ";
    return cycle + name;
}

std::map<std::string, std::optional<Json>>& TemplateCache() {
    static std::map<std::string, std::optional<Json>> c;
    return c;
}

// A node's keys, found in one pass over it (a template is built for every crop cell).
struct NodeParts {
    const Json* name = nullptr;
    const Json* tag = nullptr;
    const Json* layer = nullptr;
    const Json* active = nullptr;
    const Json* position = nullptr;
    const Json* rotation = nullptr;
    const Json* scale = nullptr;
    const Json* components = nullptr;
    const Json* children = nullptr;
    const Json* templ = nullptr;
    bool unknown = false;  // a key of none of these

    NodeParts() = default;
    explicit NodeParts(const Json& node) {
        for (auto it = node.begin(); it != node.end(); ++it)
            if (const Json** slot = Slot(it.key())) *slot = &it.value();
            else unknown = true;
    }
    const Json** Slot(std::string_view key) {
        if (key == "name") return &name;
        if (key == "components") return &components;
        if (key == "position") return &position;
        if (key == "children") return &children;
        if (key == "rotation") return &rotation;
        if (key == "scale") return &scale;
        if (key == "active") return &active;
        if (key == "layer") return &layer;
        if (key == "tag") return &tag;
        if (key == "template") return &templ;
        return nullptr;
    }
};

// A registered type by the name scene data gives it, remembered until the registry changes.
const TypeInfo* TypeNamed(const std::string& name) {
    static auto* known = new std::unordered_map<std::string, const TypeInfo*>();
    static std::uint64_t generation = 0;
    if (generation != TypeRegistry::Generation()) {
        known->clear();
        generation = TypeRegistry::Generation();
    }
    if (auto it = known->find(name); it != known->end()) return it->second;
    const TypeInfo* info = TypeRegistry::Find(name);
    known->emplace(name, info);
    return info;
}

// Resolves references of one build: "/a/b" absolute in the scenes, "./a/b" or "." inside the
// tree being built, anything else from the file's roots (a scene) or the tree's root (a template).
struct Resolver {
    Scene* scene = nullptr;         // scene files: paths from its roots
    GameObject* treeRoot = nullptr;  // templates and clones

    GameObject* Resolve(std::string_view path) const {
        if (path.empty()) return nullptr;
        if (path.front() == '/') {
            auto& sm = SceneManager::Instance();
            for (Scene* s : {sm.ActiveScene(), sm.PersistentScene()})
                if (GameObject* go = s->Find(path, true)) return go;
            return nullptr;
        }
        if (path == ".") return treeRoot;
        if (path.starts_with("./")) return FromRoot(path.substr(2));
        if (treeRoot) return FromRoot(path);
        return scene ? scene->Find(path, true) : nullptr;
    }
    GameObject* FromRoot(std::string_view rest) const {
        if (!treeRoot) return nullptr;
        Transform* t = treeRoot->transform()->Find(rest);
        return t ? t->gameObject() : nullptr;
    }
};

// JsonGet of a node's value, its context ("path.key") written only when there is a fault.
template <typename T>
bool GetPart(const Json* value, T& out, const LoadContext& ctx, const char* key) {
    if (!value || value->is_null()) return false;
    try {
        out = value->template get<T>();
        return true;
    } catch (const std::exception&) {
        return JsonGet(*value, out, ctx.path + "." + key);
    }
}

void ApplyTransform(GameObject* go, const NodeParts& parts, LoadContext& ctx) {
    Transform* t = go->transform();
    Vector3 v;
    Quaternion q;
    if (GetPart(parts.position, v, ctx, "position")) t->SetLocalPosition(v);
    if (GetPart(parts.rotation, q, ctx, "rotation")) t->SetLocalRotation(q);
    if (GetPart(parts.scale, v, ctx, "scale")) t->SetLocalScale(v);
}

// A component type's scene-data fields by name, the type's own before those it inherits (as
// a lookup up the bases finds them), made once per type and again whenever the registry has
// changed since (a field added or registered anew).
struct SceneField {
    const FieldInfo* field;
    const TypeInfo* owner;
};
struct SceneFieldTable {
    bool built = false;
    std::uint64_t generation = 0;
    std::unordered_map<std::string, SceneField> byName;
};

const SceneFieldTable& SceneFieldsOf(const TypeInfo* info) {
    static auto* tables = new std::unordered_map<const TypeInfo*, SceneFieldTable>();
    SceneFieldTable& table = (*tables)[info];
    const std::uint64_t generation = TypeRegistry::Generation();
    if (table.built && table.generation == generation) return table;
    table.built = true;
    table.generation = generation;
    table.byName.clear();
    for (const TypeInfo* t = info; t; t = t->Base())
        for (const auto& f : t->OwnFields())
            if (f.flags & SceneData) table.byName.emplace(f.name, SceneField{&f, t});
    return table;
}

void ApplyFields(void* obj, const TypeInfo* info, const Json& comp, LoadContext& ctx) {
    const SceneFieldTable& fields = SceneFieldsOf(info);
    for (auto it = comp.begin(); it != comp.end(); ++it) {
        if (it.key() == "type") continue;
        auto found = fields.byName.find(it.key());
        if (found == fields.byName.end()) {
            ctx.Problem("unknown field '" + it.key() + "' of " + info->FullName());
            continue;
        }
        void* target = info->CastTo(found->second.owner, obj);
        if (target) found->second.field->read(target, it.value(), ctx);
    }
}

void ApplyComponents(GameObject* go, const Json& list, LoadContext& ctx) {
    if (!list.is_array()) {
        ctx.Problem("'components' must be a list");
        return;
    }
    const TypeInfo* componentType = TypeRegistry::Of<Component>();
    for (const Json& comp : list) {
        auto typed = comp.is_object() ? comp.find("type") : comp.end();
        if (!comp.is_object() || typed == comp.end() || !typed->is_string()) {
            ctx.Problem("a component needs a \"type\"");
            continue;
        }
        const std::string& typeName = typed->get_ref<const std::string&>();
        const TypeInfo* info = TypeNamed(typeName);
        if (!info || !componentType || !info->IsSubclassOf(componentType)) {
            ctx.Problem("unknown component type '" + typeName + "'");
            continue;
        }
        // A node made from a template changes the template's component of the same type.
        void* obj = nullptr;
        for (auto& c : go->Components())
            if (const TypeInfo* t = c->GetType(); t == info) {
                obj = dynamic_cast<void*>(c.get());
                break;
            }
        if (info == TypeRegistry::Of<Transform>()) obj = dynamic_cast<void*>(go->transform());
        if (!obj) {
            if (!info->CanCreate()) {
                ctx.Problem("component type '" + typeName + "' cannot be created");
                continue;
            }
            obj = info->Create();
            auto* c = static_cast<Component*>(info->CastTo(componentType, obj));
            go->AddComponent(std::unique_ptr<Component>(c));
        }
        ApplyFields(obj, info, comp, ctx);
    }
}

GameObject* BuildNode(const Json& node, Transform* parent, Scene& scene, LoadContext& ctx, Resolver& resolver,
                      int depth);

void ApplyNode(GameObject* go, const Json& node, const NodeParts& parts, Scene& scene, LoadContext& ctx,
               Resolver& resolver, int depth) {
    if (parts.unknown) {
        NodeParts probe;
        for (auto it = node.begin(); it != node.end(); ++it)
            if (!probe.Slot(it.key())) ctx.Problem("unknown key '" + it.key() + "'");
    }
    std::string s;
    if (JsonReadFound(parts.name, "name", s, ctx.path)) go->SetName(s);
    if (JsonReadFound(parts.tag, "tag", s, ctx.path)) go->SetTag(s);
    if (parts.layer) {
        const Json& l = *parts.layer;
        if (l.is_number_integer()) go->SetLayer(l.get<int>());
        else if (l.is_string()) {
            int layer = LayerMask::NameToLayer(l.get<std::string>());
            if (layer < 0) ctx.Problem("unknown layer '" + l.get<std::string>() + "'");
            else go->SetLayer(layer);
        }
    }
    ApplyTransform(go, parts, ctx);
    if (parts.components) ApplyComponents(go, *parts.components, ctx);
    if (parts.children) {
        const Json& children = *parts.children;
        if (!children.is_array()) ctx.Problem("'children' must be a list");
        else
            for (const Json& child : children) {
                const size_t saved = ctx.path.size();  // a child's path is its parent's and more
                BuildNode(child, go->transform(), scene, ctx, resolver, depth + 1);
                ctx.path.resize(saved);
            }
    }
    bool active = true;
    if (JsonReadFound(parts.active, "active", active, ctx.path) && !active) go->SetActive(false);
}

GameObject* BuildNode(const Json& node, Transform* parent, Scene& scene, LoadContext& ctx, Resolver& resolver,
                      int depth) {
    if (depth > 64) {
        ctx.Problem("objects nested too deeply");
        return nullptr;
    }
    if (!node.is_object()) {
        ctx.Problem("an object must be a JSON object");
        return nullptr;
    }
    const NodeParts parts(node);
    // A name of another type keeps the default (the node's keys report it below).
    std::string name = parts.name && parts.name->is_string() ? parts.name->get<std::string>() : "GameObject";
    const size_t parentPathSize = ctx.path.size();
    std::string before;  // a root's path replaces what was there
    if (parent) {
        ctx.path.append("/").append(name);
    } else {
        before = std::move(ctx.path);
        ctx.path = name;
    }
    GameObject* go = nullptr;
    if (parts.templ && parts.templ->is_string()) {
        const std::string parentPath = parent ? ctx.path.substr(0, parentPathSize) : before;
        const std::string& tname = parts.templ->get_ref<const std::string&>();
        const std::string cycle = TemplateCycle(tname);
        const Json* tnode = cycle.empty() ? SceneFile::Template(tname) : nullptr;
        if (!cycle.empty()) {
            ctx.Problem("template '" + tname + "' includes itself (" + cycle + ")");
        } else if (!tnode) {
            ctx.Problem("unknown template '" + tname + "'");
        } else {
            TemplateInChain inChain(tname);
            LoadContext inner;
            inner.file = "templates/" + tname + ".json";
            inner.path = parentPath;  // problems inside name the whole path
            Resolver innerResolver;
            inner.resolveObject = [&innerResolver](std::string_view p) -> void* { return innerResolver.Resolve(p); };
            inner.resolveResource = ctx.resolveResource;
            go = BuildNode(*tnode, parent, scene, inner, innerResolver, depth + 1);
            if (go) {
                innerResolver.treeRoot = go;
                inner.RunDeferred();
            }
            ctx.problems += inner.problems;
        }
    }
    if (!go) {
        go = scene.Adopt(std::make_unique<GameObject>(name));
        if (parent) go->transform()->SetParent(parent, false);
        else go->RecomputeActive(true);
    }
    if (!resolver.treeRoot && !resolver.scene) resolver.treeRoot = go;
    ApplyNode(go, node, parts, scene, ctx, resolver, depth);
    return go;
}

Json SerializeNode(const GameObject* go) {
    Json node = Json::object();
    node["name"] = go->Name();
    if (go->Tag() != "Untagged") node["tag"] = go->Tag();
    if (go->Layer() != 0) node["layer"] = go->Layer();
    if (!go->activeSelf()) node["active"] = false;
    const Transform* t = go->transform();
    node["position"] = t->LocalPosition();
    node["rotation"] = t->LocalRotation();
    node["scale"] = t->LocalScale();
    Json comps = Json::array();
    for (auto& c : go->Components()) {
        if (c.get() == go->transform() || c->IsDestroying()) continue;
        const TypeInfo* info = c->GetType();
        if (!info) {
            Log::Warningf("{}: a component of an unregistered type is not copied", t->Path());
            continue;
        }
        Json comp = Json::object();
        comp["type"] = info->FullName();
        void* obj = dynamic_cast<void*>(c.get());
        for (const TypeInfo* ti = info; ti; ti = ti->Base())
            for (const auto& f : ti->OwnFields())
                if ((f.flags & SceneData) && !comp.contains(f.name)) comp[f.name] = f.write(info->CastTo(ti, obj));
        comps.push_back(std::move(comp));
    }
    if (!comps.empty()) node["components"] = std::move(comps);
    Json children = Json::array();
    for (Transform* c : t->Children())
        if (!c->gameObject()->IsDestroying()) children.push_back(SerializeNode(c->gameObject()));
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}
}  // namespace

namespace detail {
std::string PathForWrite(const Object* obj) {
    const GameObject* go = dynamic_cast<const GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<const Component*>(obj)) go = c->gameObject();
    if (!go) return {};
    if (g_writeRoot && go->transform()->IsChildOf(g_writeRoot->transform())) {
        if (go == g_writeRoot) return ".";
        std::string p = go->Name();
        for (Transform* t = go->transform()->parent(); t && t != g_writeRoot->transform(); t = t->parent())
            p = t->gameObject()->Name() + "/" + p;
        return "./" + p;
    }
    return "/" + go->transform()->Path();
}

GameObject* ObjectForPath(LoadContext& ctx, const std::string& path) {
    return ctx.resolveObject ? static_cast<GameObject*>(ctx.resolveObject(path)) : nullptr;
}

void* ComponentOf(GameObject* go, const std::type_info& type, void* (*cast)(Object*)) {
    if (type == typeid(GameObject)) return go;
    if (void* p = cast(go)) return p;
    for (auto& c : go->Components())
        if (!c->IsDestroying())
            if (void* p = cast(c.get())) return p;
    return nullptr;
}
}  // namespace detail

bool SceneFile::BuildScene(Scene& scene, const Json& doc, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    Resolver resolver;
    resolver.scene = &scene;
    ctx.resolveObject = [&resolver](std::string_view p) -> void* { return resolver.Resolve(p); };
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        ctx.Problem("a scene file needs an \"objects\" list");
        g_lastProblems = ctx.problems;
        return false;
    }
    auto& sm = SceneManager::Instance();
    sm.BeginBatch();
    for (const Json& node : doc["objects"]) BuildNode(node, nullptr, scene, ctx, resolver, 0);
    ctx.RunDeferred();
    sm.EndBatch();
    g_lastProblems = ctx.problems;
    return true;
}

bool SceneFile::LoadInto(Scene& scene, const std::string& sceneName) {
    auto doc = Resources::LoadJson("scenes/" + sceneName);
    if (!doc) {
        Log::Errorf("Scene '{}' not found in scenes/", sceneName);
        return false;
    }
    return BuildScene(scene, *doc, "scenes/" + sceneName + ".json");
}

GameObject* SceneFile::Build(const Json& node, Transform* parent, const std::string& file) {
    auto& sm = SceneManager::Instance();
    Scene* scene = parent && parent->gameObject()->scene() ? parent->gameObject()->scene() : sm.ActiveScene();
    LoadContext ctx;
    ctx.file = file;
    if (parent) ctx.path = parent->Path();
    Resolver resolver;
    ctx.resolveObject = [&resolver](std::string_view p) -> void* { return resolver.Resolve(p); };
    sm.BeginBatch();
    GameObject* go = BuildNode(node, parent, *scene, ctx, resolver, 0);
    ctx.RunDeferred();
    sm.EndBatch();
    g_lastProblems = ctx.problems;
    return go;
}

Json SceneFile::Serialize(const GameObject* root) {
    const GameObject* saved = g_writeRoot;
    g_writeRoot = root;
    Json node = SerializeNode(root);
    g_writeRoot = saved;
    return node;
}

const Json* SceneFile::Template(const std::string& name) {
    auto& cache = TemplateCache();
    auto it = cache.find(name);
    if (it == cache.end()) {
        auto doc = Resources::LoadJson("templates/" + name);
        if (!doc && Resources::FindFile("templates/" + name, {".json"})) Log::Warningf("Template '{}' cannot be read", name);
        else if (!doc) Log::Warningf("Template '{}' not found in templates/", name);
        it = cache.emplace(name, std::move(doc)).first;
    }
    return it->second ? &*it->second : nullptr;
}

GameObject* SceneFile::InstantiateTemplate(const std::string& name, Transform* parent) {
    const Json* node = Template(name);
    if (!node) return nullptr;
    TemplateInChain inChain(name);
    GameObject* go = Build(*node, parent, "templates/" + name + ".json");
    if (go) go->SetName(go->Name() + "(Clone)");
    return go;
}

void SceneFile::ClearTemplateCache() { TemplateCache().clear(); }
int SceneFile::LastProblemCount() { return g_lastProblems; }

void to_json(Json& j, const TemplateRef& t) { j = t.name.empty() ? Json(nullptr) : Json(t.name); }
void from_json(const Json& j, TemplateRef& t) { t.name = j.is_null() ? std::string() : j.get<std::string>(); }

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    Json node = SceneFile::Serialize(original);
    node["name"] = original->Name() + "(Clone)";
    // The clone is active as its original is; it wakes when built.
    return SceneFile::Build(node, parent, "(copy of " + original->Name() + ")");
}

}  // namespace engine
