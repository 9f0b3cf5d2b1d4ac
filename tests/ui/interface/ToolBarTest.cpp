// The tool bar: what the farmer is offered standing by a field, a tree and a fishing spot, the
// gold offers beside, one offer at a time, and which video offers are free.
#include "actors/PlayerController.h"
#include "core/FarmSave.h"
#include "core/SuperFarmerSave.h"
#include "minigames/FishingSpot.h"
#include "monetisation/InteractionButtonRV.h"
#include "monetisation/SimulatedVornSdk.h"
#include "monetisation/VornAdsManager.h"
#include "tests/ui/interface/InterfaceTest.h"
#include "ui/InteractionButton.h"
#include "ui/TutoManager.h"
#include "world/Field.h"
#include "world/FieldCell.h"
#include "world/Parcel.h"
#include "world/ToolBox.h"
#include "world/SuperFarmerManager.h"
#include "world/Tree.h"

using namespace pf::test;

namespace {

class ToolBarTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        StartGame();
        tools = ui->ToolBox.Get();
        ASSERT_TRUE(tools);
        ASSERT_TRUE(tools->Button() && tools->RVButton());
        // Past the first free golden tools, so the ordinary field button shows.
        game->FieldGoldInteractionThreshold = 1000;
        // Videos are ready, so the gold offers show beside.
        SimulatedVornSdk::Settings().ready = true;
    }
    FieldCell* WheatCell() const {
        Field* field = FieldAt(1, -2);
        return field ? field->GetComponentInChildren<FieldCell>() : nullptr;
    }
    bool Shown(const engine::Component* c) const { return c->gameObject()->activeSelf(); }
    std::string ToolPicture() const {
        auto* image = tools->Button()->ToolImage.Get();
        return image && image->Sprite ? image->Sprite->Name : "(none)";
    }
    // Presses the golden tool's video offer by a field with the video's outcome; answers the
    // super-farmer seconds it brought. The bar goes away whatever the outcome.
    double PayGoldenTool(int result) {
        SimulatedVornSdk::Settings().result = result;
        game->Player->SetEnabled(false);  // the farmer's own step would offer the field's tools again
        ui->ProposeTool(WheatCell(), 1);
        EXPECT_TRUE(Shown(tools->RVButton()));
        EXPECT_FALSE(tools->RVButton()->IsFree());
        TapOn(tools->RVButton()->gameObject());
        Step(5);
        EXPECT_FALSE(tools->IsShowingOffer());
        return Save()->SuperFarmerSave->RemainingSuperFarmerTime().TotalSeconds();
    }
    ToolBox* tools = nullptr;
};

TEST_F(ToolBarTest, ByAFieldTheFarmerIsOfferedTheToolForItsCellsState) {
    FieldCell* cell = WheatCell();
    ASSERT_TRUE(cell);
    struct Case {
        int state;
        const char* tool;
        bool cropShown;
    } cases[] = {{0, "Icons/SeedBag", true}, {1, "Icons/WateringCan", false}, {2, "Icons/Scythe", false}};
    PlayerController* player = game->Player.Get();
    // Off the field the farmer's own step would put the tool away again: it waits here.
    player->SetEnabled(false);
    for (const auto& c : cases) {
        ui->ProposeTool(cell, c.state);
        InteractionButton* button = tools->Button();
        ASSERT_TRUE(Shown(button)) << c.state;
        EXPECT_EQ(ToolPicture(), c.tool);
        EXPECT_EQ(Shown(button->CropImage.Get()), c.cropShown) << c.state;
        EXPECT_FALSE(button->UnlimitedRoot->activeSelf());
        // Beside it, more super-farmer time for a video.
        EXPECT_TRUE(Shown(tools->RVButton()));
        EXPECT_EQ(tools->RVButton()->CurrentOffer(), InteractionButtonRV::Offer::GoldenTool);
        // A click takes the tool and puts the bar away.
        TapOn(button->gameObject());
        EXPECT_EQ(player->FieldTool, c.state);
        EXPECT_FALSE(tools->IsShowingOffer());
        EXPECT_FALSE(Shown(button));
        EXPECT_FALSE(Shown(tools->RVButton()));
    }
    // The seed bag shows the field's crop.
    ui->ProposeTool(cell, 0);
    EXPECT_EQ(tools->Button()->CropImage->Sprite->Name, Crop("Wheat")->OutlinedIcon);
    // Owning unlimited power: the golden tools and their badge.
    ui->Hidetool();
    Save()->UnlimitedPower = true;
    ui->ProposeTool(cell, 2);
    EXPECT_EQ(ToolPicture(), "Icons/Scythe_Gold");
    EXPECT_TRUE(tools->Button()->UnlimitedRoot->activeSelf());
}

TEST_F(ToolBarTest, ByATreeWithoutRipeFruitOnlyTheGrowthOfferShows) {
    auto* tree = engine::GameObject::Create("Tree")->AddComponent<Tree>();
    tree->Data = Crop("Apple");
    ui->ProposeTool(tree, -1);
    // No ripe fruit, so no shake; the growth offer for a video stands alone.
    EXPECT_FALSE(Shown(tools->Button()));
    EXPECT_FALSE(tools->IsShowingOffer());
    EXPECT_TRUE(Shown(tools->RVButton()));
    EXPECT_EQ(tools->RVButton()->CurrentOffer(), InteractionButtonRV::Offer::TreeGrowth);
    // The last growth offer was too recent: nothing at all.
    ui->Hidetool();
    game->LastTreeGolded = engine::DateTime::Now();
    ui->ProposeTool(tree, -1);
    EXPECT_FALSE(Shown(tools->RVButton()));
    EXPECT_FALSE(tools->IsShowingGoldOffer());
}

TEST_F(ToolBarTest, ByAFishingSpotTheRodIsOfferedAndOneOfferStaysUntilHidden) {
    auto* spot = engine::GameObject::Create("Spot")->AddComponent<FishingSpot>();
    spot->FishingPicto = engine::Resources::Load<engine::Sprite>("Icons/Fishing");
    ui->TryProposeFishing(spot);
    InteractionButton* button = tools->Button();
    EXPECT_TRUE(Shown(button));
    EXPECT_EQ(ToolPicture(), "Icons/Fishing");
    EXPECT_FALSE(Shown(button->CropImage.Get()));
    EXPECT_TRUE(button->HasAction());
    EXPECT_FALSE(tools->IsShowingGoldOffer());  // no gold offer by the water
    // Walking to a field meanwhile offers nothing new until the bar is hidden.
    ui->ProposeTool(WheatCell(), 1);
    EXPECT_EQ(ToolPicture(), "Icons/Fishing");
    ui->Hidetool();
    ui->ProposeTool(WheatCell(), 1);
    EXPECT_EQ(ToolPicture(), "Icons/WateringCan");
}

TEST_F(ToolBarTest, WhileTheGoldenToolIsFreeTheFieldButtonStandsAside) {
    game->FieldGoldInteractionThreshold = 0;
    ui->ProposeTool(WheatCell(), 2);
    EXPECT_FALSE(Shown(tools->Button()));
    EXPECT_TRUE(Shown(tools->RVButton()));
    // Taking it gives the first step of super-farmer time, with no video, and the bar goes.
    TapOn(tools->RVButton()->gameObject());
    EXPECT_EQ(SimulatedVornSdk::CallCount("openAd"), 0);
    EXPECT_NEAR(Save()->SuperFarmerSave->RemainingSuperFarmerTime().TotalSeconds(), 30, 1);
    EXPECT_FALSE(tools->IsShowingOffer());
    // Taken once, it is a video offer from now on and the field button is back beside it.
    ui->ProposeTool(WheatCell(), 2);
    EXPECT_TRUE(Shown(tools->Button()));
    EXPECT_FALSE(tools->RVButton()->IsFree());
}

TEST_F(ToolBarTest, AFreeGoldenToolThatCannotShowLeavesTheFieldButton) {
    // The most super-farmer time is running, so no more can be bought: the farmer must still
    // get the plain tool.
    game->FieldGoldInteractionThreshold = 0;
    Save()->SuperFarmerSave->AddSuperFarmerTime(10);
    ui->ProposeTool(WheatCell(), 0);
    EXPECT_FALSE(tools->IsShowingGoldOffer());
    EXPECT_TRUE(Shown(tools->Button()));
}

TEST_F(ToolBarTest, AWatchedGoldenToolVideoAddsTheNextStep) {
    EXPECT_NEAR(PayGoldenTool(0), 30, 1);
}

TEST_F(ToolBarTest, AFailedGoldenToolVideoAddsNothing) {
    EXPECT_NEAR(PayGoldenTool(1), 0, 1);
}

TEST_F(ToolBarTest, TheNextPurchaseAddsTheStepAfterTheTimeLeft) {
    SuperFarmerManager* manager = game->SuperFarmerManager.get();
    ASSERT_TRUE(manager);
    struct Case {
        double secondsLeft;
        float nextMinutes;
        bool canBuy;
    } cases[] = {{0, 0.5f, true}, {15, 1.5f, true}, {75, 3, true}, {299, 5, true}, {300, 5, false}, {700, 5, false}};
    for (const auto& c : cases) {
        auto record = std::make_shared<SuperFarmerSave>();
        if (c.secondsLeft > 0) record->AddSuperFarmerTime(static_cast<float>(c.secondsLeft / 60));
        Save()->SuperFarmerSave = record;
        EXPECT_FLOAT_EQ(manager->GetNextExtraTime(), c.nextMinutes) << c.secondsLeft;
        EXPECT_EQ(manager->CanBuySuperFarmer(), c.canBuy) << c.secondsLeft;
    }
}

TEST_F(ToolBarTest, AVideoOfferIsFreeOnlyBeforeItWasEverTakenAndNeverInTheTutorial) {
    auto save = Save();
    game->FieldGoldInteractionThreshold = 2;
    struct Case {
        const std::string& placement;
        int triggered;  // offers taken at the placement before
        bool free;
    } cases[] = {
        {VornAdsManager::double_zozi, 0, false}, {VornAdsManager::dj_zozi, 0, false},
        {VornAdsManager::home_zozi, 0, true},    {VornAdsManager::home_zozi, 1, false},
    };
    for (const auto& c : cases) {
        save->GIPlacementTriggered = {};
        for (int i = 0; i < c.triggered; ++i) save->IncreaseGIPlacementTriggers(c.placement);
        EXPECT_EQ(tools->IsRvToolFree(c.placement), c.free) << c.placement << " taken " << c.triggered;
    }
    // The field offers turn free once they were checked often enough, counting every check.
    save->GIPlacementTriggered = {};
    save->GIFieldEncounter = 0;
    EXPECT_FALSE(tools->IsRvToolFree(VornAdsManager::box_zozi));
    EXPECT_FALSE(tools->IsRvToolFree(VornAdsManager::gift_zozi));
    EXPECT_TRUE(tools->IsRvToolFree(VornAdsManager::box_zozi));
    EXPECT_EQ(save->GIFieldEncounter, 3);
    save->IncreaseGIPlacementTriggers(VornAdsManager::box_zozi);
    EXPECT_FALSE(tools->IsRvToolFree(VornAdsManager::box_zozi));
    // During the tutorial nothing is free and no gold offer shows.
    save->GIPlacementTriggered = {};
    scene.tutorial->TutoTargetParcel = ParcelAt(0, -2);
    ASSERT_TRUE(scene.tutorial->IsInTutorial());
    EXPECT_FALSE(tools->IsRvToolFree(VornAdsManager::home_zozi));
    ui->ProposeTool(WheatCell(), 1);
    EXPECT_TRUE(Shown(tools->Button()));
    EXPECT_FALSE(tools->IsShowingGoldOffer());
}

}  // namespace
