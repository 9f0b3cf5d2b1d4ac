/*
 * Ties the render components to scene data: each is registered under a type name with the keys its
 * fields are read from and written to. Enum fields go through the string tables at the top,
 * material fields through the resource codecs, and the camera's layer mask through a hand-built
 * field that accepts two forms. Fields shared by the drawable components are registered once on
 * the renderer base, which the others name as their base. The type names and keys are the data
 * format, so renaming one here breaks scenes that already use it.
 */
#include "engine/render/RenderTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Layers.h"

namespace engine {

// In these tables the first entry is also the fallback: a value that matches none of the strings
// reads as that entry without an error, so an unknown clear flag becomes Skybox. Keep the entry
// that suits as a default in front. The tables stand in the enums' own namespace because the JSON
// library finds the conversions by argument lookup.
NLOHMANN_JSON_SERIALIZE_ENUM(CameraClearFlags, {{CameraClearFlags::Skybox, "Skybox"},
                                                {CameraClearFlags::SolidColor, "SolidColor"},
                                                {CameraClearFlags::Depth, "Depth"},
                                                {CameraClearFlags::Nothing, "Nothing"}})
NLOHMANN_JSON_SERIALIZE_ENUM(CameraDepthTextureMode,
                             {{CameraDepthTextureMode::None, "None"}, {CameraDepthTextureMode::Depth, "Depth"}})
NLOHMANN_JSON_SERIALIZE_ENUM(LightShadows,
                             {{LightShadows::None, "None"}, {LightShadows::Hard, "Hard"}, {LightShadows::Soft, "Soft"}})
NLOHMANN_JSON_SERIALIZE_ENUM(ParticleSimulationSpace,
                             {{ParticleSimulationSpace::Local, "Local"}, {ParticleSimulationSpace::World, "World"}})

namespace {

// A layer mask in scene data: a number, or a list of layer names.
FieldInfo LayerMaskField(std::string name, LayerMask Camera::*member) {
    // The pointer to member is captured by value, so both lambdas stay valid after this function
    // returns. They cast the untyped object straight to Camera, so the field may only be
    // registered on Camera.
    FieldInfo f;
    f.name = std::move(name);
    f.type = typeid(LayerMask);
    f.read = [member](void* obj, const Json& j, LoadContext& ctx) {
        LayerMask& out = static_cast<Camera*>(obj)->*member;
        // A number is taken as the raw bits. It is read as 64 bits and then cut to 32, so both -1
        // and 4294967295 give a mask with every layer set.
        if (j.is_number_integer()) {
            out = LayerMask(static_cast<std::uint32_t>(j.get<std::int64_t>()));
            return true;
        }
        // A refused value returns before the mask is assigned, so the camera keeps the one it had.
        if (!j.is_array()) {
            ctx.Problem("a layer mask must be a number or a list of layer names");
            return false;
        }
        std::uint32_t bits = 0;
        // Each name sets one bit: names of layers 3 and 5 give 8 | 32 = 40, and a repeated name
        // changes nothing. An entry that is no string or no known layer is reported and skipped,
        // which also keeps a negative number out of the shift; the others still count. An empty
        // list gives 0, no layers.
        for (const Json& e : j) {
            int layer = e.is_string() ? LayerMask::NameToLayer(e.get<std::string>()) : -1;
            if (layer < 0) ctx.Problem("unknown layer " + e.dump());
            else bits |= 1u << layer;
        }
        out = LayerMask(bits);
        return true;
    };
    // Writes the number form whatever was read, so a list of names comes back as its bits, such as
    // 40.
    f.write = [member](const void* obj) { return Json((static_cast<const Camera*>(obj)->*member).value); };
    return f;
}

}  // namespace

void RegisterRenderTypes() {
    // Later calls return at once, so the types are registered a single time however often this is
    // called.
    static bool done = false;
    if (done) return;
    done = true;
    Reflect<Camera>("Engine.Camera")
        .Base<Behaviour>()
        .Field("FieldOfView", &Camera::FieldOfView)
        .Field("NearClipPlane", &Camera::NearClipPlane)
        .Field("FarClipPlane", &Camera::FarClipPlane)
        .Field("Orthographic", &Camera::Orthographic)
        .Field("OrthographicSize", &Camera::OrthographicSize)
        .Field("Depth", &Camera::Depth)
        .Field("ClearFlags", &Camera::ClearFlags)
        .Field("BackgroundColor", &Camera::BackgroundColor)
        .Field("DepthTextureMode", &Camera::DepthTextureMode)
        .Info()
        .AddField(LayerMaskField("CullingMask", &Camera::CullingMask));

    Reflect<Light>("Engine.Light")
        .Base<Behaviour>()
        .Field("LightColor", &Light::LightColor)
        .Field("Intensity", &Light::Intensity)
        .Field("Shadows", &Light::Shadows);

    // Registered as a getter and setter pair, so loading a shape runs SetShape instead of writing
    // a member directly.
    Reflect<MeshFilter>("Engine.MeshFilter").Base<Component>().Property("Shape", &MeshFilter::Shape, &MeshFilter::SetShape);

    // The key is Material though the member is SharedMaterial. Its codec stores the material's
    // name, or null when there is none, in which case drawing falls back to the renderer's default
    // material.
    Reflect<Renderer>("Engine.Renderer")
        .Base<Behaviour>()
        .Field("Material", &Renderer::SharedMaterial)
        .Field("SortingOrder", &Renderer::SortingOrder);

    Reflect<MeshRenderer>("Engine.MeshRenderer").Base<Renderer>().Field("Static", &MeshRenderer::Static);

    Reflect<SpriteRenderer>("Engine.SpriteRenderer")
        .Base<Renderer>()
        .Field("Sprite", &SpriteRenderer::Sprite)
        .Field("Color", &SpriteRenderer::Color)
        .Field("FlipX", &SpriteRenderer::FlipX)
        .Field("FlipY", &SpriteRenderer::FlipY);

    Reflect<LineRenderer>("Engine.LineRenderer")
        .Base<Renderer>()
        .Field("Positions", &LineRenderer::Positions)
        .Field("UseWorldSpace", &LineRenderer::UseWorldSpace)
        .Field("StartWidth", &LineRenderer::StartWidth)
        .Field("EndWidth", &LineRenderer::EndWidth)
        .Field("StartColor", &LineRenderer::StartColor)
        .Field("EndColor", &LineRenderer::EndColor);

    Reflect<TrailRenderer>("Engine.TrailRenderer")
        .Base<Renderer>()
        .Field("Time", &TrailRenderer::Time)
        .Field("StartWidth", &TrailRenderer::StartWidth)
        .Field("EndWidth", &TrailRenderer::EndWidth)
        .Field("StartColor", &TrailRenderer::StartColor)
        .Field("EndColor", &TrailRenderer::EndColor)
        .Field("MinVertexDistance", &TrailRenderer::MinVertexDistance)
        .Field("Emitting", &TrailRenderer::Emitting);

    // Only the settings are registered. Live particles, the cycle time and the random state are
    // not, so a loaded system has none of them from the data.
    Reflect<ParticleSystem>("Engine.ParticleSystem")
        .Base<Renderer>()
        .Field("Duration", &ParticleSystem::Duration)
        .Field("Looping", &ParticleSystem::Looping)
        .Field("PlayOnAwake", &ParticleSystem::PlayOnAwake)
        .Field("StartLifetime", &ParticleSystem::StartLifetime)
        .Field("StartSpeed", &ParticleSystem::StartSpeed)
        .Field("StartSize", &ParticleSystem::StartSize)
        .Field("StartColor", &ParticleSystem::StartColor)
        .Field("GravityModifier", &ParticleSystem::GravityModifier)
        .Field("MaxParticles", &ParticleSystem::MaxParticles)
        .Field("EmissionRate", &ParticleSystem::EmissionRate)
        .Field("Bursts", &ParticleSystem::Bursts)
        .Field("ShapeAngle", &ParticleSystem::ShapeAngle)
        .Field("ShapeRadius", &ParticleSystem::ShapeRadius)
        .Field("ShapeOffset", &ParticleSystem::ShapeOffset)
        .Field("SimulationSpace", &ParticleSystem::SimulationSpace);
}

}  // namespace engine
