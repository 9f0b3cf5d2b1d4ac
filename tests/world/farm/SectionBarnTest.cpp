// Each section's barn: the one among its objects, inactive ones too, however deep, found
// whether the world file placed it or it came later, and none for a section without one.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "tests/world/farm/WorldFixture.h"
#include "world/Barn.h"
#include "world/Parcel.h"
#include "world/World.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"

namespace pf::test {
namespace {

class SectionBarnTest : public WorldTest {
protected:
    // Three sections: barns on the parcels of the first and third, none in the middle one.
    void LoadThree() {
        TinyMap m;
        m.rows = {"SSSSSS", "S.S.SC"};
        m.top = -2;
        m.sections = {{"A_1", 0}, {"B_2", 2}, {"C_3", 4}};
        m.barns[{1, -3}] = TinyBarn{};
        m.barns[{4, -3}] = TinyBarn{};
        LoadTiny(m);
    }
    // What a full search of the section's objects finds first.
    static Barn* Searched(WorldSection* s) { return s->gameObject()->GetComponentInChildren<Barn>(true); }
    // A barn on an inactive object three levels under the section.
    static Barn* BuryBarn(WorldSection* s) {
        engine::GameObject* a = engine::GameObject::Create("Deep", s->transform());
        engine::GameObject* b = engine::GameObject::Create("Deeper", a->transform());
        engine::GameObject* c = engine::GameObject::Create("Deepest", b->transform());
        a->SetActive(false);
        return c->AddComponent<Barn>();
    }
};

TEST_F(SectionBarnTest, EachSectionFindsTheBarnAFullSearchFinds) {
    LoadThree();
    struct Case {
        const char* section;
        GridXY barnParcel;
        bool hasBarn;
    };
    for (const Case& c : {Case{"A_1", {1, -3}, true}, Case{"B_2", {}, false}, Case{"C_3", {4, -3}, true}}) {
        WorldSection* s = Section(c.section);
        ASSERT_TRUE(s) << c.section;
        EXPECT_EQ(s->SectionBarn(), Searched(s)) << c.section;
        if (c.hasBarn) EXPECT_EQ(s->SectionBarn(), ParcelAt(c.barnParcel.first, c.barnParcel.second)->Barn.Get()) << c.section;
        else EXPECT_EQ(s->SectionBarn(), nullptr) << c.section;
    }
}

// The world file may place a barn anywhere in a section, off a parcel and asleep.
TEST_F(SectionBarnTest, ABarnTheWorldFilePutsDeepInASectionIsFound) {
    TinyMap m;
    m.rows = {"SSSS", "S.S."};
    m.top = -2;
    m.sections = {{"A_1", 0}, {"B_2", 2}};
    m.barns[{1, -3}] = TinyBarn{};
    engine::Json world = TinyWorld(m, "Deep");
    engine::Json* middle = nullptr;
    for (auto& child : world["children"])
        if (child.value("name", "") == "B_2") middle = &child;
    ASSERT_TRUE(middle);
    (*middle)["children"].push_back(engine::Json::parse(R"({"name": "Deep", "active": false, "children": [
        {"name": "Deeper", "children": [{"name": "Deepest", "components": [{"type": "Barn"}]}]}]})"));
    PutWorld("Deep", world);
    Start({"Deep"});
    controller = worlds;
    WorldSection* s = Section("B_2");
    ASSERT_TRUE(s);
    Barn* barn = s->SectionBarn();
    ASSERT_TRUE(barn);
    EXPECT_EQ(barn->gameObject()->Name(), "Deepest");
    EXPECT_EQ(barn, Searched(s));
    EXPECT_EQ(Section("A_1")->SectionBarn(), ParcelAt(1, -3)->Barn.Get());
}

TEST_F(SectionBarnTest, ASectionWhoseBarnWentAwayFindsTheNextOne) {
    LoadThree();
    WorldSection* first = Section("A_1");
    Barn* placed = first->SectionBarn();
    ASSERT_TRUE(placed);
    Barn* buried = BuryBarn(first);
    EXPECT_EQ(first->SectionBarn(), placed);
    engine::Object::DestroyImmediate(placed->gameObject());
    EXPECT_EQ(first->SectionBarn(), buried);
}

// A section built by hand, looked for before anything is put in it and after.
TEST_F(SectionBarnTest, APlacedBarnIsKeptAndAnEmptySectionLooksAgain) {
    LoadThree();
    auto* empty = engine::GameObject::Create("Empty_9")->AddComponent<WorldSection>();
    empty->FindPlacedBarn();
    Barn* later = BuryBarn(empty);
    EXPECT_EQ(empty->SectionBarn(), later);

    auto* placed = engine::GameObject::Create("Placed_9")->AddComponent<WorldSection>();
    Barn* first = BuryBarn(placed);
    placed->FindPlacedBarn();
    engine::GameObject::Create("Crops", placed->transform());
    EXPECT_EQ(placed->SectionBarn(), first);
}

}  // namespace
}  // namespace pf::test
