#pragma once
// Material property names interned as small ids, so the render pass reads a material's and a
// block's values without comparing names. The shaders' own two are fixed ids.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class ShaderProperty {
public:
    static constexpr int kColor = 0;          // "_Color"
    static constexpr int kEmissionColor = 1;  // "_EmissionColor"

    // The id of a name; the same name always gives the same id.
    static int ToId(std::string_view name);
    // The id of a name already in use, or -1 (queries need not add names).
    static int Find(std::string_view name);
    static const std::string& NameOf(int id);
};

// Values by property id, kept in id order (few per material, so a scan beats a map).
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

}  // namespace engine
