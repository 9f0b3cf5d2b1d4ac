#pragma once
// A device with no output. The headless device discards: the render pass then draws nothing
// at all (no batching, culling, sorting or interface), since nobody sees the frame; what the
// game asks of renderers and cameras (visibility, screen points) is computed on its own and
// answers the same. A counting device (the default, for tests and benchmarks) is handed every
// draw and counts it, so it sees the same culling and batching as a window does.
#include "engine/render/RenderDevice.h"

namespace engine {

class NullRenderDevice : public RenderDevice {
public:
    enum class Mode { Count, Discard };
    explicit NullRenderDevice(Mode mode = Mode::Count) : _mode(mode) {}

    const char* Name() const override { return "null"; }
    bool IsNull() const override { return true; }
    bool DiscardsDraws() const override { return _mode == Mode::Discard; }
    void Clear(bool, bool, const Color&) override {}
    void SetView(const ViewState&) override {}
    void EndFrame() override {}

protected:
    void DoBeginFrame(int, int) override {}
    void DoDrawMesh(const Mesh&, const Matrix4x4&, const DrawState&) override {}
    void DoDrawVertices(const std::vector<Vertex>&, const std::vector<std::uint32_t>&, const Matrix4x4&,
                        const DrawState&) override {}

private:
    Mode _mode;
};

}  // namespace engine
