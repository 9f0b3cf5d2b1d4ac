/*
 * Makes the fixture types reachable from scripts by describing them to the engine's reflection
 * registry, and defines the parts of TestObject that don't sit in the header. Scripts see only
 * what is registered here, under the names given as strings, so a new member in the header needs
 * an entry here as well. TestObjectBase is registered before TestObject, which names it as its
 * base. Static values live for the whole process and registering doesn't reset them.
 */
#include "tests/script/interpreter/TestTypes.h"

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/reflect/Collections.h"
#include "engine/reflect/Convert.h"
#include "engine/reflect/Reflect.h"
#include "script/interpreter/ScriptContext.h"

namespace Test {

// A script that changes this leaves the new value for whatever runs later in the same process.
int TestObject::staticField = 5;
std::string TestObject::_staticText = "static text";

TestObject::TestObject() {
    // The 1 is the number of dimensions; the span below holds one length per dimension, here 3.
    const engine::TypeInfo* intArray = engine::TypeRegistry::MakeArray(engine::TypeOf<int>(), 1);
    int three = 3;
    arrayField = engine::Collections::NewArray(intArray, std::span<const int>(&three, 1));
}

void TestObject::Write(const std::string& line) { engine::Log::Info("TestObject: " + line); }

void RegisterTestTypes() {
    using namespace engine;
    // The result is unused; the call makes sure the global context exists before the types are
    // added.
    VeskScript::ScriptContext::GlobalContext();
    Reflect<TestEnum>("Test.TestEnum").Constant("A", TestEnum::A).Constant("B", TestEnum::B);
    // ValueType gives scripts copy semantics: after t = s, setting t.a leaves s as it was.
    Reflect<TestStruct>("Test.TestStruct")
        .ValueType()
        .ScriptField("a", &TestStruct::a)
        .ScriptField("b", &TestStruct::b)
        .ScriptField("e", &TestStruct::e)
        .Info()
        .SetTextOf([](const Value& v) {
            auto* s = static_cast<const TestStruct*>(v.Ptr());
            // The enum is boxed first so that it prints by name: a default struct reads "(0, 0,
            // A)", not "(0, 0, 1)".
            return fmt::format("({}, {}, {})", s->a, s->b, Convert::ToText(ValueTraits<TestEnum>::Box(s->e)));
        });
    // Virtual is registered on the base alone. Calling through the member pointer still dispatches
    // on the object, so a TestObject answers "derived virtual".
    Reflect<TestObjectBase>("Test.TestObjectBase")
        .Method("Virtual", &TestObjectBase::Virtual)
        .Method("BaseMethod", &TestObjectBase::BaseMethod);
    // Overloads share one script name and are told apart by parameter type. A member pointer
    // carries no default arguments, so the 7 for b is repeated here and must match the header;
    // Defaulted(2) then gives 207.
    Reflect<TestObject>("Test.TestObject")
        .Base<TestObjectBase>()
        .Constructor<>()
        .Constructor([](int i) {
            auto o = std::make_shared<TestObject>();
            o->intField = i;
            return o;
        }, {"intField"})
        .ScriptField("intField", &TestObject::intField)
        .ScriptField("objectField", &TestObject::objectField)
        .ScriptField("arrayField", &TestObject::arrayField)
        .ScriptField("enumField", &TestObject::enumField)
        .ScriptField("structs", &TestObject::structs)
        .ScriptField("numbers", &TestObject::numbers)
        .ScriptField("doubler", &TestObject::doubler)
        .StaticField("staticField", &TestObject::staticField)
        .StaticProperty("StaticProperty", &TestObject::StaticProperty, &TestObject::SetStaticProperty)
        .ScriptProperty("Struct", &TestObject::Struct, &TestObject::SetStruct)
        .Method("Add", &TestObject::Add, {"a", "b"})
        .Method("StaticMethod", &TestObject::StaticMethod)
        .Method("Pick", Overload<std::string(int)>(&TestObject::Pick), {"i"})
        .Method("Pick", Overload<std::string(const std::string&)>(&TestObject::Pick), {"s"})
        .Method("Same", Overload<std::string(long long)>(&TestObject::Same), {"x"})
        .Method("Same", Overload<std::string(double)>(&TestObject::Same), {"x"})
        .Method("Defaulted", &TestObject::Defaulted, {"a", {"b", 7}})
        .Method("Write", &TestObject::Write, {"line"})
        .Method("Throw", &TestObject::Throw)
        .GenericMethod("TypeName", 1, [](std::span<const TypeInfo* const> args) {
            // Builds one method per set of type arguments. The name is copied into the closure, so
            // invoke doesn't depend on args staying alive.
            auto m = std::make_shared<MethodInfo>();
            m->name = "TypeName";
            m->owner = TypeRegistry::Of<TestObject>();
            m->returnType = TypeRegistry::StringType();
            m->genericArity = 1;
            std::string name = args[0]->FullName();
            m->invoke = [name](void*, const Value&, std::span<Value>) { return Value::String(name); };
            return m;
        });
    // Count carries the Scripts flag and Hidden doesn't, so scripts read Hidden as none.
    Reflect<TestComponent>("Test.TestComponent")
        .Base<Behaviour>()
        .Field("Count", &TestComponent::Count, SceneData | Scripts)
        .Field("Hidden", &TestComponent::Hidden)
        .Method("Bump", &TestComponent::Bump, {"by"});
}

}  // namespace Test
