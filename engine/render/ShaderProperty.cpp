/*
 * Interns property names in a table that lives as long as the process. Ids are handed out in order
 * from 0 and double as indexes into the list of names, so both containers must grow together and
 * nothing is removed.
 */
#include "engine/render/ShaderProperty.h"

#include <deque>
#include <functional>
#include <unordered_map>

namespace engine {

namespace {
// Lets the map be searched with a string_view, without building a string for each lookup.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
struct Interned {
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
    std::deque<std::string> names;  // by id; a deque keeps each name where it is
    Interned() {
        // The order must match kColor and kEmissionColor, since position decides the id: "_Color"
        // gets 0 and "_EmissionColor" 1.
        for (const char* n : {"_Color", "_EmissionColor"}) {
            ids.emplace(n, static_cast<int>(names.size()));
            names.emplace_back(n);
        }
    }
};
Interned& S() {
    static Interned s;
    return s;
}
}  // namespace

int ShaderProperty::ToId(std::string_view name) {
    auto& s = S();
    if (auto it = s.ids.find(name); it != s.ids.end()) return it->second;
    int id = static_cast<int>(s.names.size());
    s.names.emplace_back(name);
    s.ids.emplace(std::string(name), id);
    return id;
}

int ShaderProperty::Find(std::string_view name) {
    auto& s = S();
    auto it = s.ids.find(name);
    return it == s.ids.end() ? -1 : it->second;
}

// An id out of range, such as the -1 from Find, gives an empty name.
const std::string& ShaderProperty::NameOf(int id) {
    static const std::string none;
    auto& s = S();
    return id >= 0 && static_cast<size_t>(id) < s.names.size() ? s.names[static_cast<size_t>(id)] : none;
}

}  // namespace engine
