#pragma once
// Per-object overrides of a material's named properties: the object keeps the shared
// material (and stays in its batch only while it has no block) but draws with its own values.
#include "engine/render/MaterialProperties.h"

namespace engine {

class MaterialPropertyBlock : public MaterialProperties {
public:
    bool operator==(const MaterialPropertyBlock&) const = default;
};

}  // namespace engine
