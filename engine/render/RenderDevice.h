#pragma once
// What the render pass asks of a graphics back end. The OpenGL device draws; the null device
// draws nothing but counts the same calls, so headless runs and benchmarks see the same
// culling and batching as a window does.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Mesh;
class Texture;

struct Vertex {
    Vector3 Position;
    Vector3 Normal = Vector3::Up();
    Color32 Col = Color32(255, 255, 255, 255);
    Vector2 UV;
};

// How one draw looks: the shader, blending and the material's values after per-object blocks.
struct DrawState {
    ShaderKind Shader = ShaderKind::Lit;
    bool Transparent = false;  // alpha blending, no depth writes
    bool CullBack = true;
    bool Fog = true;
    Color Tint = Color::White();     // "_Color"
    Color Emission = Color::Clear(); // "_EmissionColor" (lit only)
    const Texture* Tex = nullptr;    // white when none
};

// Per camera: the matrices, the sun, the ambient light and the fog.
struct ViewState {
    Matrix4x4 View = Matrix4x4::Identity();
    Matrix4x4 Projection = Matrix4x4::Identity();
    Vector3 CameraPosition;
    Vector3 LightDirection = Vector3::Down();  // the way the light travels
    Color LightColor = Color::Black();         // colour × intensity; black without a sun
    Color Ambient = Color::Black();
    bool Fog = false;
    FogMode FogType = FogMode::Linear;
    Color FogColor;
    float FogStart = 0.0f;
    float FogEnd = 300.0f;
    float FogDensity = 0.01f;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual const char* Name() const = 0;
    virtual bool IsNull() const { return false; }
    // Nothing it is given is ever seen: the render pass skips drawing for it.
    virtual bool DiscardsDraws() const { return false; }

    // Starts a frame of the given size in pixels.
    void BeginFrame(int width, int height);
    virtual void Clear(bool color, bool depth, const Color& c) = 0;
    virtual void SetView(const ViewState& view) = 0;
    void DrawMesh(const Mesh& mesh, const Matrix4x4& model, const DrawState& state);
    // Geometry made this frame (sprites, lines, trails, particles).
    void DrawVertices(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices,
                      const Matrix4x4& model, const DrawState& state);
    // Finishes the frame and shows it.
    virtual void EndFrame() = 0;
    // The last finished frame as RGBA rows from the top; false when there is none.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) { return false; }

    // GPU copies of meshes and textures that no longer exist may go.
    virtual void Release(const std::vector<std::uint64_t>& meshes, const std::vector<std::uint64_t>& textures) {}

    // Counters of the frame under way, or of the last one after EndFrame.
    int DrawCalls() const { return _drawCalls; }
    int Triangles() const { return _triangles; }

protected:
    virtual void DoBeginFrame(int width, int height) = 0;
    virtual void DoDrawMesh(const Mesh& mesh, const Matrix4x4& model, const DrawState& state) = 0;
    virtual void DoDrawVertices(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices,
                                const Matrix4x4& model, const DrawState& state) = 0;

private:
    int _drawCalls = 0;
    int _triangles = 0;
};

}  // namespace engine
