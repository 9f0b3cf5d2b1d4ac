// Every world the game ships, loaded as the game loads it.
#include <gtest/gtest.h>

#include <functional>

#include "core/WorldSave.h"
#include "engine/log/Log.h"
#include "engine/math/ColorUtility.h"
#include "engine/render/Material.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "monetisation/SimulatedVornSdk.h"
#include "tests/world/farm/WorldFixture.h"
#include "world/BorderCollider.h"
#include "world/ColorPickerScript.h"
#include "world/Field.h"
#include "world/Parcel.h"
#include "world/World.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"
#include "world/WorldValidator.h"

namespace pf::test {
namespace {

// Each test starts the real game through StartIn, either once for a single world or through
// LoadEachWorld, which loops over the worlds and hands each index to the test's lambda. The lambda
// then reads the loaded world through the fixture's controller, so that pointer must be set before
// any check runs.
class ShippedWorldsTest : public WorldTest {
protected:
    // The game started on the shipped travel list, in the last world the save reached.
    WorldController* StartIn(size_t world) {
        // The record goes into the seed before Start, because the start world is picked from the
        // save. LoadEachWorld asserts that the pick matches the index seeded here.
        Seed().GetWorldSave(static_cast<int>(world), true);
        Start({});
        controller = worlds;
        return controller;
    }
    // Starts in every shipped world in turn, as a game that reached it; each must load without
    // a warning before `check` looks at it. The worlds hold no final bridge yet (it comes with
    // its content), and the hand-over says so: that and nothing else.
    void LoadEachWorld(const std::function<void(size_t)>& check) {
        for (size_t i = 0; i < WorldController::NB_ISLANDS; ++i) {
            SCOPED_TRACE("world " + std::to_string(i));
            // Capturing begins before StartIn so the messages logged during the load are seen, and
            // a new capture per pass keeps one world's messages out of the next one's check.
            engine::ScopedLogCapture loading;
            ASSERT_NE(StartIn(i), nullptr);
            ASSERT_EQ(controller->CurrentWorldIndex, static_cast<int>(i));
            for (const auto& e : loading.Sink().Entries()) {
                const bool knownGap = e.line.find("no final section") != std::string::npos;
                if (!knownGap) EXPECT_LT(e.level, engine::LogLevel::Warning) << e.line;
            }
            check(i);
            // A failed ASSERT inside `check` returns only from that lambda. Without this test the
            // loop would carry on into the next world.
            if (HasFatalFailure()) return;
            EndScene(true);
        }
    }
};

TEST_F(ShippedWorldsTest, SevenWorldsInTravelOrder) {
    ASSERT_NE(StartIn(0), nullptr);
    ASSERT_EQ(controller->WorldDescs.size(), static_cast<size_t>(WorldController::NB_ISLANDS));
    for (size_t i = 0; i < controller->WorldDescs.size(); ++i)
        EXPECT_EQ(controller->WorldDescs[i].ID, "World" + std::to_string(i));
}

TEST_F(ShippedWorldsTest, EveryWorldLoadsCleanAndPassesTheValidator) {
    // Lives outside the lambda, which captures it by reference, so each world is compared with the
    // one before. Starting at 0 means the first world's inflation must be above zero.
    int previousInflation = 0;
    LoadEachWorld([&](size_t i) {
        World* world = controller->CurrentWorld();
        ASSERT_NE(world, nullptr);
        EXPECT_TRUE(WorldValidator::Check(*world, &controller->WorldDescs[i]).empty());
        EXPECT_GE(world->Sections.size(), 7u);
        EXPECT_GT(world->EconomyInflation, previousInflation);
        previousInflation = world->EconomyInflation;
        // The world's palette reached the shared materials.
        auto grass = engine::Resources::Load<engine::Material>("Materials/Grass");
        // A substring match: it shows that the grass colour occurs somewhere in the preset text,
        // not at which place.
        EXPECT_NE(world->ColorPreset.find(engine::ColorUtility::ToHtmlStringRGBA(grass->GetColor())), std::string::npos);
        // Prices rise through the world: each section's cheapest parcel costs more than the last one's.
        HugeNumber lastCheapest(0);
        for (const auto& s : world->SectionsInGameplayOrder) {
            HugeNumber cheapest = HugeNumber::Largest();
            for (const auto& p : controller->Parcels)
                if (p->IsLocked && p->GetComponentInParent<WorldSection>() == s.Get() &&
                    p->UnlockPrice < cheapest)
                    cheapest = p->UnlockPrice;
            // Largest() still standing means the section has no locked parcel priced below it. It
            // is skipped and lastCheapest stays, so the next section is compared with the last
            // priced one.
            if (cheapest == HugeNumber::Largest()) continue;
            EXPECT_GT(cheapest, lastCheapest) << s->Name();
            lastCheapest = cheapest;
        }
    });
}

TEST_F(ShippedWorldsTest, EveryWorldLoadsCleanWithEveryParcelBought) {
    // Set before the loop, so the setting is already in place when each world starts.
    SimulatedVornSdk::Settings().channel = "common";
    LoadEachWorld([&](size_t) {
        size_t cells = 0;
        for (const auto& f : controller->Fields) cells += f->FieldCells.size();
        // A grown field has 25 cells, so the total must exceed 500, more than twenty full fields.
        EXPECT_GT(cells, 25u * 20);
    });
}

TEST_F(ShippedWorldsTest, EveryWorldIsFencedAlongItsOpenLand) {
    LoadEachWorld([&](size_t) {
        BorderCollider* fence = BorderCollider::Instance();
        ASSERT_TRUE(fence && fence->MeshCollider);
        size_t open = 0;
        for (const auto& p : controller->Parcels) open += p && !p->IsLocked;
        ASSERT_GT(open, 0u);
        // At least the outline of the open land; at most four walls a parcel.
        EXPECT_GE(fence->MeshCollider->Boxes.size(), 4u);
        // A parcel has four sides, so three open parcels allow at most 12 boxes. Sides shared by
        // two open parcels need no wall, which keeps the real count lower.
        EXPECT_LE(fence->MeshCollider->Boxes.size(), 4 * open);
        EXPECT_TRUE(fence->gameObject()->transform()->IsChildOf(controller->CurrentWorld()->transform()));
    });
}

TEST_F(ShippedWorldsTest, ALockSignHoldsItsLongestPricesInsideItsPill) {
    ASSERT_NE(StartIn(0), nullptr);
    Parcel* locked = nullptr;
    // Parcels with a land requirement are left out because their sign can show a land count such
    // as "4/5" instead of the price. With no break, the last match is used.
    for (const auto& p : controller->Parcels)
        if (p && p->IsLocked && p->LandUnlockPrice <= 0 && p->AmountToUnlockText) locked = p.Get();
    ASSERT_TRUE(locked);
    engine::Text* label = locked->AmountToUnlockText.Get();
    for (double price : {179.23e6, 888.88e9, 999.99e15, 120.0}) {
        locked->UnlockPrice = HugeNumber(price);
        locked->RefreshUI();
        // The new text has to be laid out before its scale and width are measured below.
        engine::Canvas::ForceUpdateCanvases();
        SCOPED_TRACE(label->text());
        if (price > 1000) {
            EXPECT_NE(label->text().find('.'), std::string::npos) << "two decimals";
        } else {
            EXPECT_EQ(label->transform()->LocalScale().x, 1.0f) << "a short price keeps its full size";
        }
        const engine::Rect room = label->rectTransform()->GetRect();
        // The text shrinks through its local scale, so the width drawn is the preferred width
        // times that scale: 120 at 0.5 takes 60. The 0.01 absorbs float rounding.
        EXPECT_LE(label->PreferredWidth() * label->transform()->LocalScale().x, room.width + 0.01f);
    }
}

TEST_F(ShippedWorldsTest, TheFirstWorldStartsWithSomethingToHarvestAndAMerchant) {
    ASSERT_NE(StartIn(0), nullptr);
    World* world = controller->CurrentWorld();
    Parcel* start = controller->GetParcelAtPosition(world->PlayerStartPos.x, world->PlayerStartPos.z);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->Index(), ParcelPosition(0, -3));
    int unlockedFields = 0;
    bool merchant = false;
    for (const auto& p : controller->Parcels) {
        if (p->IsLocked) continue;
        unlockedFields += p->Field ? 1 : 0;
        // Only the first child's name is looked at, and the childCount test keeps GetChild(0) off
        // an empty root.
        if (p->AssetRooot && p->AssetRooot->childCount() > 0) merchant |= p->AssetRooot->GetChild(0)->Name().starts_with("Merchant");
    }
    EXPECT_GE(unlockedFields, 1);
    EXPECT_TRUE(merchant);
    EXPECT_EQ(controller->Fields.front()->Crop->cropName, "Corn");
}

}  // namespace
}  // namespace pf::test
