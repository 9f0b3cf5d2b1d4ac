#pragma once
// Scene-data forms of the shared render resources: a material, texture or sprite field holds
// the resource path ("Materials/Ground", "sprites/coin"), loaded once through Resources.
#include <memory>

#include "engine/reflect/FieldCodec.h"
#include "engine/json/MathJson.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/res/ResourceField.h"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<Material>, void> {
    static bool Read(std::shared_ptr<Material>& out, const Json& j, LoadContext& ctx) {
        return ReadResourceField(out, j, ctx, "material");
    }
    static Json Write(const std::shared_ptr<Material>& m) { return m ? Json(m->Name) : Json(); }
};

template <>
struct FieldCodec<std::shared_ptr<Texture>, void> {
    static bool Read(std::shared_ptr<Texture>& out, const Json& j, LoadContext& ctx) {
        return ReadResourceField(out, j, ctx, "texture");
    }
    static Json Write(const std::shared_ptr<Texture>& t) { return t ? Json(t->Name) : Json(); }
};

template <>
struct FieldCodec<std::shared_ptr<Sprite>, void> {
    static bool Read(std::shared_ptr<Sprite>& out, const Json& j, LoadContext& ctx) {
        return ReadResourceField(out, j, ctx, "sprite");
    }
    static Json Write(const std::shared_ptr<Sprite>& s) { return s ? Json(s->Name) : Json(); }
};

}  // namespace engine
