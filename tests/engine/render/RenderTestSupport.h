#pragma once
// Shared pieces of the render tests: a device that records what it is asked to draw, and a
// fixture that starts every test from the default screen, settings and device.
#include <string>
#include <vector>

#include "engine/render/NullRenderDevice.h"
#include "engine/render/Render.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "tests/support/EngineTest.h"

namespace pf::test {

class RecordingDevice : public engine::NullRenderDevice {
public:
    struct Draw {
        engine::DrawState State;
        engine::Matrix4x4 Model;
        int Triangles = 0;
        bool Mesh = false;
    };
    std::vector<Draw> Draws;
    int Frames = 0;

protected:
    void DoBeginFrame(int, int) override {
        Draws.clear();
        ++Frames;
    }
    void DoDrawMesh(const engine::Mesh& mesh, const engine::Matrix4x4& model, const engine::DrawState& s) override;
    void DoDrawVertices(const std::vector<engine::Vertex>&, const std::vector<std::uint32_t>& indices,
                        const engine::Matrix4x4& model, const engine::DrawState& s) override {
        Draws.push_back({s, model, static_cast<int>(indices.size() / 3), false});
    }
};

class RenderTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    RecordingDevice Device;
};

}  // namespace pf::test
