#pragma once
// A video clip in scene data is its name in the clip table.
#include <memory>
#include <string>

#include "engine/reflect/FieldCodec.h"
#include "engine/res/ResourceField.h"
#include "engine/video/VideoClip.h"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<VideoClip>> {
    static bool Read(std::shared_ptr<VideoClip>& out, const Json& j, LoadContext& ctx) {
        return ReadResourceField(out, j, ctx, "video clip");
    }
    static Json Write(const std::shared_ptr<VideoClip>& c) { return c ? Json(c->Name()) : Json(nullptr); }
};

}  // namespace engine
