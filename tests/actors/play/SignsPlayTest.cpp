// The floating signs played by touch: over the first field of the game's first scene while the
// farmer is near it and not working it, and over a full apple tree, with its fruit on the
// ring, until the farmer is at it. A sign fades out and goes; its owner makes no new one until
// it has gone. The drawn run keeps a picture of the field's sign.
#include <gtest/gtest.h>

#include <vector>

#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "monetisation/SimulatedVornSdk.h"
#include "tests/actors/PlayTest.h"
#include "ui/UIController.h"
#include "world/Field.h"
#include "world/FieldSign.h"
#include "world/Parcel.h"
#include "world/Tree.h"

namespace pf::test {
namespace {

using engine::Vector3;

// The signs under the interface's sign root now.
std::vector<FieldSign*> Signs() {
    std::vector<FieldSign*> out;
    UIController* ui = UIController::Instance();
    if (!ui || !ui->SignRoot) return out;
    for (engine::Transform* child : ui->SignRoot->Children())
        if (auto* sign = child->gameObject()->GetComponent<FieldSign>()) out.push_back(sign);
    return out;
}

class SignsPlayTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(SimulatedVornSdk::Install("stub"));
    }
};

TEST_P(SignsPlayTest, AFieldsSignHangsOverItWhileTheFarmerIsNearAndGoesWhileTheFarmerWorksIt) {
    Seed().TutoFinished = true;
    WriteSeed();
    LoadMain();
    Field* field = FieldAt(1, -2);
    ASSERT_TRUE(field && field->Crop && !field->FieldCells.empty());
    // The farmer starts near the corn.
    RunFor(0.4);
    ASSERT_TRUE(field->HasSign());
    std::vector<FieldSign*> signs = Signs();
    ASSERT_EQ(signs.size(), 1u);
    FieldSign* sign = signs[0];
    EXPECT_EQ(sign->Icon->Sprite, engine::Resources::Load<engine::Sprite>(field->Crop->Icon));
    EXPECT_EQ(sign->BG->Color, sign->GreenStuffColor);
    EXPECT_FLOAT_EQ(sign->Group->Alpha, 1) << "faded in";
    ASSERT_TRUE(sign->Root->gameObject()->activeSelf());
    // Over the field's cells, where the game camera sees the point above them.
    const Vector3 above = field->GetSignPosition() + Vector3(0, sign->FieldYOffset, 0);
    Vector3 expected = game->GameCamera->WorldToScreenPoint(above);
    const Vector3 at = sign->transform()->Position();
    EXPECT_NEAR(at.x, expected.x, 1);
    EXPECT_NEAR(at.y, expected.y, 1);
    EXPECT_GT(at.y, 0);
    EXPECT_LT(at.y, engine::Screen::Height()) << "the sign's height fits the camera";
    Picture("field-sign");

    // On the field the farmer works it: the sign fades from the first step on it and goes.
    engine::Ref<FieldSign> going(sign);
    bool faded = false;
    touches->TouchDown(NextFrame(), 0, Centre());
    Step();
    for (int i = 0; i < 600 && farmer->CurrentField.Get() != field; ++i) {
        Aim(engine::Vector2(0.5f, 0.5f));
        Step();
    }
    Release();
    ASSERT_EQ(farmer->CurrentField.Get(), field) << At();
    faded = !going || going->IsHiding();
    EXPECT_TRUE(faded);
    RunFor(0.35);
    EXPECT_FALSE(going);
    EXPECT_FALSE(field->HasSign());

    // Back off the field, near it: a new sign.
    ASSERT_TRUE(WalkTo(*farmer, Vector3(3, 0, -14)));
    RunFor(0.2);
    EXPECT_TRUE(field->HasSign());
}

INSTANTIATE_TEST_SUITE_P(Headless, SignsPlayTest, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Drawn, SignsPlayTest, ::testing::Values(true));

class TreeSignTest : public ActorTest {
protected:
    // An apple tree full of fruit on the parcel left of the farmer.
    Tree* Orchard() {
        TinyMap map;
        map.rows = {"SSS"};
        map.left = -1;
        map.top = -3;
        map.contents = {{{-1, -3}, "Tree_Apple"}};
        StartTiny(map);
        // The game camera over the orchard, as the follow camera frames it.
        auto* view = engine::GameObject::Create("GameCamera")->AddComponent<engine::Camera>();
        view->transform()->SetPosition(Vector3(0, 14, -30));
        view->transform()->SetRotation(engine::Quaternion::LookRotation(Vector3(0, -14, 15)));
        game->GameCamera = view;
        Tree* tree = ParcelAt(-1, -3)->Tree.Get();
        EXPECT_TRUE(tree && tree->IsShakeable());
        return tree;
    }
};

TEST_F(TreeSignTest, AFullTreeShowsItsFruitOnTheRingUntilTheFarmerIsAtIt) {
    Tree* tree = Orchard();
    ASSERT_TRUE(tree);
    RunFor(0.4);
    std::vector<FieldSign*> signs = Signs();
    ASSERT_EQ(signs.size(), 1u);
    FieldSign* sign = signs[0];
    EXPECT_EQ(sign->Icon->Sprite, engine::Resources::Load<engine::Sprite>(tree->Data->Icon));
    EXPECT_FLOAT_EQ(sign->RingFill->FillAmount, tree->FruitsRatio());
    EXPECT_FLOAT_EQ(sign->RingFill->FillAmount, 1);

    // At the tree: the sign fades out; stepping off and on again at once makes no second one.
    engine::Ref<FieldSign> going(sign);
    ASSERT_TRUE(WalkTo(Farmer(), Vector3(-1.6f, 0, -15), 0.2f));
    ASSERT_EQ(Farmer().CurrentTree.Get(), tree);
    Step();
    ASSERT_TRUE(going && going->IsHiding());
    Farmer().CurrentTree.Reset();
    Step(3);
    EXPECT_EQ(Signs().size(), 1u) << "the fading sign is the tree's only one";
    RunFor(0.35);
    EXPECT_FALSE(going);
    // Away from the tree it shows again, a new sign.
    ASSERT_TRUE(WalkTo(Farmer(), Vector3(3, 0, -15)));
    RunFor(0.1);
    ASSERT_EQ(Signs().size(), 1u);
    EXPECT_NE(Signs()[0], going.Get());
}

}  // namespace
}  // namespace pf::test
