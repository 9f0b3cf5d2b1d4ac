#pragma once
// A human's tool set: the skin colour worn with it, the three tools, their effects, the sizes
// of the watering and seeding volumes and the scythe's animation speed. A skin brings its own
// tools and effects (FarmerModePatcher); patching swaps those and keeps the rest.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/RecordCodec.h"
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

// Scene form: an object with the fields by name; objects and effects by path.
template <>
struct engine::FieldCodec<FarmerModePatcher, void> : engine::RecordFieldCodec<FarmerModePatcher> {
    static const auto& Form() {
        using P = FarmerModePatcher;
        static const RecordCodec form("FarmerModePatcher", "a tool patch", RecordField{"Sycthe", &P::Sycthe},
                                      RecordField{"SeedBag", &P::SeedBag}, RecordField{"WaterCan", &P::WaterCan},
                                      RecordField{"WaterFX", &P::WaterFX}, RecordField{"SeedFX", &P::SeedFX});
        return form;
    }
};

template <>
struct engine::FieldCodec<FarmerMode, void> : engine::RecordFieldCodec<FarmerMode> {
    static const auto& Form() {
        using M = FarmerMode;
        static const RecordCodec form(
            "FarmerMode", "a tool set", RecordField{"FarmerColor", &M::FarmerColor}, RecordField{"Sycthe", &M::Sycthe},
            RecordField{"SeedBag", &M::SeedBag}, RecordField{"WaterCan", &M::WaterCan},
            RecordField{"WaterFX", &M::WaterFX}, RecordField{"SeedFX", &M::SeedFX},
            RecordField{"BoundWater", &M::BoundWater}, RecordField{"BoundSeed", &M::BoundSeed},
            RecordField{"SlashingSpeed", &M::SlashingSpeed});
        return form;
    }
};
