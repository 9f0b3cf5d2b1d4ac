#pragma once
// The device of headless runs: no output, the same counters.
#include "engine/render/RenderDevice.h"

namespace engine {

class NullRenderDevice : public RenderDevice {
public:
    const char* Name() const override { return "null"; }
    bool IsNull() const override { return true; }
    void Clear(bool, bool, const Color&) override {}
    void SetView(const ViewState&) override {}
    void EndFrame() override {}

protected:
    void DoBeginFrame(int, int) override {}
    void DoDrawMesh(const Mesh&, const Matrix4x4&, const DrawState&) override {}
    void DoDrawVertices(const std::vector<Vertex>&, const std::vector<std::uint32_t>&, const Matrix4x4&,
                        const DrawState&) override {}
};

}  // namespace engine
