/*
 * Holds the tables that all script contexts share and the one global context. Initialise runs
 * once, from the first constructor or table function that needs it, registers the script types and
 * fills the using table with the defaults. Changes to that table raise a version number, by which
 * callers can tell that a cached lookup is old.
 */
#include "script/interpreter/ScriptContext.h"

#include <unordered_map>

namespace VeskScript {

namespace {

struct Cleanable {
    // A plain pointer that may be followed only while `lifetime` has not expired.
    ICleanable* item;
    std::weak_ptr<void> lifetime;
};

// The process-wide tables, made in their order on first use.
struct Statics {
    std::vector<Cleanable> cleanup;
    std::unique_ptr<ScriptContext> global;
    std::unordered_map<std::string, std::string> usings;
    std::vector<std::string> defaults;
    std::uint64_t usingsVersion = 1;
};

Statics& S() {
    static Statics s;
    return s;
}

void Initialise() {
    static bool done = false;
    if (done) return;
    // Set before the work, because ResetUsings calls AddUsing, which calls Initialise again; that
    // inner call has to return at once or the two would recurse without end.
    done = true;
    ScriptContext::RegisterScriptTypes();
    Statics& s = S();
    s.defaults = {
        "System.Collections.Generic.List",
        "System.Collections.Generic.Dictionary",
        "System.Console",
        "System.Math",
        "System.Object",
        "VeskScript.ScriptEvent",
        "VeskScript.ScriptHook",
        "Engine.GameObject",
        "Engine.Behaviour",
        "Engine.Vector4",
        "Engine.Vector3",
        "Engine.Vector2",
        "Engine.Debug",
        "Engine.Mathf",
    };
    ScriptContext::ResetUsings();
}

}  // namespace

ScriptContext::ScriptContext() : _context(std::make_unique<ExecutionContext>(this)) { Initialise(); }

ScriptContext::~ScriptContext() = default;

ScriptContext& ScriptContext::GlobalContext() {
    Initialise();
    Statics& s = S();
    if (!s.global) s.global = std::make_unique<ScriptContext>();
    return *s.global;
}

void ScriptContext::AddToCLeanupList(ICleanable* item, const std::weak_ptr<void>& lifetime) {
    auto& list = S().cleanup;
    // An item is kept once however often it is added, so its Cleanup runs once per pass.
    for (const auto& c : list)
        if (c.item == item) return;
    list.push_back({item, lifetime});
}

void ScriptContext::CleanupReferences() {
    // The list is taken out first, so an item whose Cleanup adds to it again does not disturb this
    // loop; such an entry waits for the next pass.
    auto list = std::move(S().cleanup);
    S().cleanup.clear();
    for (auto& c : list)
        if (!c.lifetime.expired()) c.item->Cleanup();
}

void ScriptContext::AddUsing(const std::string& fullName) {
    Initialise();
    auto dot = fullName.rfind('.');
    std::string key = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    // "Engine.Vector3" goes in under "Vector3". A later name with the same last part replaces the
    // earlier one.
    S().usings[key] = fullName;
    ++S().usingsVersion;
}

std::uint64_t ScriptContext::UsingsVersion() { return S().usingsVersion; }

std::string ScriptContext::ResolveUsing(std::string_view shortName) {
    Initialise();
    auto& usings = S().usings;
    if (auto it = usings.find(std::string(shortName)); it != usings.end()) return it->second;
    return std::string(shortName);
}

void ScriptContext::ResetUsings() {
    Statics& s = S();
    s.usings.clear();
    ++s.usingsVersion;
    for (const auto& name : s.defaults) AddUsing(name);
}

const std::vector<std::string>& ScriptContext::DefaultUsings() {
    Initialise();
    return S().defaults;
}

}  // namespace VeskScript
