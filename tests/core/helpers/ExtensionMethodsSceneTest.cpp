// The helpers over renderers, interface rectangles and texts, joints and rigid bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ExtensionMethods.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Clipboard.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class ExtensionMethodsSceneTest : public pf::test::UiTest {
protected:
    // Corners come in the order bottom-left, top-left, top-right, bottom-right. Only x and y are
    // compared, to a thousandth, because rotation and scaling leave small rounding errors.
    static void ExpectCornersNear(const RectTransform* rt, const Vector3 (&want)[4], const char* what) {
        Vector3 c[4];
        rt->GetWorldCorners(c);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(c[i].x, want[i].x, 1e-3f) << what << " corner " << i;
            EXPECT_NEAR(c[i].y, want[i].y, 1e-3f) << what << " corner " << i;
        }
    }
    // The position is set in world space after parenting, so a box under another box still lands
    // exactly at the given point. No material is assigned; tests that need one set it themselves.
    static MeshRenderer* BoxAt(const std::string& name, Transform* parent, const Vector3& at, const Vector3& size) {
        auto* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->SharedMesh = MeshBuilder::Box(size);
        return go->AddComponent<MeshRenderer>();
    }
    // Gravity is off, so the body moves only when a test gives it a velocity or turns it.
    static Rigidbody* Body(const Vector3& at) {
        auto* go = GameObject::Create("Body");
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->UseGravity = false;
        return rb;
    }
    // The body's own forward axis in world space, which makes turns comparable as directions.
    static Vector3 Facing(const Rigidbody* rb) { return rb->Rotation() * Vector3::Forward(); }
};

TEST_F(ExtensionMethodsSceneTest, PercentageTextShowsTheStartAtOnceAndEndsOnTheEnd) {
    Canvas* canvas = MakeCanvas();
    auto* text = Element("Ratio", canvas, {0, 0}, {200, 50})->gameObject()->AddComponent<Text>();
    ExtensionMethods::TweenPercentageText(text, 0.25f, 1.0f, 0.5f);
    // Read before the first frame, so the first entry proves that the start value is written by
    // the call itself and not by the first update.
    std::vector<std::string> shown{text->text()};
    // Sixty frames make one second, twice the length of the count, so the end is surely reached.
    // Only changes of text are stored.
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        if (text->text() != shown.back()) shown.push_back(text->text());
    }
    EXPECT_EQ(shown.front(), "25%");
    EXPECT_EQ(shown.back(), "100%");
    EXPECT_GT(shown.size(), 5u);  // it counts, it does not jump
    // std::stoi stops at the percent sign. Since equal neighbours were never stored, this demands
    // a strictly rising count with no step back.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_LT(std::stoi(shown[i - 1]), std::stoi(shown[i])) << shown[i];

    // The count ends with the text's object.
    auto* gone = Element("Gone", canvas, {0, 0}, {200, 50})->gameObject()->AddComponent<Text>();
    // Lasts one second and is cut off at about 0.3, so an inactive tween afterwards can only mean
    // that it was stopped, not that it ran out.
    Tween count = ExtensionMethods::TweenPercentageText(gone, 0, 1, 1);
    RunFor(0.3);
    Object::Destroy(gone->gameObject());
    Step(2);
    EXPECT_FALSE(count.IsActive());
}

TEST_F(ExtensionMethodsSceneTest, SetPivotKeepsTheRectangleWhereItIs) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax;
        Vector3 scale;
        float turn;  // degrees about the view axis
    };
    // A pivot change alone would move the rectangle. With no scale or turn, taking the pivot of an
    // 80-wide rectangle from its middle to its left edge needs a shift of 40 to the left. Scale
    // and rotation change that shift, which the last case covers.
    const Case cases[] = {
        {"point anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1, 1}, 0},
        {"spread anchors", {0.1f, 0.2f}, {0.7f, 0.9f}, {1, 1, 1}, 0},
        {"scaled and turned", {0.1f, 0.2f}, {0.7f, 0.9f}, {2, 0.5f, 1}, 30},
    };
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = Element("Parent", canvas, {30, -20}, {400, 300});
    for (const Case& c : cases) {
        RectTransform* rt = Element(c.what, parent, {15, 25}, {80, 60});
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->transform()->SetLocalScale(c.scale);
        rt->transform()->SetLocalRotation(Quaternion::Euler(0, 0, c.turn));
        // Taken after anchors, scale and rotation are set, since each of those moves the corners
        // too.
        Vector3 before[4];
        rt->GetWorldCorners(before);
        ExtensionMethods::SetPivot(rt, {0, 1});
        EXPECT_EQ(rt->Pivot(), Vector2(0, 1)) << c.what;
        ExpectCornersNear(rt, before, c.what);
        // Still in place after the canvas lays the tree out again.
        Canvas::ForceUpdateCanvases();
        ExpectCornersNear(rt, before, c.what);
    }
    ExtensionMethods::SetPivot(nullptr, {0, 0});  // ignored
}

TEST_F(ExtensionMethodsSceneTest, EdgeOffsetsAreInsetsFromTheAnchors) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = Element("Parent", canvas, {0, 0}, {400, 300});
    RectTransform* rt = RectTransform::Create("Inset", parent->transform());
    // Anchored to all four parent corners, so the offsets alone decide the size.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    ExtensionMethods::SetLeft(rt, 10);
    ExtensionMethods::SetRight(rt, 20);
    ExtensionMethods::SetTop(rt, 30);
    ExtensionMethods::SetBottom(rt, 40);
    // The minimum corner takes left and bottom as they are. The maximum corner takes right and top
    // negated, because an inset of 20 from the right edge means 20 towards negative x.
    EXPECT_EQ(rt->OffsetMin(), Vector2(10, 40));
    EXPECT_EQ(rt->OffsetMax(), Vector2(-20, -30));
    Vector3 p[4];
    parent->GetWorldCorners(p);
    // The same insets seen in world space. The top-left corner, for example, moves 10 right and 30
    // down from the parent's top-left.
    const Vector3 want[4] = {p[0] + Vector3(10, 40, 0), p[1] + Vector3(10, -30, 0), p[2] + Vector3(-20, -30, 0),
                             p[3] + Vector3(-20, 40, 0)};
    ExpectCornersNear(rt, want, "inset");
}

TEST_F(ExtensionMethodsSceneTest, SwitchToRectTransformGivesTheCentreOfOneInTheSpaceOfAnother) {
    SetScreen(540, 960);  // the canvas is 1080 x 1920 at half scale
    Canvas* canvas = MakeCanvas();
    // Hung from the top-right corner by its own top-right: its centre is at (940, 1810).
    RectTransform* from = Element("From", canvas, {-40, -60}, {200, 100});
    from->SetAnchorMin({1, 1});
    from->SetAnchorMax({1, 1});
    from->SetPivot({1, 1});
    // Hung from the bottom-left corner by its own bottom-left, at (100, 150).
    RectTransform* to = Element("To", canvas, {100, 150}, {300, 300});
    to->SetAnchorMin({0, 0});
    to->SetAnchorMax({0, 0});
    to->SetPivot({0, 0});
    // Anchors and pivots were changed after creation, so the layout is brought up to date before
    // any position is converted.
    Canvas::ForceUpdateCanvases();

    // Across, 1080 - 40 - 100 gives 940, and up, 1920 - 60 - 50 gives 1810. The answer is measured
    // from the anchor of the target, not from its pivot: from the pivot at (100, 150) it would be
    // (840, 1660). That makes it usable directly as an anchored position.
    const Vector2 p = ExtensionMethods::SwitchToRectTransform(from, to);
    EXPECT_NEAR(p.x, 940, 1e-2f);
    EXPECT_NEAR(p.y, 1810, 1e-2f);
    // A rectangle placed like `to`, at that anchored position, sits on the centre of `from`.
    RectTransform* probe = Element("Probe", canvas, p, {10, 10});
    probe->SetAnchorMin({0, 0});
    probe->SetAnchorMax({0, 0});
    probe->SetAnchoredPosition(p);
    Vector3 c[4];
    from->GetWorldCorners(c);
    // The midpoint of two opposite corners is the centre whatever the pivot is.
    const Vector3 centre = (c[0] + c[2]) * 0.5f;
    EXPECT_NEAR(probe->transform()->Position().x, centre.x, 1e-2f);
    EXPECT_NEAR(probe->transform()->Position().y, centre.y, 1e-2f);
}

TEST_F(ExtensionMethodsSceneTest, AllChildrenFadeBackToTheirOwnAlpha) {
    Canvas* canvas = MakeCanvas();
    Image* panel = Panel("Panel", canvas, {0, 0}, {300, 300});
    // The icon sits under the panel and the label under the icon, so the fade has to reach the
    // root itself, a child and a grandchild.
    Image* icon = Panel("Icon", panel, {0, 0}, {50, 50}, Color(1, 0, 0, 0.5f));
    auto* label = Element("Label", icon, {0, 0}, {50, 20})->gameObject()->AddComponent<Text>();
    label->Color.a = 0.8f;
    int completed = 0;
    // Each graphic's alpha is remembered and then set to zero within this call. Each one fades to
    // its own remembered value, so half-transparent things do not end up opaque.
    ExtensionMethods::DOMakeAllChildrenAppear(panel->transform(), 0.5f, Ease::Linear, [&] { ++completed; });
    EXPECT_EQ(panel->Color.a, 0);
    EXPECT_EQ(icon->Color.a, 0);
    EXPECT_EQ(label->Color.a, 0);
    RunFor(0.25);
    // Halfway through a linear fade to 0.5 the alpha is 0.25. The tolerance allows for a frame
    // more or less.
    EXPECT_NEAR(icon->Color.a, 0.25f, 0.03f);
    EXPECT_EQ(completed, 0);
    // Brings the total to 0.6 seconds, just past the 0.5 the fades take.
    RunFor(0.35);
    EXPECT_FLOAT_EQ(panel->Color.a, 1);
    EXPECT_FLOAT_EQ(icon->Color.a, 0.5f);
    EXPECT_FLOAT_EQ(label->Color.a, 0.8f);
    // Only alpha is animated; the red of the icon is untouched.
    EXPECT_EQ(icon->Color.r, 1);
    EXPECT_EQ(completed, 3);  // once for each fade
}

TEST_F(ExtensionMethodsSceneTest, SharedMaterialsAreCopiedOncePerMaterial) {
    auto* root = GameObject::Create("Skin");
    auto ground = std::make_shared<Material>("Ground");
    ground->SetColor(Color(0.2f, 0.6f, 0.1f, 1));
    auto wood = std::make_shared<Material>("Wood");
    MeshRenderer* a = BoxAt("A", root->transform(), {}, {1, 1, 1});
    // Placed under A rather than under the root, so the search has to go deeper than direct
    // children.
    MeshRenderer* b = BoxAt("B", a->transform(), {}, {1, 1, 1});
    MeshRenderer* c = BoxAt("C", root->transform(), {}, {1, 1, 1});
    // Has a renderer but no material, and must not add an entry to the table.
    BoxAt("Bare", root->transform(), {}, {1, 1, 1});
    a->SharedMaterial = ground;
    b->SharedMaterial = ground;
    c->SharedMaterial = wood;
    // An object outside the skin keeps the shared material.
    MeshRenderer* outside = BoxAt("Outside", nullptr, {}, {1, 1, 1});
    outside->SharedMaterial = ground;

    // An ordered list of pairs: materials appear in the order they are first met, and the
    // renderers under each one likewise.
    const auto table = ExtensionMethods::ResolveSharedMaterials(root);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].first, ground);
    EXPECT_EQ(table[0].second, (std::vector<Renderer*>{a, b}));
    EXPECT_EQ(table[1].first, wood);
    EXPECT_EQ(table[1].second, std::vector<Renderer*>{c});

    // One copy for each distinct material, in the table's order. A and B therefore still share a
    // material after the call, only no longer the original.
    const auto copies = ExtensionMethods::InstantiateSharedMaterials(root);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(a->SharedMaterial, copies[0]);
    EXPECT_EQ(b->SharedMaterial, copies[0]);
    EXPECT_EQ(c->SharedMaterial, copies[1]);
    EXPECT_NE(copies[0], ground);
    EXPECT_EQ(copies[0]->GetColor(), ground->GetColor());
    // Recolouring the copy must leave the original and the object outside the skin as they were.
    // This is the reason for copying at all.
    copies[0]->SetColor(Color::Red());
    EXPECT_EQ(ground->GetColor(), Color(0.2f, 0.6f, 0.1f, 1));
    EXPECT_EQ(outside->SharedMaterial, ground);
}

// The size is that of one box around all the renderers, not the sum of theirs. Along x the gap
// between the body, ending at 1, and the cab, starting at 4.5, counts too. Along z the two
// overlap, so the result is 2 and not 3.
TEST_F(ExtensionMethodsSceneTest, AxisSizeSpansEveryMeshRendererUnderTheObject) {
    auto* root = GameObject::Create("Tractor");
    BoxAt("Body", root->transform(), {0, 0, 0}, {2, 2, 2});
    BoxAt("Cab", root->transform(), {5, 1, 0}, {1, 4, 1});
    struct Case {
        ExtensionMethods::Axis axis;
        float size;
    };
    // x: from -1 to 5.5; y: from -1 to 3; z: both boxes from -1 to 1.
    for (Case c : {Case{ExtensionMethods::Axis::X, 6.5f}, Case{ExtensionMethods::Axis::Y, 4.0f},
                   Case{ExtensionMethods::Axis::Z, 2.0f}})
        EXPECT_NEAR(ExtensionMethods::GetAxisSize(root->transform(), c.axis), c.size, 1e-5f)
            << static_cast<int>(c.axis);
    // Without any renderer there are no bounds to measure, and the size is zero.
    EXPECT_EQ(ExtensionMethods::GetAxisSize(GameObject::Create("Empty")->transform(), ExtensionMethods::Axis::X), 0);
}

TEST_F(ExtensionMethodsSceneTest, PathLookAtFacesTheNextSegmentAtOnceOrSoftened) {
    // From point 1 the path turns towards positive x, and from point 0 it runs along positive z.
    // The last point repeats the one before it, giving a segment of no length and so no direction.
    const std::vector<Vector3> path{{0, 0, 0}, {0, 0, 5}, {5, 0, 5}, {5, 0, 5}};
    Rigidbody* rb = Body({0, 0, 0});
    ExtensionMethods::DoPathLookAt(rb, 1, path, false, 0);
    EXPECT_TRUE(Vector3::Approximately(Facing(rb), Vector3::Right(), 1e-4f));
    // No next point, a next point on the same spot, or an index before the path: no turn.
    for (int index : {2, 3, -1}) {
        ExtensionMethods::DoPathLookAt(rb, index, path, false, 0);
        EXPECT_TRUE(Vector3::Approximately(Facing(rb), Vector3::Right(), 1e-4f)) << index;
    }

    // Asks for a quarter turn, from right to forward, over half a second.
    ExtensionMethods::DoPathLookAt(rb, 0, path, true, 0.5f);
    EXPECT_TRUE(Vector3::Approximately(Facing(rb), Vector3::Right(), 1e-4f));  // not yet
    RunFor(0.25);
    const float halfway = Vector3::Angle(Facing(rb), Vector3::Forward());
    // The bounds only say that the turn is under way, neither at its start nor finished. They
    // leave the easing free.
    EXPECT_GT(halfway, 1);
    EXPECT_LT(halfway, 89);
    // The body stays upright halfway, so the turn goes round the vertical axis without tilting.
    EXPECT_TRUE(Vector3::Approximately(rb->Rotation() * Vector3::Up(), Vector3::Up(), 1e-4f));
    RunFor(0.3);
    EXPECT_TRUE(Vector3::Approximately(Facing(rb), Vector3::Forward(), 1e-4f));

    // The softened turn is the body's tween: killing the body's tweens stops it.
    ExtensionMethods::DoPathLookAt(rb, 1, path, true, 0.5f);
    RunFor(0.1);
    // Tweens are found by their target, the body. The earlier turn has already finished, so
    // exactly one is left to kill.
    EXPECT_EQ(Tweens::Kill(rb), 1);
    const Vector3 stopped = Facing(rb);
    RunFor(0.5);
    EXPECT_TRUE(Vector3::Approximately(Facing(rb), stopped, 1e-5f));
}

TEST_F(ExtensionMethodsSceneTest, SetMotionLocksOrFreesAllThreeLinearAxes) {
    Rigidbody* rb = Body({0, 0, 0});
    auto* joint = rb->gameObject()->AddComponent<ConfigurableJoint>();
    // Only the y setting is read back. The x and z axes are checked through motion: under gravity
    // and a push along every axis, the body must not move at all.
    ExtensionMethods::SetMotion(joint, ConfigurableJointMotion::Locked);
    EXPECT_EQ(joint->yMotion, ConfigurableJointMotion::Locked);
    rb->UseGravity = true;
    rb->Velocity = {1, 2, 3};
    Step(30);
    EXPECT_EQ(rb->Position(), Vector3::Zero());

    ExtensionMethods::SetMotion(joint, ConfigurableJointMotion::Free);
    rb->UseGravity = false;
    // Given again, because the steps under lock may have changed the velocity.
    rb->Velocity = {1, 2, 3};
    Step(30);
    // Thirty frames are half a second, so a speed of (1, 2, 3) carries the free body to (0.5, 1,
    // 1.5).
    EXPECT_TRUE(Vector3::Approximately(rb->Position(), Vector3(0.5f, 1, 1.5f), 1e-3f));
    ExtensionMethods::SetMotion(nullptr, ConfigurableJointMotion::Locked);  // ignored
}

TEST_F(ExtensionMethodsSceneTest, CopyToClipboardPutsTheTextThere) {
    ExtensionMethods::CopyToClipboard("player-7f3a");
    EXPECT_EQ(Clipboard::GetText(), "player-7f3a");
}

}  // namespace
