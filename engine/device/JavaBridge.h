#pragma once
// The phone's Java side as the game reaches it: classes registered by name, static and
// instance calls by method name with typed arguments and results, static fields, and object
// handles for further calls. On the desktop the classes are simulations of our own; an
// Android build would register JNI-backed classes under the same names.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class JavaObject;
using JavaMap = std::vector<std::pair<std::string, std::string>>;  // java.util.HashMap of texts, in put order

// A value crossing the bridge.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, std::string,
                               std::vector<std::int32_t>, std::vector<std::int64_t>, JavaMap,
                               std::shared_ptr<JavaObject>>;
using JavaArgs = std::vector<JavaValue>;

std::string JavaValueText(const JavaValue& v);

// A Java object: answers instance calls by method name. Answers none for a method it lacks.
class JavaObject {
public:
    virtual ~JavaObject() = default;
    virtual const std::string& ClassName() const = 0;
    // Sets `handled` false when there is no such method.
    virtual JavaValue Call(std::string_view method, const JavaArgs& args, bool& handled) = 0;
};

// A Java class: static calls and static fields.
class JavaClass {
public:
    virtual ~JavaClass() = default;
    virtual JavaValue CallStatic(std::string_view method, const JavaArgs& args, bool& handled) = 0;
    virtual JavaValue GetStatic(std::string_view field, bool& handled) = 0;
};

// A class made of lambdas, for simulations and tests.
class SimpleJavaClass : public JavaClass {
public:
    using Method = std::function<JavaValue(const JavaArgs&)>;
    SimpleJavaClass& Static(std::string name, Method m);
    SimpleJavaClass& Field(std::string name, JavaValue v);
    JavaValue CallStatic(std::string_view method, const JavaArgs& args, bool& handled) override;
    JavaValue GetStatic(std::string_view field, bool& handled) override;

private:
    std::map<std::string, Method, std::less<>> _methods;
    std::map<std::string, JavaValue, std::less<>> _fields;
};

class SimpleJavaObject : public JavaObject {
public:
    using Method = std::function<JavaValue(const JavaArgs&)>;
    explicit SimpleJavaObject(std::string className) : _class(std::move(className)) {}
    SimpleJavaObject& Method_(std::string name, Method m);
    const std::string& ClassName() const override { return _class; }
    JavaValue Call(std::string_view method, const JavaArgs& args, bool& handled) override;

private:
    std::string _class;
    std::map<std::string, Method, std::less<>> _methods;
};

class JavaBridge {
public:
    static void RegisterClass(std::string name, std::shared_ptr<JavaClass> cls);
    static void UnregisterClass(std::string_view name);
    static bool HasClass(std::string_view name);
    static void Clear();

    // A missing class or method is logged as an error and answers none.
    static JavaValue CallStatic(std::string_view className, std::string_view method, const JavaArgs& args = {});
    static JavaValue GetStatic(std::string_view className, std::string_view field);
    static JavaValue Call(const std::shared_ptr<JavaObject>& obj, std::string_view method, const JavaArgs& args = {});

    // Typed results: the default when the answer is none or of another type.
    template <typename T>
    static T As(const JavaValue& v, T fallback = T{}) {
        if (auto* p = std::get_if<T>(&v)) return *p;
        return fallback;
    }
};

}  // namespace engine
