/*
 * Builds materials from JSON and writes them back. Loading a resource reads the file's JSON and
 * passes it to the parser, which starts from a default material and overwrites just what it could
 * read, so missing or bad entries keep their defaults. Writing produces the same keys that parsing
 * looks for.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/json/MathJson.h"
#include "engine/res/Resources.h"

namespace engine {

namespace {
// A property list as JSON, its names in alphabetical order.
template <typename V>
Json ByName(const PropertyValues<V>& values) {
    // Items come in id order; sorting by name makes the output independent of how ids were
    // assigned.
    std::vector<std::pair<std::string, V>> named;
    for (const auto& [id, v] : values.Items()) named.emplace_back(ShaderProperty::NameOf(id), v);
    std::sort(named.begin(), named.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    Json j = Json::object();
    for (const auto& [k, v] : named) j[k] = v;
    return j;
}
}  // namespace

Material::Material(std::string name, ShaderKind shader) : Name(std::move(name)), Shader(shader) {
    // An unset colour reads as (0, 0, 0, 0), which as a tint would black out the surface, so white
    // is stored explicitly.
    SetColor(ShaderProperty::kColor, Color::White());
}

std::shared_ptr<Material> Material::FromJson(const Json& j, std::string name) {
    auto m = std::make_shared<Material>(std::move(name));
    // Bad JSON still yields a usable default material, not null; callers get null from
    // LoadResource only when no JSON could be loaded.
    if (!j.is_object()) {
        Log::Warningf("Material '{}': expected a JSON object", m->Name);
        return m;
    }
    std::string shader;
    if (JsonRead(j, "Shader", shader, m->Name)) {
        if (shader == "Unlit") m->Shader = ShaderKind::Unlit;
        else if (shader != "Lit") Log::Warningf("Material '{}': unknown shader '{}', lit used", m->Name, shader);
    }
    JsonRead(j, "Transparent", m->Transparent, m->Name);
    std::string texture;
    if (JsonRead(j, "Texture", texture, m->Name)) m->MainTexture = Resources::Load<Texture>(texture);
    if (auto it = j.find("Colors"); it != j.end() && it->is_object())
        for (auto c = it->begin(); c != it->end(); ++c) {
            Color value;
            // Set only on a successful read, so a failed "_Color" leaves the constructor's white
            // in place.
            if (JsonRead(*it, c.key(), value, m->Name)) m->SetColor(c.key(), value);
        }
    if (auto it = j.find("Floats"); it != j.end() && it->is_object())
        for (auto f = it->begin(); f != it->end(); ++f) {
            float value = 0;
            if (JsonRead(*it, f.key(), value, m->Name)) m->SetFloat(f.key(), value);
        }
    return m;
}

Json Material::ToJson() const {
    Json j = Json::object();
    j["Shader"] = Shader == ShaderKind::Unlit ? "Unlit" : "Lit";
    j["Transparent"] = Transparent;
    // FromJson takes this string as a resource path, so the texture comes back only if its Name is
    // the path it loads from.
    if (MainTexture) j["Texture"] = MainTexture->Name;
    j["Colors"] = ByName(Colors());
    j["Floats"] = ByName(Floats());
    return j;
}

std::shared_ptr<Material> Material::LoadResource(std::string_view path) {
    auto j = Resources::LoadJson(path);
    if (!j) {
        Log::Warningf("No material at '{}'", path);
        return nullptr;
    }
    return FromJson(*j, std::string(path));
}

}  // namespace engine
