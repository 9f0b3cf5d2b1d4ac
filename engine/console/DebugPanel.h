#pragma once
// The debug panel: option pages bound to an object through the type registry. A page lists
// the object's fields and properties that carry MemberFlags::DebugPanel (in declaration
// order), each shown by its type: a switch for a bool, a number field for an integer or a
// float, a slider for a float given a range, a choice for an enumeration, a text field for
// a text. Buttons run an action or one of the object's methods. Every option has a category
// and a label; writing one goes through the member's setter, which may act.
//
// Built only with developer tools (PF_DEV_TOOLS). The console overlay draws the pages.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Value.h"
#include "engine/scene/Object.h"

namespace engine {

enum class DebugOptionKind { Bool, Int, Float, Slider, Enum, Text, Button, ReadOnly };

struct DebugOption {
    std::string Name;
    std::string Category;
    std::string Label;
    DebugOptionKind Kind = DebugOptionKind::ReadOnly;
    float Min = 0.0f, Max = 1.0f;             // sliders
    std::vector<std::string> EnumNames;       // choices, in the enumeration's order
    std::vector<std::int64_t> EnumValues;

private:
    friend class DebugPage;
    const FieldInfo* field = nullptr;
    const TypeInfo* declaring = nullptr;
    std::function<void()> action;
};

class DebugPage {
public:
    DebugPage(std::string title, Value object, const TypeInfo* type, void* instance);

    const std::string& Title() const { return _title; }
    const std::vector<DebugOption>& Options() const { return _options; }
    const DebugOption* Find(std::string_view name) const;
    // False once a scene object behind the page is destroyed: the page then shows nothing.
    bool IsAlive() const;

    // Describes a member (listed already, or added now if the type has it).
    DebugPage& Option(std::string member, std::string category, std::string label);
    // A float or integer member shown as a slider over [min, max].
    DebugPage& Slider(std::string member, float min, float max, std::string category, std::string label);
    // A button running `action`; its text is both category and label unless a label is given.
    DebugPage& Button(std::string name, std::function<void()> action, std::string category = {}, std::string label = {});
    // A button calling the object's method of that name that takes no arguments.
    DebugPage& MethodButton(std::string method, std::string category = {}, std::string label = {});

    // What the panel reads and writes.
    Value Get(std::string_view name) const;
    std::string GetText(std::string_view name) const;
    // Converts to the member's type (numbers, texts, enumeration names); false, with a
    // warning, when the option is unknown, read-only or the value does not convert.
    bool Set(std::string_view name, const Value& value);
    bool SetFromText(std::string_view name, std::string_view text);
    bool Press(std::string_view name);

private:
    DebugOption* FindMutable(std::string_view name);
    DebugOption* AddMember(const std::string& member);
    void* InstanceFor(const DebugOption& o) const;

    std::string _title;
    Value _object;
    const TypeInfo* _type;
    void* _instance;
    std::vector<DebugOption> _options;
};

class DebugPanel {
public:
    // A page for `object` (a registered type) listing its debug-panel members.
    template <typename T>
    static DebugPage& AddPage(std::string title, T& object) {
        const TypeInfo* type = TypeRegistry::Of<T>();
        Value v;
        if constexpr (std::is_base_of_v<Object, T>) v = Value::SceneObject(type, &object, object.Handle());
        else v = Value::Object(type, &object, std::shared_ptr<void>());
        return AddPage(std::move(title), v, type, &object);
    }
    // A page for a value of the registry (an object, or a type for its static members).
    static DebugPage& AddPage(std::string title, const Value& object, const TypeInfo* type, void* instance);
    // Adding a page with a title in use replaces that page.
    static void RemovePage(std::string_view title);
    static DebugPage* FindPage(std::string_view title);
    static std::vector<DebugPage*> Pages();
    static void Clear();

    // The panel's window (inside an ImGui frame).
    static void Draw();
};

}  // namespace engine
