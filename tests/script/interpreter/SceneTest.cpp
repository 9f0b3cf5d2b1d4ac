// Scripts and the scene: objects by name and path, their members and components, and
// destroyed objects reading as none.
#include "engine/reflect/ValueTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/script/interpreter/ScriptTestBase.h"

namespace pf::test {
namespace {

class SceneTest : public ScriptTestBase {
protected:
    void SetUp() override {
        ScriptTestBase::SetUp();
        farm = engine::GameObject::Create("Farm");
        barn = engine::GameObject::Create("Barn", farm->transform());
        counter = barn->AddComponent<::Test::TestComponent>();
    }
    engine::GameObject* farm = nullptr;
    engine::GameObject* barn = nullptr;
    ::Test::TestComponent* counter = nullptr;
};

TEST_F(SceneTest, ObjectsByPathAndByName) {
    const Case cases[] = {
        {"var r = Farm/Barn.Name;", "r", "System.String Barn"},
        {"var r = @/Farm/Barn.Name;", "r", "System.String Barn"},
        {"var r = @Farm.Name;", "r", "System.String Farm"},
        {"var r = @Farm/Barn.Name;", "r", "System.String Barn"},
        {"var r = Farm.transform.childCount;", "r", "System.Int32 1"},
        {"var r = Farm/Nothing;", "r", "Invalid Vanta path Farm/Nothing"},
        {"var r = @Nothing;", "r", "Invalid Vanta path @Nothing"},
        {"var r = GameObject.Find(\"Farm/Barn\").Tag;", "r", "System.String Untagged"},
    };
    CheckAll(cases);
}

TEST_F(SceneTest, ComponentsByTheirTypesName) {
    Run("var c = Farm/Barn.TestComponent; c.Count = 3; var after = c.Bump(4);");
    EXPECT_EQ(Show(Var("after")), "System.Int32 7");
    EXPECT_EQ(counter->Count, 7);
    // A name that is neither a member nor a component's type reads as none on a scene object.
    EXPECT_EQ(Failure("var r = Farm/Barn.Test.TestComponent;"), "Object reference not set to an instance of an object.");
    EXPECT_EQ(Show(Eval("Farm/Barn.NoSuchComponent")), "null");
    EXPECT_EQ(Show(Eval("Farm/Barn.GetComponent(\"TestComponent\").Count")), "System.Int32 7");
    EXPECT_EQ(Show(Eval("Farm/Barn.TestComponent.gameObject.Name")), "System.String Barn");
    // Script access is opt-in: a field that is scene data only is no member for scripts (and
    // on a scene object a name that is no member reads as none).
    EXPECT_EQ(Show(Eval("Farm/Barn.TestComponent.Hidden")), "null");
}

TEST_F(SceneTest, GameObjectMembers) {
    Run("Farm/Barn.transform.LocalPosition = new Vector3(1, 2, 3);");
    EXPECT_EQ(barn->transform()->LocalPosition().y, 2.0f);
    EXPECT_EQ(Failure("Farm/Barn.transform.LocalPosition.x = 5;"), "");  // a copy: no lasting effect
    EXPECT_EQ(barn->transform()->LocalPosition().x, 1.0f);
    Run("var held = Farm/Barn; held.SetActive(false);");
    EXPECT_FALSE(barn->activeSelf());
    // Lookups find active objects only.
    EXPECT_EQ(Failure("var r = Farm/Barn;"), "Invalid Vanta path Farm/Barn");
}

TEST_F(SceneTest, AHeldObjectReadsAsNoneOnceDestroyed) {
    Run("var held = Farm/Barn;");
    EXPECT_EQ(Show(Var("held")), "Engine.GameObject Barn (Engine.GameObject)");
    engine::Object::DestroyImmediate(barn);
    EXPECT_EQ(Show(Var("held")), "null");
    EXPECT_EQ(Show(Eval("held == null")), "System.Boolean True");
    EXPECT_EQ(Failure("held.Name = \"x\";"), "Object reference not set to an instance of an object.");
}

}  // namespace
}  // namespace pf::test
