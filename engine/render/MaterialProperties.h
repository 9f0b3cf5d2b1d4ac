#pragma once
// Named colour and float properties, reached by name or by ShaderProperty id: what a material
// holds and what a per-object block overrides. Few per set, so they are kept in id order and
// scanned rather than looked up in a map.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/ShaderProperty.h"

namespace engine {

template <typename V>
class PropertyValues {
public:
    const V* Find(int id) const {
        for (const auto& [k, v] : _items)
            if (k == id) return &v;
        return nullptr;
    }
    void Set(int id, const V& value) {
        auto it = _items.begin();
        while (it != _items.end() && it->first < id) ++it;
        if (it != _items.end() && it->first == id) it->second = value;
        else _items.insert(it, {id, value});
    }
    bool Empty() const { return _items.empty(); }
    void Clear() { _items.clear(); }
    const std::vector<std::pair<int, V>>& Items() const { return _items; }
    bool operator==(const PropertyValues&) const = default;

private:
    std::vector<std::pair<int, V>> _items;
};

class MaterialProperties {
public:
    bool HasColor(std::string_view name) const { return HasColor(ShaderProperty::Find(name)); }
    bool HasColor(int id) const { return _colors.Find(id) != nullptr; }
    // A colour not set reads as (0, 0, 0, 0).
    Color GetColor(std::string_view name) const { return GetColor(ShaderProperty::Find(name)); }
    Color GetColor(int id) const {
        const Color* c = _colors.Find(id);
        return c ? *c : Color::Clear();
    }
    // The colour set here, or none.
    const Color* FindColor(int id) const { return _colors.Find(id); }
    void SetColor(std::string_view name, const Color& c) { SetColor(ShaderProperty::ToId(name), c); }
    void SetColor(int id, const Color& c) { _colors.Set(id, c); }

    bool HasFloat(std::string_view name) const { return _floats.Find(ShaderProperty::Find(name)) != nullptr; }
    // 0 when not set.
    float GetFloat(std::string_view name) const {
        const float* f = _floats.Find(ShaderProperty::Find(name));
        return f ? *f : 0.0f;
    }
    void SetFloat(std::string_view name, float v) { _floats.Set(ShaderProperty::ToId(name), v); }

    bool HasProperty(std::string_view name) const { return HasColor(name) || HasFloat(name); }
    bool IsEmpty() const { return _colors.Empty() && _floats.Empty(); }
    void Clear() {
        _colors.Clear();
        _floats.Clear();
    }
    const PropertyValues<Color>& Colors() const { return _colors; }
    const PropertyValues<float>& Floats() const { return _floats; }
    bool operator==(const MaterialProperties&) const = default;

private:
    PropertyValues<Color> _colors;
    PropertyValues<float> _floats;
};

}  // namespace engine
