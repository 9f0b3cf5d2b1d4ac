#pragma once
// Material property names interned as small ids, so the render pass reads a material's and a
// block's values without comparing names. The shaders' own two are fixed ids.
#include <string>
#include <string_view>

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

}  // namespace engine
