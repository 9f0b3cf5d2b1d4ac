/*
 * Keeps the debug pages in one registry and turns reflected members of an object into options that
 * can be read, written and drawn. A page takes the flagged members as options when it is built,
 * and the builder calls add or describe more. Options are addressed by name, and drawing uses the
 * same Get, Set and Press as other callers. Standard exceptions thrown by a getter, a setter or a
 * button's action are caught and logged in those three.
 */
#include "engine/console/DebugPanel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <charconv>

#include "engine/log/Log.h"
#include "engine/reflect/Convert.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/ReflectError.h"

namespace engine {

namespace {

std::vector<std::unique_ptr<DebugPage>>& Registry() {
    static std::vector<std::unique_ptr<DebugPage>> pages;
    return pages;
}

// Picks the widget from the member's value type and, for an enumeration, fills the option's names
// and values as two parallel lists. A member without a getter, or of a type that is no
// enumeration, primitive or string, stays read-only.
DebugOptionKind KindOf(const FieldInfo& f, DebugOption& o) {
    if (!f.get) return DebugOptionKind::ReadOnly;
    const TypeInfo* t = f.valueType.Get();
    DebugOptionKind k = DebugOptionKind::ReadOnly;
    if (t && t->IsEnum()) {
        for (auto& [name, v] : t->EnumConstants()) {
            o.EnumNames.push_back(name);
            o.EnumValues.push_back(v);
        }
        k = o.EnumNames.empty() ? DebugOptionKind::Int : DebugOptionKind::Enum;
    } else if (t && t->IsPrimitive()) {
        switch (t->PrimitiveKind()) {
            case ValueKind::Bool: k = DebugOptionKind::Bool; break;
            case ValueKind::Single:
            case ValueKind::Double: k = DebugOptionKind::Float; break;
            case ValueKind::Char: k = DebugOptionKind::Text; break;
            default: k = DebugOptionKind::Int; break;
        }
    } else if (t && t == TypeRegistry::StringType()) {
        k = DebugOptionKind::Text;
    }
    // Checked last, so a member without a setter is shown but not edited, whatever its type;
    // Slider leaves such a member read-only too.
    if (!f.set && k != DebugOptionKind::ReadOnly) k = DebugOptionKind::ReadOnly;
    return k;
}

}  // namespace

DebugPage::DebugPage(std::string title, Value object, const TypeInfo* type, void* instance)
    : _title(std::move(title)), _object(std::move(object)), _type(type), _instance(instance) {
    if (!_type) return;
    // Walks from the most derived type up to its bases. A name listed already is skipped, so a
    // base member of the same name adds no second option.
    for (const TypeInfo* t = _type; t; t = t->Base())
        for (const FieldInfo& f : t->OwnFields())
            if ((f.flags & DebugPanel) && !Find(f.name)) AddMember(f.name);
}

bool DebugPage::IsAlive() const { return !_object.IsWeak() || !_object.IsNone(); }

const DebugOption* DebugPage::Find(std::string_view name) const {
    for (const auto& o : _options)
        if (o.Name == name) return &o;
    return nullptr;
}

DebugOption* DebugPage::FindMutable(std::string_view name) { return const_cast<DebugOption*>(Find(name)); }

// Returns the option already listed or makes one from the first member of that name, searching
// derived types before bases. The pointer aims into _options, so it holds only until an option is
// next added or removed.
DebugOption* DebugPage::AddMember(const std::string& member) {
    if (DebugOption* o = FindMutable(member)) return o;
    for (const TypeInfo* t = _type; t; t = t->Base())
        for (const FieldInfo& f : t->OwnFields()) {
            if (f.name != member) continue;
            DebugOption o;
            o.Name = member;
            o.Label = member;
            o.field = &f;
            o.declaring = t;
            o.Kind = KindOf(f, o);
            _options.push_back(std::move(o));
            return &_options.back();
        }
    Log::Warningf("Debug page '{}': {} has no member '{}'", _title, _type ? _type->FullName() : "?", member);
    return nullptr;
}

DebugPage& DebugPage::Option(std::string member, std::string category, std::string label) {
    if (DebugOption* o = AddMember(member)) {
        o->Category = std::move(category);
        if (!label.empty()) o->Label = std::move(label);
    }
    return *this;
}

DebugPage& DebugPage::Slider(std::string member, float min, float max, std::string category, std::string label) {
    if (DebugOption* o = AddMember(member)) {
        o->Category = std::move(category);
        if (!label.empty()) o->Label = std::move(label);
        o->Min = min;
        o->Max = max;
        if (o->Kind == DebugOptionKind::Float || o->Kind == DebugOptionKind::Int) o->Kind = DebugOptionKind::Slider;
    }
    return *this;
}

DebugPage& DebugPage::Button(std::string name, std::function<void()> action, std::string category, std::string label) {
    DebugOption o;
    o.Name = name;
    // An omitted category falls back to the name and an omitted label to the category:
    // Button("Reset", f) gets "Reset" for both, while giving only the category "World" makes the
    // label "World" too.
    o.Category = category.empty() ? name : std::move(category);
    o.Label = label.empty() ? o.Category : std::move(label);
    o.Kind = DebugOptionKind::Button;
    o.action = std::move(action);
    std::erase_if(_options, [&](const DebugOption& x) { return x.Name == name; });
    _options.push_back(std::move(o));
    return *this;
}

DebugPage& DebugPage::MethodButton(std::string method, std::string category, std::string label) {
    const MethodInfo* found = nullptr;
    if (_type)
        for (const MethodInfo* m : _type->MethodsNamed(method)) {
            // Parameters with defaults need no argument, so the first overload callable with an
            // empty list wins; one that is not static also needs an instance.
            bool noArgs = std::all_of(m->params.begin(), m->params.end(), [](const ParamInfo& p) { return p.hasDefault; });
            if (noArgs && (m->isStatic || _instance)) {
                found = m;
                break;
            }
        }
    if (!found) {
        Log::Warningf("Debug page '{}': no method '{}' without arguments", _title, method);
        return *this;
    }
    std::string name = method;
    // The action captures this page by address. That holds for pages in the registry, which keeps
    // them behind unique_ptr, so they stay in place when its vector grows.
    return Button(
        std::move(name),
        [this, found] {
            if (!IsAlive()) return;
            std::vector<Value> none;
            found->Call(_object, none);
        },
        std::move(category), std::move(label));
}

// Null for static members and when there is no instance. Otherwise the cast to the declaring type
// matters, because a base part may sit at another address inside the object.
void* DebugPage::InstanceFor(const DebugOption& o) const {
    if (!o.field || o.field->isStatic || !_instance) return nullptr;
    return _type->CastTo(o.declaring, _instance);
}

// An empty Value stands for every failure: an unknown name, a button, no getter, a dead object, a
// missing instance or a getter that throws.
Value DebugPage::Get(std::string_view name) const {
    const DebugOption* o = Find(name);
    if (!o || !o->field || !o->field->get || !IsAlive()) return Value();
    if (!o->field->isStatic && !_instance) return Value();
    try {
        return o->field->get(InstanceFor(*o), _object);
    } catch (const std::exception& ex) {
        Log::Warningf("Debug option '{}' cannot be read: {}", o->Name, ex.what());
        return Value();
    }
}

std::string DebugPage::GetText(std::string_view name) const {
    Value v = Get(name);
    try {
        return Convert::ToText(v);
    } catch (const std::exception&) {
        return {};
    }
}

// Converts to the member's type before the setter runs, so a value that does not convert leaves
// the member untouched. A setter that throws also gives false, though it may have acted already.
bool DebugPage::Set(std::string_view name, const Value& value) {
    DebugOption* o = FindMutable(name);
    if (!o || !o->field || !o->field->set || o->Kind == DebugOptionKind::ReadOnly || !IsAlive() ||
        (!o->field->isStatic && !_instance)) {
        Log::Warningf("Debug option '{}' cannot be set", name);
        return false;
    }
    const TypeInfo* t = o->field->valueType.Get();
    try {
        Value v;
        if (o->Kind == DebugOptionKind::Enum) {
            if (value.Kind() == ValueKind::String) {
                // The name must match exactly, and its index picks the value from the parallel
                // list: with names {Low, High} and values {0, 5}, "High" is at index 1 and gives
                // 5.
                auto it = std::find(o->EnumNames.begin(), o->EnumNames.end(), value.AsString());
                if (it == o->EnumNames.end()) throw ReflectError(ReflectError::Kind::Argument, "no such constant");
                v = Value::Enum(t, o->EnumValues[it - o->EnumNames.begin()]);
            } else {
                v = Convert::ToEnum(t, value);
            }
        } else if (o->Kind == DebugOptionKind::Text) {
            v = t == TypeRegistry::StringType() ? Value::String(Convert::ToText(value)) : Convert::ChangeType(value, t);
        } else {
            v = Convert::ChangeType(value, t);
        }
        o->field->set(InstanceFor(*o), v);
        return true;
    } catch (const std::exception& ex) {
        Log::Warningf("Debug option '{}' cannot take that value: {}", o->Name, ex.what());
        return false;
    }
}

bool DebugPage::SetFromText(std::string_view name, std::string_view text) {
    const DebugOption* o = Find(name);
    if (o && o->Kind == DebugOptionKind::Bool) {
        std::string t(text);
        if (t == "1" || t == "0") return Set(name, Value::Bool(t == "1"));
    }
    return Set(name, Value::String(std::string(text)));
}

// True means the action was started, even when it threw; false means there is no such button, it
// has no action, or the page's object is gone.
bool DebugPage::Press(std::string_view name) {
    DebugOption* o = FindMutable(name);
    if (!o || o->Kind != DebugOptionKind::Button || !o->action || !IsAlive()) return false;
    try {
        o->action();
    } catch (const std::exception& ex) {
        Log::Errorf("Debug button '{}' failed: {}", o->Name, ex.what());
    }
    return true;
}

// The old page of that title is destroyed first, so pointers to it end here, and the new page goes
// last. Without a type the page lists no members but can still get buttons.
DebugPage& DebugPanel::AddPage(std::string title, const Value& object, const TypeInfo* type, void* instance) {
    RemovePage(title);
    if (!type) Log::Warningf("Debug page '{}' is for a type the registry does not know", title);
    Registry().push_back(std::make_unique<DebugPage>(std::move(title), object, type, instance));
    return *Registry().back();
}

void DebugPanel::RemovePage(std::string_view title) {
    std::erase_if(Registry(), [&](const std::unique_ptr<DebugPage>& p) { return p->Title() == title; });
}

DebugPage* DebugPanel::FindPage(std::string_view title) {
    for (auto& p : Registry())
        if (p->Title() == title) return p.get();
    return nullptr;
}

std::vector<DebugPage*> DebugPanel::Pages() {
    std::vector<DebugPage*> out;
    for (auto& p : Registry()) out.push_back(p.get());
    return out;
}

void DebugPanel::Clear() { Registry().clear(); }

namespace {

// Reads the value anew on each call and writes only when the widget reports a change. The option's
// name is pushed as an ID so that equal labels on one page stay separate widgets.
void DrawOption(DebugPage& page, const DebugOption& o) {
    ImGui::PushID(o.Name.c_str());
    const char* label = o.Label.c_str();
    switch (o.Kind) {
        case DebugOptionKind::Bool: {
            bool v = page.Get(o.Name).AsBool();
            if (ImGui::Checkbox(label, &v)) page.Set(o.Name, Value::Bool(v));
            break;
        }
        case DebugOptionKind::Int: {
            int v = static_cast<int>(Convert::ToInt64(page.Get(o.Name)));
            // Waits for Enter, so the setter does not run on half-typed numbers.
            if (ImGui::InputInt(label, &v, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue)) page.Set(o.Name, Value::Int64(v));
            break;
        }
        case DebugOptionKind::Float: {
            float v = static_cast<float>(Convert::ToDouble(page.Get(o.Name)));
            if (ImGui::InputFloat(label, &v, 0, 0, "%.3f", ImGuiInputTextFlags_EnterReturnsTrue))
                page.Set(o.Name, Value::Single(v));
            break;
        }
        case DebugOptionKind::Slider: {
            float v = static_cast<float>(Convert::ToDouble(page.Get(o.Name)));
            // Dragging writes at each change, so the setter may run many times; for an integer
            // member, Set converts the float.
            if (ImGui::SliderFloat(label, &v, o.Min, o.Max)) page.Set(o.Name, Value::Single(v));
            break;
        }
        case DebugOptionKind::Enum: {
            std::int64_t now = page.Get(o.Name).RawInt();
            auto it = std::find(o.EnumValues.begin(), o.EnumValues.end(), now);
            // A value outside the listed constants shows as "?"; when two constants share a value,
            // the first name is shown.
            const char* shown = it == o.EnumValues.end() ? "?" : o.EnumNames[it - o.EnumValues.begin()].c_str();
            if (ImGui::BeginCombo(label, shown)) {
                for (size_t i = 0; i < o.EnumNames.size(); ++i)
                    if (ImGui::Selectable(o.EnumNames[i].c_str(), o.EnumValues[i] == now))
                        page.Set(o.Name, Value::String(o.EnumNames[i]));
                ImGui::EndCombo();
            }
            break;
        }
        case DebugOptionKind::Text: {
            std::string v = page.GetText(o.Name);
            if (ImGui::InputText(label, &v, ImGuiInputTextFlags_EnterReturnsTrue)) page.Set(o.Name, Value::String(v));
            break;
        }
        case DebugOptionKind::Button:
            if (ImGui::Button(label)) page.Press(o.Name);
            break;
        case DebugOptionKind::ReadOnly:
            ImGui::LabelText(label, "%s", page.GetText(o.Name).c_str());
            break;
    }
    ImGui::PopID();
}

}  // namespace

void DebugPanel::Draw() {
    auto pages = Pages();
    if (pages.empty()) return;
    ImGui::SetNextWindowPos(ImVec2(ImGui::GetIO().DisplaySize.x * 0.5f, 10), ImGuiCond_FirstUseEver);
    // On a 1920 by 1080 display the window first opens at x 960, 921.6 wide and 540 high, so it
    // ends just short of the right edge.
    ImGui::SetNextWindowSize(ImVec2(ImGui::GetIO().DisplaySize.x * 0.48f, ImGui::GetIO().DisplaySize.y * 0.5f),
                             ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Debug")) {
        // ImGui requires End even after a Begin that returned false, unlike the tab calls below,
        // whose End goes only with a true Begin.
        ImGui::End();
        return;
    }
    if (ImGui::BeginTabBar("pages")) {
        for (DebugPage* page : pages) {
            if (!page->IsAlive() || !ImGui::BeginTabItem(page->Title().c_str())) continue;
            // Categories in the order their first option appears; options keep their order.
            std::vector<std::string> categories;
            for (const auto& o : page->Options())
                if (std::find(categories.begin(), categories.end(), o.Category) == categories.end())
                    categories.push_back(o.Category);
            for (const auto& cat : categories) {
                // Options without a category get no header, so they cannot be folded away.
                bool open = cat.empty() || ImGui::CollapsingHeader(cat.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
                if (!open) continue;
                for (const auto& o : page->Options())
                    if (o.Category == cat) DrawOption(*page, o);
            }
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    ImGui::End();
}

}  // namespace engine
