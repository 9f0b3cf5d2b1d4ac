#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <array>
#include <atomic>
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

struct PreparedNode;

// A template as read, and the form its copies are built from (made again whenever the type
// registry has changed since).
struct TemplateEntry {
    std::optional<Json> doc;
    std::string file;  // "templates/<name>.json", as problems name it
    std::unique_ptr<PreparedNode> prepared;
    std::uint64_t generation = 0;
};

std::unordered_map<std::string, TemplateEntry>& TemplateCache() {
    static std::unordered_map<std::string, TemplateEntry> c;
    return c;
}

// The entry asked for last (a field's cells are copies of one template, one after another);
// entries stay where they are until the cache is cleared.
std::pair<const std::string, TemplateEntry>* g_lastTemplate = nullptr;

// The cached entry of a template, read on first use (warned about once when it cannot be).
TemplateEntry& TemplateNamed(const std::string& name) {
    if (g_lastTemplate && g_lastTemplate->first == name) return g_lastTemplate->second;
    auto& cache = TemplateCache();
    auto it = cache.find(name);
    if (it == cache.end()) {
        auto doc = Resources::LoadJson("templates/" + name);
        if (!doc && Resources::FindFile("templates/" + name, {".json"})) Log::Warningf("Template '{}' cannot be read", name);
        else if (!doc) Log::Warningf("Template '{}' not found in templates/", name);
        it = cache.emplace(name, TemplateEntry{std::move(doc), "templates/" + name + ".json", nullptr, 0}).first;
    }
    g_lastTemplate = &*it;
    return it->second;
}

std::string TransformPath(const void* t) { return static_cast<const Transform*>(t)->Path(); }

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
        return JsonGet(*value, out, ctx.Where() + "." + key);
    }
}

// JsonReadFound of a node's value, its context written only when there is a fault.
template <typename T>
bool ReadPart(const Json* value, const char* key, T& out, const LoadContext& ctx) {
    if (!value || value->is_null()) return false;
    try {
        out = value->template get<T>();
        return true;
    } catch (const std::exception&) {
        return JsonReadFound(value, key, out, ctx.Where());
    }
}

void ApplyLayer(GameObject* go, const NodeParts& parts, LoadContext& ctx) {
    if (!parts.layer) return;
    const Json& l = *parts.layer;
    if (l.is_number_integer()) go->SetLayer(l.get<int>());
    else if (l.is_string()) {
        int layer = LayerMask::NameToLayer(l.get_ref<const std::string&>());
        if (layer < 0) ctx.Problem("unknown layer '" + l.get<std::string>() + "'");
        else go->SetLayer(layer);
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

// The component and transform types, looked up again only when the registry has changed.
struct CoreTypes {
    const TypeInfo* component = nullptr;
    const TypeInfo* transform = nullptr;
};
const CoreTypes& CoreTypesNow() {
    static CoreTypes types;
    static std::uint64_t generation = 0;
    if (generation != TypeRegistry::Generation()) {
        types = {TypeRegistry::Of<Component>(), TypeRegistry::Of<Transform>()};
        generation = TypeRegistry::Generation();
    }
    return types;
}

// Where a new instance of `info` has its Component: the same shift from the instance for every one
// made (one type, one layout), worked out again only when the registry has changed.
Component* AsComponent(const TypeInfo* info, void* obj, const TypeInfo* componentType) {
    static auto* shifts = new std::unordered_map<const TypeInfo*, std::ptrdiff_t>();
    static std::uint64_t generation = 0;
    if (generation != TypeRegistry::Generation()) {
        shifts->clear();
        generation = TypeRegistry::Generation();
    }
    char* base = static_cast<char*>(obj);
    if (auto it = shifts->find(info); it != shifts->end()) return reinterpret_cast<Component*>(base + it->second);
    void* c = info->CastTo(componentType, obj);
    if (c) shifts->emplace(info, static_cast<char*>(c) - base);
    return static_cast<Component*>(c);
}

// The object's component of exactly `info` (a node made from a template changes the template's
// component of the same type), else a new one; none with a problem when it cannot be made.
void* ComponentFor(GameObject* go, const TypeInfo* info, const std::string& typeName, LoadContext& ctx) {
    const CoreTypes& types = CoreTypesNow();
    if (info == types.transform) return dynamic_cast<void*>(go->transform());
    void* obj = nullptr;
    for (auto& c : go->Components())
        if (const TypeInfo* t = c->GetType(); t == info) {
            obj = dynamic_cast<void*>(c.get());
            break;
        }
    if (!obj) {
        if (!info->CanCreate()) {
            ctx.Problem("component type '" + typeName + "' cannot be created");
            return nullptr;
        }
        obj = info->Create();
        go->AddComponent(std::unique_ptr<Component>(AsComponent(info, obj, types.component)));
    }
    return obj;
}

void ApplyComponents(GameObject* go, const Json& list, LoadContext& ctx) {
    if (!list.is_array()) {
        ctx.Problem("'components' must be a list");
        return;
    }
    const TypeInfo* componentType = CoreTypesNow().component;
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
        if (void* obj = ComponentFor(go, info, typeName, ctx)) ApplyFields(obj, info, comp, ctx);
    }
}

// A template node checked and looked up once. A node with anything to report (an unknown key,
// type or field, a value of the wrong kind) is built from its JSON, as a node read afresh is,
// so every copy says exactly what that says; the rest is built from what is found here.
struct PreparedField {
    const FieldInfo* field;
    const TypeInfo* owner;
    const Json* value;
    // A plain value read without a word said about it for the second copy, given to every later
    // one (a template copied once reads as any node does); a value that said anything when read
    // is read afresh each time, so it says it each time.
    mutable std::unique_ptr<const FieldValue> decoded;
    mutable int copies = 0;
    mutable bool afresh = false;
};
struct PreparedComponent {
    const TypeInfo* type;
    const std::string* typeName;
    std::vector<PreparedField> fields;
};
struct PreparedNode {
    const Json* node = nullptr;
    NodeParts parts;
    bool plain = false;  // nothing to report: built from the fields below
    std::string name = "GameObject";  // the name its path has while it is built
    const std::string* setName = nullptr;
    const std::string* tag = nullptr;
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    std::optional<Vector3> scale;
    std::vector<PreparedComponent> components;
    std::vector<PreparedNode> children;
    bool inactive = false;
};

// A string or nothing (null or missing); false for a value of another kind.
bool PrepareText(const Json* value, const std::string*& out) {
    if (!value || value->is_null()) return true;
    if (!value->is_string()) return false;
    out = &value->get_ref<const std::string&>();
    return true;
}

template <typename T>
bool PrepareValue(const Json* value, std::optional<T>& out) {
    if (!value || value->is_null()) return true;
    try {
        out = value->template get<T>();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool PrepareComponents(const Json& list, std::vector<PreparedComponent>& out) {
    if (!list.is_array()) return false;
    const TypeInfo* componentType = CoreTypesNow().component;
    for (const Json& comp : list) {
        auto typed = comp.is_object() ? comp.find("type") : comp.end();
        if (!comp.is_object() || typed == comp.end() || !typed->is_string()) return false;
        const std::string& typeName = typed->get_ref<const std::string&>();
        const TypeInfo* info = TypeNamed(typeName);
        if (!info || !componentType || !info->IsSubclassOf(componentType)) return false;
        PreparedComponent& pc = out.emplace_back(PreparedComponent{info, &typeName, {}});
        const SceneFieldTable& fields = SceneFieldsOf(info);
        for (auto it = comp.begin(); it != comp.end(); ++it) {
            if (it.key() == "type") continue;
            auto found = fields.byName.find(it.key());
            if (found == fields.byName.end()) return false;
            pc.fields.push_back(PreparedField{found->second.field, found->second.owner, &it.value(), nullptr, 0, false});
        }
    }
    return true;
}

PreparedNode Prepare(const Json& node) {
    PreparedNode p;
    p.node = &node;
    if (!node.is_object()) return p;  // reported when built
    p.parts = NodeParts(node);
    const NodeParts& parts = p.parts;
    if (parts.name && parts.name->is_string()) p.name = parts.name->get<std::string>();
    bool plain = !parts.unknown && PrepareText(parts.name, p.setName) && PrepareText(parts.tag, p.tag) &&
                 PrepareValue(parts.position, p.position) && PrepareValue(parts.rotation, p.rotation) &&
                 PrepareValue(parts.scale, p.scale) && (!parts.components || PrepareComponents(*parts.components, p.components));
    if (parts.children) {
        if (!parts.children->is_array()) plain = false;
        else
            for (const Json& child : *parts.children) p.children.push_back(Prepare(child));
    }
    if (parts.active && !parts.active->is_null()) {
        if (!parts.active->is_boolean()) plain = false;
        else p.inactive = !parts.active->get<bool>();
    }
    p.plain = plain;
    return p;
}

const PreparedNode& PreparedOf(TemplateEntry& entry) {
    const std::uint64_t generation = TypeRegistry::Generation();
    if (!entry.prepared || entry.generation != generation) {
        entry.prepared = std::make_unique<PreparedNode>(Prepare(*entry.doc));
        entry.generation = generation;
    }
    return *entry.prepared;
}

GameObject* BuildNode(const Json& node, const PreparedNode* prepared, Transform* parent, Scene& scene,
                      LoadContext& ctx, Resolver& resolver, int depth);

// Counts the log lines written while it is installed (any reader's, any level).
class LineCounter final : public LogSink {
public:
    void Write(LogLevel, std::string_view) override { ++_lines; }
    int Lines() const { return _lines; }

private:
    std::atomic<int> _lines = 0;
};

// Reads a prepared field into `target`: from the value read for an earlier copy when there is
// one, else from its JSON, keeping a plain value that was read without a word said.
void ReadPrepared(void* target, const PreparedField& f, LoadContext& ctx) {
    if (f.decoded) {
        f.decoded->AssignTo(target);
        return;
    }
    if (f.afresh || !f.field->decode || f.copies++ == 0) {
        f.field->read(target, *f.value, ctx);
        return;
    }
    const int problems = ctx.problems;
    thread_local const auto lines = std::make_shared<LineCounter>();
    const int linesBefore = lines->Lines();
    Log::AddSink(lines);
    std::unique_ptr<const FieldValue> value = f.field->decode(*f.value, ctx);
    Log::RemoveSink(lines);
    if (value) value->AssignTo(target);
    if (value && ctx.problems == problems && lines->Lines() == linesBefore) f.decoded = std::move(value);
    else f.afresh = true;
}

void ApplyPrepared(GameObject* go, const PreparedNode& p, Scene& scene, LoadContext& ctx, Resolver& resolver,
                   int depth) {
    if (p.setName) go->SetName(*p.setName);
    if (p.tag) go->SetTag(*p.tag);
    ApplyLayer(go, p.parts, ctx);
    Transform* t = go->transform();
    if (p.position) t->SetLocalPosition(*p.position);
    if (p.rotation) t->SetLocalRotation(*p.rotation);
    if (p.scale) t->SetLocalScale(*p.scale);
    for (const PreparedComponent& pc : p.components) {
        void* obj = ComponentFor(go, pc.type, *pc.typeName, ctx);
        if (!obj) continue;
        for (const PreparedField& f : pc.fields)
            if (void* target = f.owner == pc.type ? obj : pc.type->CastTo(f.owner, obj))
                ReadPrepared(target, f, ctx);
    }
    for (const PreparedNode& child : p.children) {
        const size_t saved = ctx.path.size();
        BuildNode(*child.node, &child, go->transform(), scene, ctx, resolver, depth + 1);
        ctx.path.resize(saved);
    }
    if (p.inactive) go->SetActive(false);
}

void ApplyNode(GameObject* go, const Json& node, const NodeParts& parts, Scene& scene, LoadContext& ctx,
               Resolver& resolver, int depth) {
    if (parts.unknown) {
        NodeParts probe;
        for (auto it = node.begin(); it != node.end(); ++it)
            if (!probe.Slot(it.key())) ctx.Problem("unknown key '" + it.key() + "'");
    }
    std::string s;
    if (ReadPart(parts.name, "name", s, ctx)) go->SetName(s);
    if (ReadPart(parts.tag, "tag", s, ctx)) go->SetTag(s);
    ApplyLayer(go, parts, ctx);
    ApplyTransform(go, parts, ctx);
    if (parts.components) ApplyComponents(go, *parts.components, ctx);
    if (parts.children) {
        const Json& children = *parts.children;
        if (!children.is_array()) ctx.Problem("'children' must be a list");
        else
            for (const Json& child : children) {
                const size_t saved = ctx.path.size();  // a child's path is its parent's and more
                BuildNode(child, nullptr, go->transform(), scene, ctx, resolver, depth + 1);
                ctx.path.resize(saved);
            }
    }
    bool active = true;
    if (ReadPart(parts.active, "active", active, ctx) && !active) go->SetActive(false);
}

// Builds a node, from its prepared form when it has one.
GameObject* BuildNode(const Json& node, const PreparedNode* prepared, Transform* parent, Scene& scene,
                      LoadContext& ctx, Resolver& resolver, int depth) {
    if (depth > 64) {
        ctx.Problem("objects nested too deeply");
        return nullptr;
    }
    if (!node.is_object()) {
        ctx.Problem("an object must be a JSON object");
        return nullptr;
    }
    const NodeParts parts = prepared ? prepared->parts : NodeParts(node);
    // A name of another type keeps the default (the node's keys report it below).
    static const std::string defaultName = "GameObject";
    const std::string& name = prepared                               ? prepared->name
                              : parts.name && parts.name->is_string() ? parts.name->get_ref<const std::string&>()
                                                                      : defaultName;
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
        std::string parentPath = parent ? ctx.path.substr(0, parentPathSize) : before;
        const std::string& tname = parts.templ->get_ref<const std::string&>();
        const std::string cycle = TemplateCycle(tname);
        TemplateEntry* tentry = cycle.empty() ? &TemplateNamed(tname) : nullptr;
        if (!cycle.empty()) {
            ctx.Problem("template '" + tname + "' includes itself (" + cycle + ")");
        } else if (!tentry->doc) {
            ctx.Problem("unknown template '" + tname + "'");
        } else {
            TemplateInChain inChain(tname);
            LoadContext inner;
            inner.file = tentry->file;
            inner.path = std::move(parentPath);  // problems inside name the whole path
            inner.pathRoot = ctx.pathRoot;
            inner.pathRootText = ctx.pathRootText;
            Resolver innerResolver;
            inner.resolveObject = [&innerResolver](std::string_view p) -> void* { return innerResolver.Resolve(p); };
            inner.resolveResource = ctx.resolveResource;
            const PreparedNode& tprepared = PreparedOf(*tentry);
            go = BuildNode(*tentry->doc, &tprepared, parent, scene, inner, innerResolver, depth + 1);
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
    if (prepared && prepared->plain) ApplyPrepared(go, *prepared, scene, ctx, resolver, depth);
    else ApplyNode(go, node, parts, scene, ctx, resolver, depth);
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

namespace {
// What `cast` makes of an object depends on its most-derived type alone: none, or the same shift
// from the object's address (a type's layout never changes). So each pair is cast once and then
// answered by its type id: a reference is resolved for every copy of a template.
void* CastByType(Object* obj, void* (*cast)(Object*)) {
    struct Known {
        void* (*cast)(Object*) = nullptr;
        const std::type_info* type = nullptr;
        bool found = false;
        std::ptrdiff_t shift = 0;
    };
    thread_local std::array<Known, 256> known;
    const std::type_info* type = &typeid(*obj);
    const auto key = reinterpret_cast<std::uintptr_t>(type) ^ (reinterpret_cast<std::uintptr_t>(cast) >> 4);
    Known& k = known[(key ^ (key >> 8) ^ (key >> 16)) & 255];
    char* base = reinterpret_cast<char*>(obj);
    if (k.cast == cast && k.type == type) return k.found ? base + k.shift : nullptr;
    void* p = cast(obj);
    k = Known{cast, type, p != nullptr, p ? static_cast<char*>(p) - base : 0};
    return p;
}
}  // namespace

void* ComponentOf(GameObject* go, const std::type_info& type, void* (*cast)(Object*)) {
    if (type == typeid(GameObject)) return go;
    if (void* p = CastByType(go, cast)) return p;
    for (auto& c : go->Components())
        if (!c->IsDestroying())
            if (void* p = CastByType(c.get(), cast)) return p;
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
    for (const Json& node : doc["objects"]) BuildNode(node, nullptr, nullptr, scene, ctx, resolver, 0);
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

namespace {
GameObject* BuildTree(const Json& node, const PreparedNode* prepared, Transform* parent, const std::string& file) {
    auto& sm = SceneManager::Instance();
    Scene* scene = parent && parent->gameObject()->scene() ? parent->gameObject()->scene() : sm.ActiveScene();
    LoadContext ctx;
    ctx.file = file;
    if (parent) {
        ctx.pathRoot = parent;
        ctx.pathRootText = TransformPath;
    }
    Resolver resolver;
    ctx.resolveObject = [&resolver](std::string_view p) -> void* { return resolver.Resolve(p); };
    ctx.deferred.reserve(8);  // a template's references, without regrowing for each
    sm.BeginBatch();
    GameObject* go = BuildNode(node, prepared, parent, *scene, ctx, resolver, 0);
    ctx.RunDeferred();
    sm.EndBatch();
    g_lastProblems = ctx.problems;
    return go;
}
}  // namespace

GameObject* SceneFile::Build(const Json& node, Transform* parent, const std::string& file) {
    return BuildTree(node, nullptr, parent, file);
}

Json SceneFile::Serialize(const GameObject* root) {
    const GameObject* saved = g_writeRoot;
    g_writeRoot = root;
    Json node = SerializeNode(root);
    g_writeRoot = saved;
    return node;
}

const Json* SceneFile::Template(const std::string& name) {
    TemplateEntry& entry = TemplateNamed(name);
    return entry.doc ? &*entry.doc : nullptr;
}

GameObject* SceneFile::InstantiateTemplate(const std::string& name, Transform* parent) {
    TemplateEntry& entry = TemplateNamed(name);
    if (!entry.doc) return nullptr;
    TemplateInChain inChain(name);
    GameObject* go = BuildTree(*entry.doc, &PreparedOf(entry), parent, entry.file);
    if (go) {
        std::string clone;
        clone.reserve(go->Name().size() + 7);
        go->SetName(std::move(clone.append(go->Name()).append("(Clone)")));
    }
    return go;
}

void SceneFile::ClearTemplateCache() {
    g_lastTemplate = nullptr;
    TemplateCache().clear();
}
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
