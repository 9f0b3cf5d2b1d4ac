#pragma once
// A shared surface description: the shader and named colour and float properties. Objects
// hold materials by shared pointer, so changing one recolours every object drawn with it.
// The shaders read "_Color" (a tint on the vertex colours) and "_EmissionColor" (added
// light); any other named property is kept for the game's own use.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "engine/math/Color.h"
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

    bool HasColor(std::string_view name) const;
    // A colour not set reads as (0, 0, 0, 0); a new material has "_Color" white.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& c);
    Color GetColor() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }

    bool HasFloat(std::string_view name) const;
    float GetFloat(std::string_view name) const;  // 0 when not set
    void SetFloat(std::string_view name, float v);

    bool HasProperty(std::string_view name) const { return HasColor(name) || HasFloat(name); }
    const std::map<std::string, Color, std::less<>>& Colors() const { return _colors; }
    const std::map<std::string, float, std::less<>>& Floats() const { return _floats; }

    // {"Shader": "Lit" | "Unlit", "Transparent": false, "Texture": "sprites/x",
    //  "Colors": {"_Color": "#FFFFFFFF"}, "Floats": {"_Glossiness": 0.5}}
    static std::shared_ptr<Material> FromJson(const Json& j, std::string name);
    Json ToJson() const;
    // Resources::Load<Material>("Materials/Ground") reads data/Materials/Ground.json: one
    // shared instance per path.
    static std::shared_ptr<Material> LoadResource(std::string_view path);

private:
    std::map<std::string, Color, std::less<>> _colors;
    std::map<std::string, float, std::less<>> _floats;
};

}  // namespace engine
