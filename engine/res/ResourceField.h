#pragma once
// A shared resource in scene data, named by its path under data/ ("Materials/Ground",
// "audio/Money"): none reads as none; a path that does not resolve is reported and leaves the
// field empty.
#include <memory>
#include <string>
#include <string_view>

#include "engine/reflect/FieldCodec.h"
#include "engine/res/Resources.h"

namespace engine {

template <typename R>
bool ReadResourceField(std::shared_ptr<R>& out, const Json& j, LoadContext& ctx, std::string_view kind) {
    out.reset();
    if (j.is_null()) return true;
    if (!j.is_string()) {
        ctx.Problem(std::string(kind) + ": expected a resource path");
        return false;
    }
    out = Resources::Load<R>(j.get<std::string>());
    if (out) return true;
    ctx.Problem(std::string(kind) + " not found: '" + j.get<std::string>() + "'");
    return false;
}

}  // namespace engine
