#pragma once
// One scope of a running script: its variables, the flags that carry break, continue and
// return outwards, and the target of the last method-group access. Scopes other than a
// context's top scope live on the C++ stack for the statement or call that made them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/reflect/Value.h"

namespace engine {
class TypeInfo;
}

namespace VeskScript {

class ScriptContext;

// Names are interned once, when the syntax tree is built, and compared as numbers.
using Symbol = int;

class Symbols {
public:
    static Symbol Intern(std::string_view name);
    static const std::string& Name(Symbol s);
    // The name begins with "$": it lives in the top scope.
    static bool IsTopLevel(Symbol s);
};

class LocalVariable {
public:
    LocalVariable(Symbol identifier, const engine::TypeInfo* type, const engine::Value& value);

    const engine::TypeInfo* variableType;
    Symbol identifier;
    engine::Value currentValue;

    const std::string& Identifier() const { return Symbols::Name(identifier); }
    // A struct is stored as a copy of its own: into the current value when that is of the same
    // type, else into a new box. Anything else is stored as it is.
    void SetValue(const engine::Value& value);
    void SetValue(engine::Value&& value);
};

// Bumped whenever a variable is declared or a scope that held variables ends: a name's lookup
// may be kept while it stays the same.
inline std::uint64_t gVariableEpoch = 1;

// The variables of one scope: the first few in place, so that most scopes never allocate.
class VariableList {
public:
    VariableList() : _data(reinterpret_cast<LocalVariable*>(_inline)) {}
    ~VariableList();
    VariableList(const VariableList&) = delete;
    VariableList& operator=(const VariableList&) = delete;

    size_t size() const { return _size; }
    LocalVariable& operator[](size_t i) { return _data[i]; }
    LocalVariable* begin() { return _data; }
    LocalVariable* end() { return _data + _size; }
    void emplace_back(Symbol identifier, const engine::TypeInfo* type, const engine::Value& value);

private:
    static constexpr size_t kInline = 2;
    void Grow();
    LocalVariable* _data;
    size_t _size = 0;
    size_t _capacity = kInline;
    alignas(LocalVariable) unsigned char _inline[kInline * sizeof(LocalVariable)];
};

class ExecutionContext {
public:
    // A top scope.
    explicit ExecutionContext(ScriptContext* owner);
    // A scope under `parent`; `loop` stops break and continue, `call` stops return.
    ExecutionContext(ExecutionContext& parent, bool loop, bool call);
    ExecutionContext(const ExecutionContext&) = delete;
    ExecutionContext& operator=(const ExecutionContext&) = delete;

    engine::Value callerInstance;

    ExecutionContext* Parent() const { return _parentContext; }
    ScriptContext* Owner() const { return _parentScriptContext; }
    ExecutionContext& Top() { return *_top; }

    // Declares in this scope (in the top scope for a "$" name), replacing a variable of the same
    // name there.
    void DeclareVariable(Symbol identifier, const engine::TypeInfo* type, const engine::Value& value);
    // From this scope outwards; null when no scope has the name.
    LocalVariable* GetVariable(Symbol identifier);
    LocalVariable* GetVariable(std::string_view name);
    // The variable of this scope only.
    LocalVariable* FindHere(Symbol identifier);
    size_t VariableCount() const { return _variables.size(); }

    void Break();
    void Continue();
    void Return(const engine::Value& value);
    void ResumeLoop() { _continue = false; }
    bool NeedBreak() const { return _break || _continue; }
    bool BreakSet() const { return _break; }
    const engine::Value& ReturnValue() const { return _returnValue; }
    void ResetFlowControl();

private:
    ExecutionContext* _parentContext = nullptr;
    ExecutionContext* _top;
    ScriptContext* _parentScriptContext;
    bool _loopContext = false;
    bool _callContext = false;
    bool _break = false;
    bool _continue = false;
    engine::Value _returnValue;
    VariableList _variables;
    // Top scopes hold every top-level name of every script: looked up through an index.
    std::unique_ptr<std::unordered_map<Symbol, size_t>> _index;
};

}  // namespace VeskScript
