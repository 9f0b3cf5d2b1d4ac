#pragma once
// A shared surface description: the shader and named colour and float properties. Objects
// hold materials by shared pointer, so changing one recolours every object drawn with it.
// The shaders read "_Color" (a tint on the vertex colours) and "_EmissionColor" (added
// light); any other named property is kept for the game's own use. Properties are reached by
// name or by their ShaderProperty id (what the render pass uses).
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "engine/math/Color.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ShaderKind { Lit, Unlit };

class Material {
public:
    explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::Lit);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string Name;
    ShaderKind Shader = ShaderKind::Lit;
    bool Transparent = false;  // drawn after the opaque objects, blended by alpha
    std::shared_ptr<Texture> MainTexture;

    bool HasColor(std::string_view name) const { return HasColor(ShaderProperty::Find(name)); }
    bool HasColor(int id) const { return _colors.Find(id) != nullptr; }
    // A colour not set reads as (0, 0, 0, 0); a new material has "_Color" white.
    Color GetColor(std::string_view name) const { return GetColor(ShaderProperty::Find(name)); }
    Color GetColor(int id) const {
        const Color* c = _colors.Find(id);
        return c ? *c : Color::Clear();
    }
    void SetColor(std::string_view name, const Color& c) { SetColor(ShaderProperty::ToId(name), c); }
    void SetColor(int id, const Color& c) { _colors.Set(id, c); }
    Color GetColor() const { return GetColor(ShaderProperty::kColor); }
    void SetColor(const Color& c) { SetColor(ShaderProperty::kColor, c); }

    bool HasFloat(std::string_view name) const { return _floats.Find(ShaderProperty::Find(name)) != nullptr; }
    float GetFloat(std::string_view name) const {  // 0 when not set
        const float* f = _floats.Find(ShaderProperty::Find(name));
        return f ? *f : 0.0f;
    }
    void SetFloat(std::string_view name, float v) { _floats.Set(ShaderProperty::ToId(name), v); }

    bool HasProperty(std::string_view name) const { return HasColor(name) || HasFloat(name); }

    // {"Shader": "Lit" | "Unlit", "Transparent": false, "Texture": "sprites/x",
    //  "Colors": {"_Color": "#FFFFFFFF"}, "Floats": {"_Glossiness": 0.5}}
    static std::shared_ptr<Material> FromJson(const Json& j, std::string name);
    Json ToJson() const;
    // Resources::Load<Material>("Materials/Ground") reads data/Materials/Ground.json: one
    // shared instance per path.
    static std::shared_ptr<Material> LoadResource(std::string_view path);

private:
    PropertyValues<Color> _colors;
    PropertyValues<float> _floats;
};

}  // namespace engine
