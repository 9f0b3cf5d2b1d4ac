/*
 * Mesh draws are stored as records of state, matrix and triangle count, and the fixture installs
 * the device that keeps them after the screen and settings have been reset.
 */
#include "tests/engine/render/RenderTestSupport.h"

#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"

namespace pf::test {

void RecordingDevice::DoDrawMesh(const engine::Mesh& mesh, const engine::Matrix4x4& model, const engine::DrawState& s) {
    Draws.push_back({s, model, mesh.TriangleCount(), true});
}

void RenderTest::SetUp() {
    EngineTest::SetUp();
    engine::RegisterRenderTypes();
    engine::Screen::Reset();
    engine::Screen::SetResolution(800, 600);
    engine::RenderSettings::Reset();
    engine::Render::Install(&Device);
}

void RenderTest::TearDown() {
    EngineTest::TearDown();
    // Device is a member of the fixture, so it must not stay installed once the test object is
    // gone.
    engine::Render::Install(nullptr);
    engine::Render::RenderFrame();  // the batcher lets go of the destroyed objects
}

}  // namespace pf::test
