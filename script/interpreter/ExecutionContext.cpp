/*
 * Implements name interning, variable storage and the scope chain of a running script. Names
 * become small numbers in one process-wide table, and scopes find variables by those numbers,
 * walking from the inner scope to the top one. A top scope keeps its variables in a growing table,
 * while other scopes use fixed slots. Break, continue and return set flags on the scopes they
 * leave, up to the loop or call that stops them.
 */
#include "script/interpreter/ExecutionContext.h"

#include <new>

#include "engine/reflect/TypeInfo.h"
#include "script/interpreter/ScriptError.h"

namespace VeskScript {

namespace {
struct SymbolTable {
    std::unordered_map<std::string, Symbol> ids;
    std::deque<std::string> names;  // stable addresses
    std::vector<bool> topLevel;
};
SymbolTable& Table() {
    static SymbolTable t;
    return t;
}
// Incremented before use, so the first top scope gets 1 and 0 remains the serial of scopes that
// are not top scopes.
std::uint64_t gTopSerials = 0;
}  // namespace

Symbol Symbols::Intern(std::string_view name) {
    SymbolTable& t = Table();
    std::string key(name);
    if (auto it = t.ids.find(key); it != t.ids.end()) return it->second;
    // The symbol is the index its name is about to take: the third name interned gets 2. Both
    // containers must grow together, or the lookups by symbol go out of step.
    Symbol s = static_cast<Symbol>(t.names.size());
    t.names.push_back(key);
    t.topLevel.push_back(!key.empty() && key[0] == '$');
    t.ids.emplace(std::move(key), s);
    return s;
}

const std::string& Symbols::Name(Symbol s) { return Table().names.at(static_cast<size_t>(s)); }

// Takes only symbols that Intern returned; unlike in Name, the index is not checked.
bool Symbols::IsTopLevel(Symbol s) { return Table().topLevel[static_cast<size_t>(s)]; }

LocalVariable::LocalVariable(Symbol id, const engine::TypeInfo* type, const engine::Value& value)
    : identifier(id), declared(true) {
    SetType(type);
    SetValue(value);
}

DeclaredType DeclaredType::Of(const engine::TypeInfo* type) {
    DeclaredType d;
    d.type = type;
    d.storeKind = type && type->IsPrimitive() ? type->PrimitiveKind() : engine::ValueKind::None;
    d.keepsAny = type && type == engine::TypeRegistry::ObjectType();
    return d;
}

void LocalVariable::SetType(const engine::TypeInfo* type) {
    DeclaredType d = DeclaredType::Of(type);
    variableType = type;
    storeKind = d.storeKind;
    keepsAny = d.keepsAny;
}

void LocalVariable::SetValue(const engine::Value& value) {
    if (value.Kind() != engine::ValueKind::Struct) {
        currentValue = value;
        return;
    }
    const engine::TypeInfo* t = value.Type();
    if (currentValue.Kind() == engine::ValueKind::Struct && currentValue.Type() == t) {
        // Assigning into the existing box keeps pointers to it valid. When both sides are the same
        // box, there is nothing to copy.
        if (currentValue.Ptr() != value.Ptr()) t->AssignBox(currentValue.Ptr(), value.Ptr());
        return;
    }
    currentValue = value.Copy();
}

void LocalVariable::Declare(Symbol id, const engine::TypeInfo* type, const engine::Value& value) {
    identifier = id;
    SetType(type);
    declared = true;
    // A new declaration never shares a struct box with the variable it replaces.
    currentValue = engine::Value();
    // With the old value cleared, a struct cannot be assigned into the old box and gets a new one.
    SetValue(value);
}

void LocalVariable::Declare(Symbol id, const engine::TypeInfo* type, engine::Value&& value) {
    identifier = id;
    SetType(type);
    declared = true;
    currentValue = engine::Value();
    SetValue(std::move(value));
}

// Owning a variable table is what marks a top scope for the methods below, and its null parent
// ends their outward walks.
ExecutionContext::ExecutionContext(ScriptContext* owner)
    : _top(this), _parentScriptContext(owner), _serial(++gTopSerials), _topVariables(std::make_unique<TopVariables>()) {}

LocalVariable* ExecutionContext::FindHere(Symbol identifier) {
    if (_topVariables) {
        auto it = _topVariables->index.find(identifier);
        return it == _topVariables->index.end() ? nullptr : it->second;
    }
    for (std::uint32_t i = 0; i < _count; ++i) {
        LocalVariable& v = _slots[_first + i];
        // A slot whose declaration has not run is passed over, so until then GetVariable still
        // finds an outer variable of the same name.
        if (v.declared && v.identifier == identifier) return &v;
    }
    return nullptr;
}

size_t ExecutionContext::VariableCount() const {
    if (_topVariables) return _topVariables->list.size();
    size_t n = 0;
    for (std::uint32_t i = 0; i < _count; ++i) n += _slots[_first + i].declared ? 1 : 0;
    return n;
}

void ExecutionContext::DeclareVariable(Symbol identifier, const engine::TypeInfo* type, const engine::Value& value) {
    ExecutionContext& target = Symbols::IsTopLevel(identifier) ? *_top : *this;
    if (LocalVariable* existing = target.FindHere(identifier)) {
        // A new declaration replaces the old variable, type and all.
        existing->Declare(identifier, type, value);
        return;
    }
    // A "$" name cannot fail here, because its target is a top scope, which has a table.
    if (!target._topVariables)
        throw ScriptError("Only a statement of its scope declares " + Symbols::Name(identifier) + " there");
    LocalVariable& made = target._topVariables->list.emplace_back(identifier, type, value);
    target._topVariables->index.emplace(identifier, &made);
}

LocalVariable* ExecutionContext::GetVariable(Symbol identifier) {
    for (ExecutionContext* c = this; c; c = c->_parentContext)
        if (LocalVariable* v = c->FindHere(identifier)) return v;
    return nullptr;
}

// A name not seen before is interned by the lookup itself, which then returns null.
LocalVariable* ExecutionContext::GetVariable(std::string_view name) { return GetVariable(Symbols::Intern(name)); }

void ExecutionContext::Break() {
    for (ExecutionContext* c = this; c; c = c->_parentContext) {
        c->_break = true;
        // The loop's own scope is marked too, but nothing outside it: with two nested loops, the
        // outer one goes on.
        if (c->_loopContext) return;
    }
}

void ExecutionContext::Continue() {
    for (ExecutionContext* c = this; c; c = c->_parentContext) {
        c->_continue = true;
        if (c->_loopContext) return;
    }
}

void ExecutionContext::ReturnOutwards(engine::Value value) {
    // Starts at the parent because Return has already marked this scope. For a return of 5 in a
    // block inside a loop, block, loop and call scope are all marked, and the call's result
    // becomes 5. Without a call scope the value is dropped.
    for (ExecutionContext* c = _parentContext; c; c = c->_parentContext) {
        c->_break = true;
        if (c->_callContext) {
            if (c->_returnValue) *c->_returnValue = std::move(value);
            return;
        }
    }
}

const engine::Value& ExecutionContext::ReturnValue() const {
    // Static, so the returned reference stays valid when the scope has no place for a result.
    static const engine::Value none;
    return _returnValue ? *_returnValue : none;
}

// Clears this scope only; without it, NeedBreak would stay true when the scope is used again.
void ExecutionContext::ResetFlowControl() {
    _break = false;
    _continue = false;
    if (_returnValue) *_returnValue = engine::Value();
}

}  // namespace VeskScript
