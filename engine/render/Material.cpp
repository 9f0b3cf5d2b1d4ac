#include "engine/render/Material.h"

#include "engine/log/Log.h"
#include "engine/json/MathJson.h"
#include "engine/res/Resources.h"

namespace engine {

Material::Material(std::string name, ShaderKind shader) : Name(std::move(name)), Shader(shader) {
    _colors["_Color"] = Color::White();
}

bool Material::HasColor(std::string_view name) const { return _colors.find(name) != _colors.end(); }

Color Material::GetColor(std::string_view name) const {
    auto it = _colors.find(name);
    return it == _colors.end() ? Color::Clear() : it->second;
}

void Material::SetColor(std::string_view name, const Color& c) {
    auto it = _colors.find(name);
    if (it == _colors.end()) _colors.emplace(std::string(name), c);
    else it->second = c;
}

bool Material::HasFloat(std::string_view name) const { return _floats.find(name) != _floats.end(); }

float Material::GetFloat(std::string_view name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float v) {
    auto it = _floats.find(name);
    if (it == _floats.end()) _floats.emplace(std::string(name), v);
    else it->second = v;
}

std::shared_ptr<Material> Material::FromJson(const Json& j, std::string name) {
    auto m = std::make_shared<Material>(std::move(name));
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
    if (MainTexture) j["Texture"] = MainTexture->Name;
    Json colors = Json::object();
    for (const auto& [k, v] : _colors) colors[k] = v;
    j["Colors"] = colors;
    Json floats = Json::object();
    for (const auto& [k, v] : _floats) floats[k] = v;
    j["Floats"] = floats;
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
