#pragma once
// The OpenGL 3.3 core device. With a window it draws each frame straight into the window's
// buffers, unless told to keep frames, when it draws into a framebuffer of its own and copies
// that to the window; without one, always into its own framebuffer. The last frame can be read
// back either way (a desktop window's first read turns the framebuffer on for later frames).
// GL functions are looked up through the loader of whoever made the context.
#include <functional>
#include <memory>

#include "engine/render/RenderDevice.h"

namespace engine {

class GLRenderDevice : public RenderDevice {
public:
    using ProcLoader = void* (*)(const char* name);
    // Needs a current GL 3.3 core context. `present` shows the finished frame (swaps the
    // window's buffers); without it the frame stays offscreen. `frontAfterPresent`: the shown
    // frame is then in the front buffer (a double-buffered window), not the back one (a
    // surface whose swap leaves it in place). None, with a warning, when the context lacks
    // what the device needs.
    static std::unique_ptr<GLRenderDevice> Create(ProcLoader loader, std::function<void()> present,
                                                  bool frontAfterPresent = false);
    ~GLRenderDevice() override;

    const char* Name() const override { return "opengl"; }
    void Clear(bool color, bool depth, const Color& c) override;
    void SetView(const ViewState& view) override;
    void EndFrame() override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    void Release(const std::vector<std::uint64_t>& meshes, const std::vector<std::uint64_t>& textures) override;

    // Frames go through the device's own framebuffer (for screenshots where reading the
    // window back is not to be trusted); takes effect with the next frame.
    void KeepFrames(bool keep);

    // The GL_RENDERER and GL_VERSION strings of the context.
    std::string Description() const;

protected:
    void DoBeginFrame(int width, int height) override;
    void DoDrawMesh(const Mesh& mesh, const Matrix4x4& model, const DrawState& state) override;
    void DoDrawVertices(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices,
                        const Matrix4x4& model, const DrawState& state) override;

private:
    GLRenderDevice();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
