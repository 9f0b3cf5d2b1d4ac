/*
 * Declares plain C++ types whose members each give a recognisable result, so a test can tell from
 * the value which member or overload a script reached. RegisterTestTypes must run before scripts
 * can name them; the script test base calls it in SetUp.
 */
#pragma once
// The fixture types of namespace Test: what scripts bind to in these tests.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/reflect/Value.h"
#include "engine/scene/Component.h"

namespace Test {

// Starts at 1, so a zero value matches neither constant.
enum class TestEnum { A = 1, B = 2 };

struct TestStruct {
    int a = 0;
    int b = 0;
    TestEnum e = TestEnum::A;
};

class TestObjectBase {
public:
    virtual ~TestObjectBase() = default;
    virtual std::string Virtual() const { return "base virtual"; }
    std::string BaseMethod() const { return "base method"; }
};

class TestObject : public TestObjectBase {
public:
    int intField = 0;
    // Holds none until something is stored.
    engine::Value objectField;
    engine::Value arrayField;  // an int[3]
    TestEnum enumField = TestEnum::A;
    std::vector<TestStruct> structs;
    std::vector<int> numbers;
    std::function<int(int)> doubler = [](int x) { return 2 * x; };
    static int staticField;

    TestObject();
    std::string Virtual() const override { return "derived virtual"; }
    int Add(int a, int b) { return a + b; }
    static std::string StaticMethod() { return "static method"; }
    std::string Pick(int) { return "int"; }
    std::string Pick(const std::string&) { return "string"; }
    // The two overloads differ only in numeric type; the returned text shows which one was chosen.
    std::string Same(long long) { return "first"; }
    std::string Same(double) { return "second"; }
    int Defaulted(int a, int b = 7) { return a * 100 + b; }
    void Write(const std::string& line);
    void Throw() { throw std::runtime_error("boom"); }
    // Returns a copy, so changing a field of the result has no effect until it is passed to
    // SetStruct.
    TestStruct Struct() const { return _struct; }
    void SetStruct(const TestStruct& s) { _struct = s; }
    static std::string StaticProperty() { return _staticText; }
    static void SetStaticProperty(std::string s) { _staticText = std::move(s); }

private:
    TestStruct _struct;
    static std::string _staticText;
};

// A scene component, for access through a scene object.
class TestComponent : public engine::Behaviour {
public:
    int Count = 0;
    int Hidden = 0;  // scene data only
    // Returns the new total: with Count at 3, Bump(4) stores and returns 7.
    int Bump(int by) { return Count += by; }
};

// Registers the fixture types (again harmlessly).
void RegisterTestTypes();

}  // namespace Test
