#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class RectTransformTest : public pf::test::UiTest {};

void ExpectCorners(const RectTransform* rt, Vector2 min, Vector2 max, const char* what) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, min.x, 0.01f) << what;
    EXPECT_NEAR(c[0].y, min.y, 0.01f) << what;
    EXPECT_NEAR(c[2].x, max.x, 0.01f) << what;
    EXPECT_NEAR(c[2].y, max.y, 0.01f) << what;
}

// The same layout on a phone and on a tablet: the canvas matches the reference height, so
// one interface unit is H / 1920 screen pixels.
TEST_F(RectTransformTest, AnchorsAndPivotsPlaceRectsOnTwoScreenSizes) {
    struct ScreenCase {
        int w, h;
    };
    for (ScreenCase sc : {ScreenCase{1080, 1920}, ScreenCase{1536, 2048}}) {
        SCOPED_TRACE(testing::Message() << sc.w << "x" << sc.h);
        SetScreen(sc.w, sc.h);
        SceneManager::Instance().Reset();
        Canvas* canvas = MakeCanvas();
        float W = static_cast<float>(sc.w), H = static_cast<float>(sc.h), s = H / 1920.0f;
        EXPECT_NEAR(canvas->scaleFactor(), s, 1e-5f);

        // Top right corner, 10 in and 20 down, 100 x 50.
        RectTransform* corner = RectTransform::Create("Corner", canvas->transform());
        corner->SetAnchorMin({1, 1});
        corner->SetAnchorMax({1, 1});
        corner->SetPivot({1, 1});
        corner->SetSizeDelta({100, 50});
        corner->SetAnchoredPosition({-10, -20});
        // Stretched over the whole canvas, 20 in from each edge.
        RectTransform* stretch = RectTransform::Create("Stretch", canvas->transform());
        stretch->SetAnchorMin({0, 0});
        stretch->SetAnchorMax({1, 1});
        stretch->SetOffsetMin({20, 20});
        stretch->SetOffsetMax({-20, -20});
        // Anchored at the middle with its pivot at its own bottom left.
        RectTransform* mid = RectTransform::Create("Mid", canvas->transform());
        mid->SetPivot({0, 0});
        mid->SetSizeDelta({200, 100});
        mid->SetAnchoredPosition({50, 0});
        // A child centred on its parent's bottom-left corner.
        RectTransform* child = RectTransform::Create("Child", corner->transform());
        child->SetAnchorMin({0, 0});
        child->SetAnchorMax({0, 0});
        child->SetSizeDelta({10, 10});
        Canvas::ForceUpdateCanvases();

        ExpectCorners(corner, {W - 110 * s, H - 70 * s}, {W - 10 * s, H - 20 * s}, "corner");
        ExpectCorners(stretch, {20 * s, 20 * s}, {W - 20 * s, H - 20 * s}, "stretch");
        ExpectCorners(mid, {W / 2 + 50 * s, H / 2}, {W / 2 + 250 * s, H / 2 + 100 * s}, "mid");
        ExpectCorners(child, {W - 115 * s, H - 75 * s}, {W - 105 * s, H - 65 * s}, "child");
        EXPECT_NEAR(stretch->GetRect().width, W / s - 40, 0.01f);

        // Screen points come back to the same local point.
        Vector2 local;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(mid, {W / 2 + 50 * s, H / 2}, nullptr, local));
        EXPECT_NEAR(local.x, 0.0f, 0.01f);
        EXPECT_NEAR(local.y, 0.0f, 0.01f);
        EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(corner, {W - 60 * s, H - 40 * s}));
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(corner, {W - 120 * s, H - 40 * s}));
    }
}

TEST_F(RectTransformTest, AStretchedChildFollowsItsParentsNewSize) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = Element("Parent", canvas, {0, 0}, {400, 200});
    RectTransform* child = RectTransform::Create("Child", parent->transform());
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 0});
    child->SetPivot({0.5f, 0});
    child->SetSizeDelta({-20, 30});
    EXPECT_FLOAT_EQ(child->GetRect().width, 380);
    parent->SetSizeDelta({600, 200});
    EXPECT_FLOAT_EQ(child->GetRect().width, 580);
    // Still on the parent's bottom edge.
    EXPECT_FLOAT_EQ(child->transform()->LocalPosition().y, -100);
}

TEST_F(RectTransformTest, ALocalPositionSetOnTheTransformBecomesTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = RectTransform::Create("Rt", canvas->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    // The canvas is 1080 x 1920 units, centred: its bottom left is (-540, -960).
    rt->transform()->SetLocalPosition({-500, -900, 0});
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(40, 60));
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(rt->transform()->LocalPosition(), Vector3(-500, -900, 0));
}

TEST_F(RectTransformTest, InsetFromAParentEdge) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = Element("Parent", canvas, {0, 0}, {400, 200});
    RectTransform* rt = RectTransform::Create("Rt", parent->transform());
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 50);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 60);
    Vector3 c[4];
    rt->GetLocalCorners(c);
    Vector3 topLeft = parent->transform()->InverseTransformPoint(rt->transform()->TransformPoint(c[1]));
    EXPECT_NEAR(topLeft.x, -200 + 5, 1e-3f);
    EXPECT_NEAR(topLeft.y, 100 - 10, 1e-3f);
    EXPECT_FLOAT_EQ(rt->GetRect().height, 50);
}

}  // namespace

namespace {

// An object's rect transform is the first one it was given while that one lasts, wherever it
// stands among the object's components.
TEST_F(RectTransformTest, AnObjectsRectTransformIsItsFirstWhileItLasts) {
    GameObject* plain = GameObject::Create("Plain");
    EXPECT_EQ(RectTransform::Of(plain), nullptr);

    GameObject* late = GameObject::Create("Late");
    late->AddComponent<CanvasGroup>();
    RectTransform* third = late->AddComponent<RectTransform>();
    EXPECT_EQ(RectTransform::Of(late), third);

    GameObject* twice = GameObject::Create("Twice");
    RectTransform* first = twice->AddComponent<RectTransform>();
    RectTransform* second = twice->AddComponent<RectTransform>();  // refused, with a warning
    EXPECT_EQ(RectTransform::Of(twice), first);
    Object::Destroy(first);
    EXPECT_EQ(RectTransform::Of(twice), nullptr) << "going: no longer answered, and the refused one never was";
    (void)second;
    Step();
    RectTransform* again = twice->AddComponent<RectTransform>();
    EXPECT_EQ(RectTransform::Of(twice), again);

    GameObject* replaced = GameObject::Create("Replaced");
    RectTransform* old = replaced->AddComponent<RectTransform>();
    Object::Destroy(old);
    RectTransform* fresh = replaced->AddComponent<RectTransform>();  // listed at once in the old one's place
    EXPECT_EQ(RectTransform::Of(replaced), fresh);
}

}  // namespace

namespace {

// The canvas walks its tree every frame; what changed in the tree since the last walk is laid
// out too. Each case changes the tree after a first layout, then the screen is widened: the
// element must sit on its panel's new bottom-left corner.
TEST_F(RectTransformTest, TheCanvasLaysOutWhatChangedInItsTreeSinceTheLastFrame) {
    struct Case {
        const char* name;
        // Builds under the panel (or beside it) before the first layout.
        std::function<GameObject*(Transform* panel, Transform* canvas)> build;
        // Changes the tree; answers the element to check.
        std::function<RectTransform*(GameObject* built, Transform* panel)> change;
    };
    auto cornerOf = [](RectTransform* rt) {
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetAnchoredPosition({0, 0});
        return rt;
    };
    const Case cases[] = {
        {"moved under the panel",
         [&](Transform*, Transform* canvas) {
             RectTransform* other = RectTransform::Create("Other", canvas);
             return cornerOf(RectTransform::Create("Moved", other->transform()))->gameObject();
         },
         [](GameObject* built, Transform* panel) {
             built->transform()->SetParent(panel, false);
             return RectTransform::Of(built);
         }},
        {"given a rect transform",
         [](Transform* panel, Transform*) { return GameObject::Create("Plain", panel); },
         [&](GameObject* built, Transform*) { return cornerOf(built->AddComponent<RectTransform>()); }},
        {"rect transform replaced",
         [&](Transform* panel, Transform*) { return cornerOf(RectTransform::Create("Kept", panel))->gameObject(); },
         [&](GameObject* built, Transform*) {
             Object::Destroy(RectTransform::Of(built));
             return cornerOf(built->AddComponent<RectTransform>());
         }},
        {"sibling freed before it",
         [&](Transform* panel, Transform*) {
             RectTransform::Create("Gone", panel);
             return cornerOf(RectTransform::Create("Stays", panel))->gameObject();
         },
         [&](GameObject* built, Transform* panel) {
             Object::Destroy(panel->GetChild(0)->gameObject());
             Step();
             built->transform()->SetAsFirstSibling();
             return RectTransform::Of(built);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScreen(1080, 1920);
        SceneManager::Instance().Reset();
        Canvas* canvas = MakeCanvas();
        RectTransform* panel = RectTransform::Create("Panel", canvas->transform());
        panel->SetAnchorMin({0, 0});
        panel->SetAnchorMax({1, 1});
        panel->SetSizeDelta({0, 0});
        GameObject* built = c.build(panel->transform(), canvas->transform());
        Canvas::ForceUpdateCanvases();
        RectTransform* element = c.change(built, panel->transform());
        ASSERT_NE(element, nullptr);
        SetScreen(1620, 1920);  // the canvas is now 1620 x 1920 units
        Canvas::ForceUpdateCanvases();
        EXPECT_EQ(element->transform()->parent(), panel->transform());
        EXPECT_EQ(element->transform()->LocalPosition(), Vector3(-810, -960, 0));
    }
}

}  // namespace
