#pragma once
// A human's tool set: the skin colour worn with it, the three tools, their effects, the sizes
// of the watering and seeding volumes and the scythe's animation speed. A skin brings its own
// tools and effects (FarmerModePatcher); patching swaps those and keeps the rest.
#include <initializer_list>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefCodec.h"
#include "world/SmoothFXActivation.h"

class FarmerModePatcher {
public:
    engine::Ref<engine::GameObject> Sycthe;
    engine::Ref<engine::GameObject> SeedBag;
    engine::Ref<engine::GameObject> WaterCan;
    engine::Ref<SmoothFXActivation> WaterFX;
    engine::Ref<SmoothFXActivation> SeedFX;
};

class FarmerMode {
public:
    engine::Color FarmerColor;
    engine::Ref<engine::GameObject> Sycthe;
    engine::Ref<engine::GameObject> SeedBag;
    engine::Ref<engine::GameObject> WaterCan;
    engine::Ref<SmoothFXActivation> WaterFX;
    engine::Ref<SmoothFXActivation> SeedFX;
    engine::Vector3 BoundWater;
    engine::Vector3 BoundSeed;
    float SlashingSpeed = 0.0f;

    void Patch(const FarmerModePatcher& patcher);
};

namespace farmer_mode_detail {
// Reads the key into `field` when present.
template <typename V>
bool ReadKey(const engine::Json& j, const char* key, V& field, engine::LoadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    return engine::FieldCodec<V>::Read(field, *it, ctx);
}
// Reports the keys the record does not know.
void CheckKeys(const engine::Json& j, const char* record, std::initializer_list<const char*> known,
               engine::LoadContext& ctx);
}  // namespace farmer_mode_detail

// Scene form: an object with the fields by name; objects and effects by path.
template <>
struct engine::FieldCodec<FarmerModePatcher, void> {
    static bool Read(FarmerModePatcher& out, const Json& j, LoadContext& ctx) {
        using farmer_mode_detail::ReadKey;
        if (!j.is_object()) {
            ctx.Problem("a tool patch must be an object");
            return false;
        }
        farmer_mode_detail::CheckKeys(j, "FarmerModePatcher", {"Sycthe", "SeedBag", "WaterCan", "WaterFX", "SeedFX"},
                                      ctx);
        bool ok = ReadKey(j, "Sycthe", out.Sycthe, ctx);
        ok &= ReadKey(j, "SeedBag", out.SeedBag, ctx);
        ok &= ReadKey(j, "WaterCan", out.WaterCan, ctx);
        ok &= ReadKey(j, "WaterFX", out.WaterFX, ctx);
        ok &= ReadKey(j, "SeedFX", out.SeedFX, ctx);
        return ok;
    }
    static Json Write(const FarmerModePatcher& p) {
        return Json{{"Sycthe", FieldCodec<Ref<GameObject>>::Write(p.Sycthe)},
                    {"SeedBag", FieldCodec<Ref<GameObject>>::Write(p.SeedBag)},
                    {"WaterCan", FieldCodec<Ref<GameObject>>::Write(p.WaterCan)},
                    {"WaterFX", FieldCodec<Ref<SmoothFXActivation>>::Write(p.WaterFX)},
                    {"SeedFX", FieldCodec<Ref<SmoothFXActivation>>::Write(p.SeedFX)}};
    }
};

template <>
struct engine::FieldCodec<FarmerMode, void> {
    static bool Read(FarmerMode& out, const Json& j, LoadContext& ctx) {
        using farmer_mode_detail::ReadKey;
        if (!j.is_object()) {
            ctx.Problem("a tool set must be an object");
            return false;
        }
        farmer_mode_detail::CheckKeys(j, "FarmerMode",
                                      {"FarmerColor", "Sycthe", "SeedBag", "WaterCan", "WaterFX", "SeedFX",
                                       "BoundWater", "BoundSeed", "SlashingSpeed"},
                                      ctx);
        bool ok = ReadKey(j, "FarmerColor", out.FarmerColor, ctx);
        ok &= ReadKey(j, "Sycthe", out.Sycthe, ctx);
        ok &= ReadKey(j, "SeedBag", out.SeedBag, ctx);
        ok &= ReadKey(j, "WaterCan", out.WaterCan, ctx);
        ok &= ReadKey(j, "WaterFX", out.WaterFX, ctx);
        ok &= ReadKey(j, "SeedFX", out.SeedFX, ctx);
        ok &= ReadKey(j, "BoundWater", out.BoundWater, ctx);
        ok &= ReadKey(j, "BoundSeed", out.BoundSeed, ctx);
        ok &= ReadKey(j, "SlashingSpeed", out.SlashingSpeed, ctx);
        return ok;
    }
    static Json Write(const FarmerMode& m) {
        return Json{{"FarmerColor", FieldCodec<Color>::Write(m.FarmerColor)},
                    {"Sycthe", FieldCodec<Ref<GameObject>>::Write(m.Sycthe)},
                    {"SeedBag", FieldCodec<Ref<GameObject>>::Write(m.SeedBag)},
                    {"WaterCan", FieldCodec<Ref<GameObject>>::Write(m.WaterCan)},
                    {"WaterFX", FieldCodec<Ref<SmoothFXActivation>>::Write(m.WaterFX)},
                    {"SeedFX", FieldCodec<Ref<SmoothFXActivation>>::Write(m.SeedFX)},
                    {"BoundWater", FieldCodec<Vector3>::Write(m.BoundWater)},
                    {"BoundSeed", FieldCodec<Vector3>::Write(m.BoundSeed)},
                    {"SlashingSpeed", m.SlashingSpeed}};
    }
};
