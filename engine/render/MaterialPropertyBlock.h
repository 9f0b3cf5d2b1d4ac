#pragma once
// Per-object overrides of a material's named properties: the object keeps the shared
// material (and stays in its batch only while it has no block) but draws with its own values.
#include <map>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

class MaterialPropertyBlock {
public:
    void SetColor(std::string_view name, const Color& c);
    bool HasColor(std::string_view name) const;
    // (0, 0, 0, 0) when the block does not set it.
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    bool HasFloat(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    void Clear();
    bool IsEmpty() const { return _colors.empty() && _floats.empty(); }
    bool operator==(const MaterialPropertyBlock&) const = default;

private:
    std::map<std::string, Color, std::less<>> _colors;
    std::map<std::string, float, std::less<>> _floats;
};

}  // namespace engine
