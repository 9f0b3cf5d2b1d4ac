/*
 * Routes calls made by text name to registered class objects and hands their typed results back.
 * RegisterClass fills one process-wide table; CallStatic and GetStatic look the class up there,
 * while Call goes straight to an object handle and needs no registration. Classes and objects
 * report through a `handled` flag whether they know the name, and the bridge turns a false flag
 * into an error line in the log. A class has to be registered before the first call that names it.
 */
#include "engine/device/JavaBridge.h"

#include "engine/log/Log.h"

namespace engine {

namespace {
// Built on first use, so a class can be registered even during static initialisation. The
// transparent std::less<> lets a string_view be looked up without building a std::string.
std::map<std::string, std::shared_ptr<JavaClass>, std::less<>>& Classes() {
    static std::map<std::string, std::shared_ptr<JavaClass>, std::less<>> c;
    return c;
}

// Calls a method of a simple class or object by name; `handled` says whether it has one.
template <typename Methods>
JavaValue CallListed(const Methods& methods, std::string_view method, const JavaArgs& args, bool& handled) {
    auto it = methods.find(method);
    // The flag is needed because a method with nothing to return also answers an empty JavaValue.
    handled = it != methods.end();
    return handled ? it->second(args) : JavaValue{};
}
}  // namespace

// The forms keep types apart in the text: int32 13 gives 13, int64 13 gives 13L, and the int32
// list {1, 2} gives int[1,2].
std::string JavaValueText(const JavaValue& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(std::int64_t i) const { return std::to_string(i) + "L"; }
        std::string operator()(float f) const { return fmt::format("{}f", f); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const std::vector<std::int32_t>& a) const { return "int[" + fmt::format("{}", fmt::join(a, ",")) + "]"; }
        std::string operator()(const std::vector<std::int64_t>& a) const { return "long[" + fmt::format("{}", fmt::join(a, ",")) + "]"; }
        std::string operator()(const JavaMap& m) const {
            std::string s = "{";
            for (size_t i = 0; i < m.size(); ++i) s += (i ? "," : "") + m[i].first + "=" + m[i].second;
            return s + "}";
        }
        std::string operator()(const std::shared_ptr<JavaObject>& o) const { return o ? o->ClassName() + "@" : "null"; }
    };
    return std::visit(Visitor{}, v);
}

SimpleJavaClass& SimpleJavaClass::Static(std::string name, Method m) {
    // A second method of the same name replaces the first, so overloads have to be told apart by
    // their arguments inside one lambda.
    _methods[std::move(name)] = std::move(m);
    return *this;
}
SimpleJavaClass& SimpleJavaClass::Field(std::string name, JavaValue v) {
    _fields[std::move(name)] = std::move(v);
    return *this;
}
JavaValue SimpleJavaClass::CallStatic(std::string_view method, const JavaArgs& args, bool& handled) {
    return CallListed(_methods, method, args, handled);
}
JavaValue SimpleJavaClass::GetStatic(std::string_view field, bool& handled) {
    auto it = _fields.find(field);
    handled = it != _fields.end();
    return handled ? it->second : JavaValue{};
}

SimpleJavaObject& SimpleJavaObject::Method_(std::string name, Method m) {
    _methods[std::move(name)] = std::move(m);
    return *this;
}
JavaValue SimpleJavaObject::Call(std::string_view method, const JavaArgs& args, bool& handled) {
    return CallListed(_methods, method, args, handled);
}

void JavaBridge::RegisterClass(std::string name, std::shared_ptr<JavaClass> cls) { Classes()[std::move(name)] = std::move(cls); }
void JavaBridge::UnregisterClass(std::string_view name) {
    auto& c = Classes();
    if (auto it = c.find(name); it != c.end()) c.erase(it);
}
bool JavaBridge::HasClass(std::string_view name) { return Classes().count(name) > 0; }
void JavaBridge::Clear() { Classes().clear(); }

JavaValue JavaBridge::CallStatic(std::string_view className, std::string_view method, const JavaArgs& args) {
    auto& c = Classes();
    auto it = c.find(className);
    if (it == c.end()) {
        Log::Errorf("Java class not found: {}", className);
        return {};
    }
    bool handled = false;
    JavaValue v = it->second->CallStatic(method, args, handled);
    // Logging does not change the answer: v is returned just as the class gave it.
    if (!handled) Log::Errorf("Java method not found: {}.{}", className, method);
    return v;
}

JavaValue JavaBridge::GetStatic(std::string_view className, std::string_view field) {
    auto& c = Classes();
    auto it = c.find(className);
    if (it == c.end()) {
        Log::Errorf("Java class not found: {}", className);
        return {};
    }
    bool handled = false;
    JavaValue v = it->second->GetStatic(field, handled);
    if (!handled) Log::Errorf("Java field not found: {}.{}", className, field);
    return v;
}

JavaValue JavaBridge::Call(const std::shared_ptr<JavaObject>& obj, std::string_view method, const JavaArgs& args) {
    // Checked first because both the call and the error line below dereference the object.
    if (!obj) {
        Log::Errorf("Java call {} on a null object", method);
        return {};
    }
    bool handled = false;
    JavaValue v = obj->Call(method, args, handled);
    if (!handled) Log::Errorf("Java method not found: {}.{}", obj->ClassName(), method);
    return v;
}

}  // namespace engine
