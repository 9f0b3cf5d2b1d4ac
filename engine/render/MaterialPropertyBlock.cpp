/*
 * Stores colour and float overrides by name, in two separate containers, so one name can hold both
 * a colour and a float. Reading a missing name gives a clear colour or zero, the same as a stored
 * one; the Has methods tell the two apart.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

void MaterialPropertyBlock::SetColor(std::string_view name, const Color& c) {
    auto it = _colors.find(name);
    // The owning string is built only for a new name; overwriting an existing value reuses its
    // key.
    if (it == _colors.end()) _colors.emplace(std::string(name), c);
    else it->second = c;
}
bool MaterialPropertyBlock::HasColor(std::string_view name) const { return _colors.find(name) != _colors.end(); }
Color MaterialPropertyBlock::GetColor(std::string_view name) const {
    auto it = _colors.find(name);
    return it == _colors.end() ? Color::Clear() : it->second;
}
void MaterialPropertyBlock::SetFloat(std::string_view name, float v) {
    auto it = _floats.find(name);
    if (it == _floats.end()) _floats.emplace(std::string(name), v);
    else it->second = v;
}
bool MaterialPropertyBlock::HasFloat(std::string_view name) const { return _floats.find(name) != _floats.end(); }
float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}
void MaterialPropertyBlock::Clear() {
    _colors.clear();
    _floats.clear();
}

}  // namespace engine
