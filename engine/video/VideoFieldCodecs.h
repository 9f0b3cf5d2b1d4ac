#pragma once
// A video clip in scene data is its name in the clip table.
#include <memory>
#include <string>

#include "engine/reflect/FieldCodec.h"
#include "engine/res/Resources.h"
#include "engine/video/VideoClip.h"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<VideoClip>> {
    static bool Read(std::shared_ptr<VideoClip>& out, const Json& j, LoadContext& ctx) {
        out.reset();
        if (j.is_null()) return true;
        if (!j.is_string()) {
            ctx.Problem("a video clip must be a name");
            return false;
        }
        out = Resources::Load<VideoClip>(j.get<std::string>());
        return true;
    }
    static Json Write(const std::shared_ptr<VideoClip>& c) { return c ? Json(c->Name()) : Json(nullptr); }
};

}  // namespace engine
