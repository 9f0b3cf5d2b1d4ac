#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

struct ShapeCase {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> build;
    int vertices;
    int triangles;
    Vector3 size;  // of the bounds
    bool convex;   // every face looks away from the centre
};

// Segment counts are small so the expected counts are easy to check by hand.
const ShapeCase kShapes[] = {
    {"box", [] { return MeshBuilder::Box({2, 3, 4}); }, 24, 12, {2, 3, 4}, true},
    {"plane", [] { return MeshBuilder::Plane(6, 4, 3); }, 16, 18, {6, 0, 4}, false},
    // side: 4 vertices a segment; each cap: a centre and segments + 1 rim vertices.
    {"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2, 8); }, 8 * 4 + 2 * 10, 8 * 2 + 2 * 8, {1, 2, 1}, true},
    // side: 3 vertices a segment; base: a centre and segments + 1 rim vertices.
    {"cone", [] { return MeshBuilder::Cone(1, 2, 6); }, 6 * 3 + 8, 6 + 6, {2, 2, 1.7320508f}, true},
    // (rings + 1) rows of segments + 1; the two pole rows add one triangle a segment.
    {"sphere", [] { return MeshBuilder::Sphere(1, 8, 4); }, 5 * 9, 8 * (2 * 4 - 2), {2, 2, 2}, true},
    // A sphere split at its equator: one more row, one more band of quads.
    {"capsule", [] { return MeshBuilder::Capsule(0.5f, 3, 8, 4); }, 6 * 9, 8 * (2 * 5 - 2), {1, 3, 1}, true},
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class MeshBuilderShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshBuilderShapes, CountsNormalsWindingAndBounds) {
    const ShapeCase& c = GetParam();
    auto mesh = c.build();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->VertexCount(), c.vertices);
    EXPECT_EQ(mesh->TriangleCount(), c.triangles);
    ASSERT_EQ(mesh->Normals().size(), mesh->Vertices().size());
    ASSERT_EQ(mesh->Colors().size(), mesh->Vertices().size());
    for (const auto& n : mesh->Normals()) EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-5f);
    Vector3 size = mesh->GetBounds().Size();
    EXPECT_NEAR(size.x, c.size.x, 1e-4f);
    EXPECT_NEAR(size.y, c.size.y, 1e-4f);
    EXPECT_NEAR(size.z, c.size.z, 1e-4f);

    const auto& v = mesh->Vertices();
    const auto& t = mesh->Triangles();
    Vector3 centre = mesh->GetBounds().center;
    for (size_t i = 0; i < t.size(); i += 3) {
        ASSERT_LT(t[i], v.size());
        ASSERT_LT(t[i + 1], v.size());
        ASSERT_LT(t[i + 2], v.size());
        // Clockwise front faces: the cross product points out of the front, with the normals.
        Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        ASSERT_GT(face.SqrMagnitude(), 0.0f) << "degenerate triangle " << i / 3;
        Vector3 normals = mesh->Normals()[t[i]] + mesh->Normals()[t[i + 1]] + mesh->Normals()[t[i + 2]];
        EXPECT_GT(Vector3::Dot(face, normals), 0.0f) << c.name << " triangle " << i / 3;
        if (c.convex) {
            Vector3 mid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
            EXPECT_GT(Vector3::Dot(face, mid - centre), 0.0f) << c.name << " triangle " << i / 3 << " faces inward";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, MeshBuilderShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return info.param.name; });

TEST(MeshBuilderTest, ShapeCarriesColourAndCentre) {
    MeshShape s;
    s.Kind = MeshShapeKind::Cylinder;
    s.Radius = 1;
    s.Height = 4;
    s.VertexColor = Color(0.2f, 0.4f, 0.6f, 1);
    s.Center = {0, 2, 0};  // standing on the ground
    auto mesh = MeshBuilder::Build(s);
    ASSERT_TRUE(mesh);
    EXPECT_NEAR(mesh->GetBounds().Min().y, 0.0f, 1e-5f);
    EXPECT_NEAR(mesh->GetBounds().Max().y, 4.0f, 1e-5f);
    for (const auto& c : mesh->Colors()) EXPECT_EQ(c, s.VertexColor);
    EXPECT_EQ(MeshBuilder::Build(MeshShape{}), nullptr);
    // One shared mesh per distinct shape.
    EXPECT_EQ(MeshBuilder::Shared(s), MeshBuilder::Shared(s));
    MeshShape other = s;
    other.Height = 5;
    EXPECT_NE(MeshBuilder::Shared(s), MeshBuilder::Shared(other));
}

TEST(MeshBuilderTest, ShapeJsonRoundTripAndUnknownKind) {
    MeshShape s;
    s.Kind = MeshShapeKind::Capsule;
    s.Radius = 0.3f;
    s.Segments = 10;
    s.VertexColor = Color(1, 0, 0, 1);
    Json j = s;
    EXPECT_EQ(j["Kind"], "Capsule");
    EXPECT_EQ(j["VertexColor"], "#FF0000FF");
    EXPECT_EQ(j.get<MeshShape>(), s);
    Json bad = {{"Kind", "Pyramid"}};
    EXPECT_THROW(bad.get<MeshShape>(), nlohmann::json::exception);
}

// Keys in any order and any mix; a value of the wrong kind is ignored with a warning naming it
// while the rest still read; a kind that is not a known name fails the whole shape.
TEST(MeshBuilderTest, ShapeJsonReadsWhatItFindsAndNamesWhatItIgnores) {
    MeshShape partial = Json::parse(R"({"Center": [0, 1, 0], "Segments": 6, "Kind": "Cone", "Unused": 3})").get<MeshShape>();
    MeshShape expected;
    expected.Kind = MeshShapeKind::Cone;
    expected.Segments = 6;
    expected.Center = Vector3(0, 1, 0);
    EXPECT_EQ(partial, expected);

    ScopedLogCapture log;
    MeshShape mixed = Json::parse(R"({"Radius": "wide", "Height": 3, "VertexColor": "#00FF00FF", "Size": "big"})").get<MeshShape>();
    EXPECT_EQ(mixed.Radius, MeshShape{}.Radius);
    EXPECT_EQ(mixed.Size, MeshShape{}.Size);
    EXPECT_EQ(mixed.Height, 3.0f);
    EXPECT_EQ(mixed.VertexColor, Color(0, 1, 0, 1));
    EXPECT_TRUE(log.Contains("JSON> Radius: string value ignored", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("JSON> Size: string value ignored", LogLevel::Warning));

    for (const char* kind : {R"({"Kind": 3})", R"({"Kind": null})", R"({"Kind": "box"})"}) {
        SCOPED_TRACE(kind);
        EXPECT_THROW(Json::parse(kind).get<MeshShape>(), nlohmann::json::exception);
    }
}

TEST(MeshTest, AppendKeepsFrontFacesThroughAMirror) {
    auto box = MeshBuilder::Box(Vector3::One());
    Mesh merged;
    merged.Append(*box, Matrix4x4::Translate({10, 0, 0}));
    merged.Append(*box, Matrix4x4::TRS({-10, 0, 0}, Quaternion::Identity(), {-1, 1, 1}));
    EXPECT_EQ(merged.VertexCount(), 48);
    EXPECT_NEAR(merged.GetBounds().Min().x, -10.5f, 1e-5f);
    EXPECT_NEAR(merged.GetBounds().Max().x, 10.5f, 1e-5f);
    const auto& v = merged.Vertices();
    const auto& t = merged.Triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        Vector3 mid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
        Vector3 boxCentre(mid.x > 0 ? 10.0f : -10.0f, 0, 0);
        EXPECT_GT(Vector3::Dot(face, mid - boxCentre), 0.0f) << "triangle " << i / 3;
        EXPECT_GT(Vector3::Dot(face, merged.Normals()[t[i]]), 0.0f) << "normal of triangle " << i / 3;
    }
}

TEST(MeshTest, EachKindHandsTheDeviceTheIdsOfItsDestroyedObjectsOnce) {
    Mesh::TakeReleased();
    Texture::TakeReleased();
    std::uint64_t mesh = 0, texture = 0;
    {
        Mesh m;
        Texture t(1, 1, {});
        mesh = m.Id();
        texture = t.Id();
        EXPECT_NE(Mesh().Id(), mesh) << "every mesh has its own id";
        Mesh::TakeReleased();
    }
    EXPECT_EQ(Mesh::TakeReleased(), std::vector<std::uint64_t>{mesh});
    EXPECT_EQ(Texture::TakeReleased(), std::vector<std::uint64_t>{texture});
    EXPECT_TRUE(Mesh::TakeReleased().empty());
}

TEST(MeshTest, TrianglesOutsideTheVerticesAreDropped) {
    ScopedLogCapture log;
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2, 0, 1, 7, 2});
    EXPECT_EQ(m.Triangles(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_TRUE(log.Contains("dropped", LogLevel::Warning));
    // Missing normals and colours read as defaults.
    EXPECT_EQ(m.ColorAt(1), Color::White());
    m.RecalculateNormals();
    EXPECT_NEAR(m.Normals()[0].z, -1.0f, 1e-6f);  // clockwise seen from -Z: faces -Z
}

}  // namespace
