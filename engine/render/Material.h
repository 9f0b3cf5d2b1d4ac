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
#include "engine/render/MaterialProperties.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ShaderKind { Lit, Unlit };

class Material : public MaterialProperties {
public:
    explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::Lit);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string Name;
    ShaderKind Shader = ShaderKind::Lit;
    bool Transparent = false;  // drawn after the opaque objects, blended by alpha
    std::shared_ptr<Texture> MainTexture;

    // A new material has "_Color" white.
    using MaterialProperties::GetColor;
    using MaterialProperties::SetColor;
    Color GetColor() const { return GetColor(ShaderProperty::kColor); }
    void SetColor(const Color& c) { SetColor(ShaderProperty::kColor, c); }

    // {"Shader": "Lit" | "Unlit", "Transparent": false, "Texture": "sprites/x",
    //  "Colors": {"_Color": "#FFFFFFFF"}, "Floats": {"_Glossiness": 0.5}}
    static std::shared_ptr<Material> FromJson(const Json& j, std::string name);
    Json ToJson() const;
    // Resources::Load<Material>("Materials/Ground") reads data/Materials/Ground.json: one
    // shared instance per path.
    static std::shared_ptr<Material> LoadResource(std::string_view path);
};

}  // namespace engine
