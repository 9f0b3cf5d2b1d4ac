#pragma once
// Per-object overrides of a material's named properties: the object keeps the shared
// material (and stays in its batch only while it has no block) but draws with its own values.
// Properties are reached by name or by their ShaderProperty id.
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/ShaderProperty.h"

namespace engine {

class MaterialPropertyBlock {
public:
    void SetColor(std::string_view name, const Color& c) { _colors.Set(ShaderProperty::ToId(name), c); }
    bool HasColor(std::string_view name) const { return HasColor(ShaderProperty::Find(name)); }
    bool HasColor(int id) const { return _colors.Find(id) != nullptr; }
    // (0, 0, 0, 0) when the block does not set it.
    Color GetColor(std::string_view name) const { return GetColor(ShaderProperty::Find(name)); }
    Color GetColor(int id) const {
        const Color* c = _colors.Find(id);
        return c ? *c : Color::Clear();
    }
    // The block's colour, or none (for "the block's, else the material's").
    const Color* FindColor(int id) const { return _colors.Find(id); }
    void SetFloat(std::string_view name, float v) { _floats.Set(ShaderProperty::ToId(name), v); }
    bool HasFloat(std::string_view name) const { return _floats.Find(ShaderProperty::Find(name)) != nullptr; }
    float GetFloat(std::string_view name) const {
        const float* f = _floats.Find(ShaderProperty::Find(name));
        return f ? *f : 0.0f;
    }
    void Clear() {
        _colors.Clear();
        _floats.Clear();
    }
    bool IsEmpty() const { return _colors.Empty() && _floats.Empty(); }
    bool operator==(const MaterialPropertyBlock&) const = default;

private:
    PropertyValues<Color> _colors;
    PropertyValues<float> _floats;
};

}  // namespace engine
