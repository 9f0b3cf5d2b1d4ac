// The type registry: names and kinds, generics and arrays made at run time, members with their
// invokers, live views of the game's collections, struct copies and weak scene handles.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/reflect/Collections.h"
#include "engine/reflect/Convert.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/ReflectError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneTypes.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Registered with ValueType(), so reading a Point out of another object hands back a separate
// copy. The struct copy test depends on that.
struct Point {
    int x = 0;
    int y = 0;
};

// The values leave a gap on purpose: 2 lies between Calm (1) and Busy (4) and has no name, which
// the enumeration test uses. The std::uint8_t base is what EnumUnderlying reports as Byte.
enum class Mood : std::uint8_t { Calm = 1, Busy = 4 };

// Gathers the member shapes the registry has to handle: plain and struct fields, containers, an
// enum, two overloads under one name, a static and a virtual method.
class Shed {
public:
    virtual ~Shed() = default;
    int Capacity = 3;
    int Secret = 1;
    Point Corner;
    std::vector<int> Items;
    std::map<std::string, int> Stock;
    Mood State = Mood::Calm;
    int Scale(int v, int by) const { return v * by; }
    std::string Scale(const std::string& v) const { return v + v; }
    static int Twice(int v) { return 2 * v; }
    virtual std::string Kind() const { return "shed"; }
};

class Barn : public Shed {
public:
    std::string Kind() const override { return "barn"; }
};

// A Behaviour, so it can be added to a GameObject and be destroyed along with it.
class Marker : public Behaviour {
public:
    int Hits = 0;
};

// Runs before each test and once more inside the defaults test, so registering a type twice must
// leave the same members. The order of the two Scale entries matters too: tests take index 0 as
// the integer overload and index 1 as the string one.
void RegisterFixtures() {
    Reflect<Point>("Fixture.Point").ValueType().ScriptField("x", &Point::x).ScriptField("y", &Point::y);
    Reflect<Mood>("Fixture.Mood").Constant("Calm", Mood::Calm).Constant("Busy", Mood::Busy);
    // Secret is given no flags, so scripts cannot find it, while Capacity names Scripts
    // explicitly. The indexer uses at(), so a bad index throws instead of reading past the vector.
    Reflect<Shed>("Fixture.Shed")
        .Constructor<>()
        .Field("Capacity", &Shed::Capacity, SceneData | Scripts)
        .Field("Secret", &Shed::Secret)
        .ScriptField("Corner", &Shed::Corner)
        .ScriptField("Items", &Shed::Items)
        .ScriptField("Stock", &Shed::Stock)
        .ScriptField("State", &Shed::State)
        .Method("Scale", Overload<int(int, int) const>(&Shed::Scale), {"v", {"by", 10}})
        .Method("Scale", Overload<std::string(const std::string&) const>(&Shed::Scale), {"v"})
        .Method("Twice", &Shed::Twice, {"v"})
        .Method("Kind", &Shed::Kind)
        .Indexer([](Shed& s, int i) { return s.Items.at(static_cast<size_t>(i)); },
                 [](Shed& s, int i, int v) { s.Items.at(static_cast<size_t>(i)) = v; });
    // Barn registers no members of its own. Whatever is found on it by name comes from Shed
    // through Base.
    Reflect<Barn>("Fixture.Barn").Base<Shed>().Constructor<>();
    Reflect<Marker>("Fixture.Marker").Base<Behaviour>().Field("Hits", &Marker::Hits, SceneData | Scripts);
}

class RegistryTest : public pf::test::EngineTest {
protected:
    // Scene types are registered ahead of the fixtures, one of which, Marker, is declared on top
    // of Behaviour.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterSceneTypes();
        RegisterFixtures();
    }
};

TEST_F(RegistryTest, BuiltInTypesByFullNameAndKind) {
    struct Case {
        const char* name;
        TypeKind kind;
    };
    const Case cases[] = {
        {"System.Int32", TypeKind::Primitive}, {"System.Char", TypeKind::Primitive}, {"System.String", TypeKind::Class},
        {"System.Object", TypeKind::Class},    {"System.Decimal", TypeKind::Struct}, {"Engine.Vector3", TypeKind::Struct},
        {"Fixture.Mood", TypeKind::Enum},      {"Fixture.Point", TypeKind::Struct},  {"Fixture.Barn", TypeKind::Class},
    };
    for (const auto& c : cases) {
        const TypeInfo* t = TypeRegistry::FindFullName(c.name);
        // An assertion rather than an expectation, because the next line dereferences t. One
        // missing name therefore ends the whole test, not just this case.
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->Kind(), c.kind) << c.name;
    }
    EXPECT_EQ(TypeRegistry::FindFullName("Int32"), nullptr);  // scripts name types in full
    EXPECT_EQ(Value::Int32(5).Type()->FullName(), "System.Int32");
    EXPECT_EQ(Value::Single(1).Type()->FullName(), "System.Single");
    EXPECT_EQ(Value::Char(u'a').Type()->FullName(), "System.Char");
}

// Types are compared by pointer here: asking for the same array or generic again must return the
// same TypeInfo, however it was reached.
TEST_F(RegistryTest, ArraysAndGenericsAreMadeOnceByName) {
    const TypeInfo* i32 = TypeRegistry::Primitive(ValueKind::Int32);
    // The comma inside the brackets makes this one array of rank 2, unlike [][] below, which is an
    // array whose elements are arrays. Taking one level off Barn[][] leaves Barn[].
    const TypeInfo* matrix = TypeRegistry::FindFullName("System.Int32[,]");
    ASSERT_NE(matrix, nullptr);
    EXPECT_TRUE(matrix->IsArray());
    EXPECT_EQ(matrix->Rank(), 2);
    EXPECT_EQ(matrix->ElementType(), i32);
    EXPECT_EQ(matrix, TypeRegistry::MakeArray(i32, 2));
    EXPECT_EQ(TypeRegistry::FindFullName("Fixture.Barn[][]")->ElementType()->FullName(), "Fixture.Barn[]");

    const TypeInfo* list = TypeRegistry::MakeGeneric(TypeRegistry::ListDefinition(), std::span<const TypeInfo* const>(&i32, 1));
    EXPECT_EQ(list->FullName(), "System.Collections.Generic.List`1[System.Int32]");
    EXPECT_EQ(list->Name(), "List`1");
    EXPECT_EQ(list->GenericDefinition(), TypeRegistry::FindFullName("System.Collections.Generic.List`1"));
    // The type built at run time and the one derived from the C++ vector are the same object, so a
    // list made by a script matches a field declared in C++.
    EXPECT_EQ(list, TypeOf<std::vector<int>>());
    const TypeInfo* args[2] = {TypeRegistry::StringType(), i32};
    EXPECT_EQ(TypeRegistry::MakeGeneric(TypeRegistry::DictionaryDefinition(), args)->FullName(),
              "System.Collections.Generic.Dictionary`2[System.String,System.Int32]");
    // Two arguments for a definition that takes one yield null rather than an exception, so
    // callers have to check the result.
    EXPECT_EQ(TypeRegistry::MakeGeneric(TypeRegistry::ListDefinition(), args), nullptr);  // wrong arity
    EXPECT_TRUE(TypeRegistry::MakeNullable(i32)->IsNullable());
}

TEST_F(RegistryTest, AssignabilityFollowsBasesAndTheRootObject) {
    const TypeInfo* shed = TypeOf<Shed>();
    const TypeInfo* barn = TypeOf<Barn>();
    EXPECT_TRUE(shed->IsAssignableFrom(barn));
    EXPECT_FALSE(barn->IsAssignableFrom(shed));
    // A primitive still counts as assignable to the root object, although it is not a class.
    EXPECT_TRUE(TypeRegistry::ObjectType()->IsAssignableFrom(TypeRegistry::Primitive(ValueKind::Int64)));
    // Marker only names Behaviour as its base, so reaching Component means the check walks up more
    // than one level.
    EXPECT_TRUE(TypeOf<Component>()->IsAssignableFrom(TypeOf<Marker>()));
}

TEST_F(RegistryTest, MethodsFillDefaultsAndScriptsSeeOnlyFlaggedFields) {
    auto shed = std::make_shared<Shed>();
    Value self = ValueTraits<std::shared_ptr<Shed>>::Box(shed);
    auto scale = TypeOf<Shed>()->MethodsNamed("Scale");
    ASSERT_EQ(scale.size(), 2u);
    // One argument for a method with two parameters: the missing "by" is filled in, giving 4 * 10
    // = 40.
    Value one[1] = {Value::Int32(4)};
    EXPECT_EQ(Convert::ToText(scale[0]->Call(self, one)), "40");  // "by" defaults to 10
    EXPECT_EQ(scale[0]->DisplayText(), "System.Int32 Scale(System.Int32 v, System.Int32 by)");
    Value text[1] = {Value::String("ab")};
    EXPECT_EQ(Convert::ToText(scale[1]->Call(self, text)), "abab");
    // Registering again replaces rather than adds.
    RegisterFixtures();
    // The count stays at two because each overload is matched by more than its name. Replacing by
    // name alone would leave one.
    EXPECT_EQ(TypeOf<Shed>()->MethodsNamed("Scale").size(), 2u);
    EXPECT_NE(TypeOf<Shed>()->FindScriptMember("Capacity"), nullptr);
    EXPECT_EQ(TypeOf<Shed>()->FindScriptMember("Nothing"), nullptr);
    EXPECT_EQ(TypeOf<Shed>()->FindScriptMember("Secret"), nullptr);  // scene data only
    EXPECT_NE(TypeOf<Shed>()->FindField("Secret"), nullptr);
    // A virtual method answers for the object's own type.
    auto barn = std::make_shared<Barn>();
    // Boxed through a pointer to the base, yet the value reports the type of the object it points
    // to.
    Value b = ValueTraits<std::shared_ptr<Shed>>::Box(barn);
    EXPECT_EQ(b.Type(), TypeOf<Barn>());
    // Kind was registered on Shed alone. Looking it up on Barn finds the inherited entry, and its
    // invoker still dispatches virtually to the override.
    EXPECT_EQ(Convert::ToText(TypeOf<Barn>()->MethodsNamed("Kind")[0]->Call(b, {})), "barn");
}

TEST_F(RegistryTest, HostFailuresComeBackAsErrors) {
    Value shed = TypeOf<Shed>()->New();
    // Items is empty, so index 9 makes at() throw std::out_of_range out of the getter. The same
    // array then serves as a valid argument for Scale, which leaves the empty instance as the only
    // reason for the second failure.
    Value index[1] = {Value::Int32(9)};
    const IndexerInfo* ix = TypeOf<Shed>()->Indexers()[0];
    EXPECT_THROW(ix->get(shed.Ptr(), shed, index), std::exception);
    auto scale = TypeOf<Shed>()->MethodsNamed("Scale");
    EXPECT_THROW(scale[0]->Call(Value(), index), ReflectError);  // no instance
}

TEST_F(RegistryTest, GameCollectionsAreLiveViews) {
    auto shed = std::make_shared<Shed>();
    Value self = ValueTraits<std::shared_ptr<Shed>>::Box(shed);
    const FieldInfo* items = TypeOf<Shed>()->FindScriptMember("Items");
    Value list = items->get(shed.get(), self);
    IList* l = Collections::AsList(list);
    ASSERT_NE(l, nullptr);
    l->Add(Value::Int32(7));
    // Inserting at 0 puts 3 ahead of the 7 already added, and both writes land in the shed's own
    // vector.
    l->Insert(0, Value::Int32(3));
    EXPECT_EQ(shed->Items, (std::vector<int>{3, 7}));
    // push_back may move the vector's storage, so the view has to go through the vector itself and
    // not keep pointers to its elements. The count read next includes this item.
    shed->Items.push_back(9);
    EXPECT_EQ(l->Count(), 3);

    Value stock = TypeOf<Shed>()->FindScriptMember("Stock")->get(shed.get(), self);
    // Setting a key that is not there yet adds it to the map.
    Collections::AsDictionary(stock)->Set(Value::String("hay"), Value::Int32(12));
    EXPECT_EQ(shed->Stock.at("hay"), 12);
    std::vector<std::string> seen;
    // A dictionary is walked as key and value pairs, and returning true lets the walk continue.
    Collections::ForEachItem(stock, [&](const Value& pair) {
        seen.push_back(Convert::ToText(pair));
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"[hay, 12]"}));
}

TEST_F(RegistryTest, StructsAreCopiedWhereTheyAreRead) {
    auto shed = std::make_shared<Shed>();
    Value self = ValueTraits<std::shared_ptr<Shed>>::Box(shed);
    const FieldInfo* corner = TypeOf<Shed>()->FindScriptMember("Corner");
    // Each read makes its own copy. Writing x = 5 into a therefore changes neither the shed's
    // Corner nor b, which both keep 0.
    Value a = corner->get(shed.get(), self);
    Value b = corner->get(shed.get(), self);
    EXPECT_NE(a.Ptr(), b.Ptr());
    static_cast<Point*>(a.Ptr())->x = 5;
    EXPECT_EQ(shed->Corner.x, 0);
    EXPECT_TRUE(Value::Equals(Value::Int32(0), TypeOf<Point>()->FindScriptMember("x")->get(b.Ptr(), b)));
    // Changes to a copy reach the owner only when the whole struct is set back.
    corner->set(shed.get(), a);
    EXPECT_EQ(shed->Corner.x, 5);
    Value copy = a.Copy();
    EXPECT_NE(copy.Ptr(), a.Ptr());
    // The two boxes have different addresses, so equality for structs compares contents.
    EXPECT_TRUE(Value::Equals(copy, a));
}

TEST_F(RegistryTest, EnumerationsKeepTheirTypeAndNames) {
    Value busy = ValueTraits<Mood>::Box(Mood::Busy);
    EXPECT_EQ(busy.Type()->FullName(), "Fixture.Mood");
    EXPECT_EQ(Convert::ToText(busy), "Busy");
    // 2 matches no constant, and the conversion accepts it anyway, so its text falls back to the
    // number.
    EXPECT_EQ(Convert::ToText(Convert::ToEnum(TypeOf<Mood>(), Value::Int64(2))), "2");
    EXPECT_EQ(busy.Type()->EnumUnderlying(), ValueKind::Byte);
    // Constants are looked up like script members and behave as static ones: they are read with no
    // object and an empty value.
    EXPECT_EQ(Convert::ToText(TypeOf<Mood>()->FindScriptMember("Calm")->get(nullptr, Value())), "Calm");
}

TEST_F(RegistryTest, SceneObjectsAreHeldWeakly) {
    GameObject* go = GameObject::Create("Crate");
    auto* marker = go->AddComponent<Marker>();
    Value v = ValueTraits<Component*>::Box(marker);
    EXPECT_EQ(v.Type(), TypeOf<Marker>());  // its own type, though boxed as a component
    EXPECT_TRUE(v.IsWeak());
    Value object = ValueTraits<GameObject*>::Box(go);
    // Destroying the object also destroys its component, and both boxes read as none at once. A
    // value whose target is gone has no type either, so check Type() for null before using it.
    Object::DestroyImmediate(go);
    EXPECT_TRUE(v.IsNone());
    EXPECT_TRUE(object.IsNone());
    EXPECT_EQ(v.Type(), nullptr);
}

TEST_F(RegistryTest, CollectionsEnumerateInOrder) {
    const TypeInfo* i32 = TypeRegistry::Primitive(ValueKind::Int32);
    int dims[2] = {2, 2};
    Value grid = Collections::NewArray(TypeRegistry::MakeArray(i32, 2), dims);
    ScriptArray* a = Collections::AsArray(grid);
    // Row 1, column 0. The last index moves fastest in the walk, so this is the third of four
    // items and the text is 0050; going down the columns first would give 0500. Elements not set
    // read as 0.
    int at[2] = {1, 0};
    a->Set(at, Value::Int32(5));
    std::string seen;
    Collections::ForEachItem(grid, [&](const Value& v) {
        seen += Convert::ToText(v);
        return true;
    });
    EXPECT_EQ(seen, "0050");
    seen.clear();
    // Three bytes of UTF-8 but two UTF-16 units, so the walk yields two Chars rather than three.
    Collections::ForEachItem(Value::String("h\xC3\xA9"), [&](const Value& v) {
        seen += v.Type()->Name() + ";";
        return true;
    });
    EXPECT_EQ(seen, "Char;Char;");
    EXPECT_THROW(Collections::ForEachItem(Value::Int32(3), [](const Value&) { return true; }), ReflectError);
    // Each dimension has length 2, so its valid indices are 0 and 1.
    int outside[2] = {2, 0};
    EXPECT_THROW(a->Get(outside), ReflectError);
}

TEST_F(RegistryTest, AllocationsCountAgainstABudget) {
    AllocationBudget::Begin(1000);
    int big = 1000;
    // A request that goes over the budget throws instead of returning an array.
    EXPECT_THROW(Collections::NewArray(TypeRegistry::MakeArray(TypeRegistry::Primitive(ValueKind::Int32), 1),
                                       std::span<const int>(&big, 1)),
                 ReflectError);
    // The identical request succeeds once the budget has ended, which shows that the limit and not
    // the size itself caused the failure.
    AllocationBudget::End();
    EXPECT_NO_THROW(Collections::NewArray(TypeRegistry::MakeArray(TypeRegistry::Primitive(ValueKind::Int32), 1),
                                          std::span<const int>(&big, 1)));
}

}  // namespace
