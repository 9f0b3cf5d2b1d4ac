// Skins: templates loaded on demand and held while some instance wears them, the farmer's
// skin from the save (only one the game ships), the catalogue's bonuses and video unlocks.
#include <gtest/gtest.h>

#include <string>

#include "actors/HumanSkin.h"
#include "actors/SkinManager.h"
#include "actors/SkinsLoader.h"
#include "actors/AnimatorCallingMethods.h"
#include "actors/WorkerController.h"
#include "core/GameController.h"
#include "engine/scene/GameObject.h"
#include "monetisation/RVCountManager.h"
#include "monetisation/VornAdsManager.h"
#include "tests/actors/ActorTest.h"
#include "world/WorldLayers.h"

namespace pf::test {
namespace {

class SkinsTest : public ActorTest {
protected:
    void StartWith(const std::string& savedSkin) {
        Seed().PlayerSkinID = savedSkin;
        TinyMap map;
        map.rows = {".", "S"};
        map.top = -2;
        StartTiny(map, "Tiny", [](FarmScene& s) { s.game->HumanSkinsNames = {"Rancher", "Gardener"}; });
    }
    SkinsLoader& Loader() { return *scene.skinsLoader; }
    int Count(const std::string& id) {
        auto it = Loader().Index().find(id);
        return it == Loader().Index().end() ? 0 : it->second.RefCount;
    }
};

TEST_F(SkinsTest, ATemplateIsHeldWhileSomeInstanceWearsIt) {
    StartWith("BasePlayer");
    EXPECT_EQ(Count("BasePlayer"), 1);  // the farmer's
    engine::Transform* stand = engine::GameObject::Create("Stand")->transform();
    HumanSkin* a = Loader().InstantiateSkin("Rancher", stand);
    HumanSkin* b = Loader().InstantiateSkin("Rancher", stand);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(Count("Rancher"), 2);
    EXPECT_EQ(a->ID, "Rancher");
    Loader().ReleaseSkin(a);
    Loader().ReleaseSkin(a);  // released twice: counted once
    EXPECT_EQ(Count("Rancher"), 1);
    Loader().ReleaseSkin(b);
    EXPECT_FALSE(Loader().Index().count("Rancher"));
    // The next use loads it again.
    ASSERT_TRUE(Loader().InstantiateSkin("Rancher", stand));
    EXPECT_EQ(Count("Rancher"), 1);

    // An instance of no loaded template only goes.
    HumanSkin* stray = engine::GameObject::Create("Stray")->AddComponent<HumanSkin>();
    stray->ID = "Nobody";
    Loader().ReleaseSkin(stray);
    EXPECT_TRUE(stray->gameObject()->IsDestroying());
    EXPECT_EQ(Count("Rancher"), 1);
}

TEST_F(SkinsTest, AWearerThatGoesLetsItsSkinGo) {
    StartWith("Rancher");
    ASSERT_EQ(Count("Rancher"), 1);
    // A world change destroys the farmer with its skin under it.
    engine::Object::Destroy(Farmer().gameObject());
    Step();
    EXPECT_FALSE(Loader().Index().count("Rancher"));
}

TEST_F(SkinsTest, OnlyTheFarmersBodyMakesTheFarmersSounds) {
    StartWith("BasePlayer");
    engine::GameObject* body = engine::GameObject::Create("Worker");
    engine::Transform* root = engine::GameObject::Create("SkinRoot")->transform();
    root->SetParent(body->transform(), false);
    auto* worker = body->AddComponent<WorkerController>();
    worker->SkinRoot = root;
    // The catalogue's skins are made for the farmer; a worker wears them too.
    for (const char* id : {"Rancher", "BaseWorker", "BasePlayer"}) {
        SCOPED_TRACE(id);
        worker->ChangeSkin(id);
        Farmer().ChangeSkin(id);
        ASSERT_TRUE(worker->SkinInstance && Farmer().SkinInstance);
        EXPECT_FALSE(worker->SkinInstance->AnimatorCallingMethods->isPlayer);
        EXPECT_TRUE(Farmer().SkinInstance->AnimatorCallingMethods->isPlayer);
    }
}

// The fishing game pulls the farmer's animator along its duel: "Duel" while the fish fights,
// "Catch" as it flies out, then the fish is put away ("Store") until the next cast.
TEST_F(SkinsTest, TheFarmersAnimatorFollowsTheFishingDuel) {
    StartWith("Rancher");
    engine::ScopedLogCapture log;
    engine::Animator* a = Farmer().Animator.Get();
    ASSERT_TRUE(a);
    auto in = [a](const char* state) { return a->GetCurrentAnimatorStateInfo(0).IsName(state); };
    Farmer().SetAnimState(HumanController::AnimState::Fishing, true);
    Step(2);
    ASSERT_TRUE(in("Fishing"));
    a->SetTrigger("Duel");
    Step(30);
    EXPECT_TRUE(in("Duel"));
    a->SetTrigger("Duel");  // set every frame of the duel
    a->SetTrigger("Catch");
    Step(30);
    EXPECT_TRUE(in("Catch"));
    a->Play("Store");
    Step(2);
    EXPECT_TRUE(in("Store"));
    RunFor(1.5);
    EXPECT_TRUE(in("Store")) << "the waiting farmer does not pump the rod";
    // The next cast holds the rod out again.
    Farmer().SetAnimState(HumanController::AnimState::Fishing, true);
    Step(2);
    EXPECT_TRUE(in("Fishing"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(SkinsTest, TheFarmerWearsTheSavedSkinOnlyWhenTheGameShipsIt) {
    struct Case {
        const char* saved;
        const char* worn;
        bool warned;
    } cases[] = {
        {"Rancher", "Rancher", false},
        {"../../save", "BasePlayer", true},
        {"Unknown", "BasePlayer", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        engine::ScopedLogCapture log;
        StartWith(c.saved);
        ASSERT_TRUE(Farmer().SkinInstance);
        EXPECT_EQ(Farmer().SkinInstance->ID, c.worn);
        EXPECT_EQ(Save()->PlayerSkinID, c.worn);
        EXPECT_EQ(log.Contains("no skin of the game", engine::LogLevel::Warning), c.warned);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        EndScene(true);
    }
}

TEST_F(SkinsTest, PuttingOnASkinWiresItToTheFarmer) {
    engine::ScopedLogCapture log;
    StartWith("BasePlayer");
    Farmer().ChangeSkin("Gardener");
    HumanSkin* skin = Farmer().SkinInstance.Get();
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->ID, "Gardener");
    EXPECT_EQ(Farmer().Animator.Get(), skin->Animator.Get());
    EXPECT_EQ(Farmer().Renderer.Get(), skin->SMRenderer.Get());
    EXPECT_EQ(Farmer().VisualRoot.Get(), Farmer().SkinRoot.Get());
    EXPECT_EQ(skin->gameObject()->Layer(), WorldLayers::Skin);
    EXPECT_FALSE(skin->WorkerBag->activeSelf());
    EXPECT_EQ(Count("BasePlayer"), 0);
    EXPECT_EQ(DesignEvents(log).back(), "SelectSkin:Player:Gardener");
    // The same skin again reports nothing new.
    const size_t events = DesignEvents(log).size();
    Farmer().ChangeSkin("Gardener");
    EXPECT_EQ(DesignEvents(log).size(), events);
    // No skin named wears the worker's.
    Farmer().ChangeSkin("");
    EXPECT_EQ(Farmer().SkinInstance->ID, "BaseWorker");
}

TEST_F(SkinsTest, TheCatalogueGivesTheWornSkinsBonusesAndKnowsItsVideoUnlocks) {
    StartWith("BasePlayer");
    SkinManager& skins = *scene.skins;
    SkinItem coins;
    coins.skinId = 7;
    coins.prefabName = "Rancher";
    coins.isCoinAdd = true;
    coins.coinAddValue = 0.2f;
    coins.neededRVNum = 2;
    SkinItem barns = coins;
    barns.skinId = 8;
    barns.prefabName = "Gardener";
    barns.isCoinAdd = false;
    barns.isCornAdd = true;
    barns.cornAddValue = 0.3f;
    barns.skinType = SkinType::COMMON;
    skins.skinItems = {coins, barns};
    struct Case {
        const char* skin;
        float coin, barn;
    } cases[] = {{"Rancher", 1.2f, 1}, {"Gardener", 1, 1.3f}, {"Miner", 1, 1}};
    for (const auto& c : cases) {
        Farmer().ChangeSkin(c.skin);
        EXPECT_FLOAT_EQ(skins.SkinCoinMultiplier(), c.coin) << c.skin;
        EXPECT_FLOAT_EQ(skins.SkinBarnMultiplier(), c.barn) << c.skin;
    }
    // Video unlocks count only for RV items.
    EXPECT_FALSE(skins.IsRVSkinUnlock("Rancher"));
    RVCountManager::AddRVCount(VornAdsManager::pass_zozi, 7);
    RVCountManager::AddRVCount(VornAdsManager::pass_zozi, 7);
    EXPECT_TRUE(skins.IsRVSkinUnlock("Rancher"));
    for (int i = 0; i < 5; ++i) RVCountManager::AddRVCount(VornAdsManager::pass_zozi, 8);
    EXPECT_FALSE(skins.IsRVSkinUnlock("Gardener"));
    EXPECT_TRUE(skins.IsUnlockAllRVSkin());
    skins.skinItems = {};
    EXPECT_TRUE(skins.IsUnlockAllRVSkin());
}

}  // namespace
}  // namespace pf::test
