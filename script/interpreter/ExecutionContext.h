#pragma once
// One scope of a running script: the variables declared in it, the flags that carry break,
// continue and return outwards, and, for a call, where its result goes. Scopes other than a
// context's top scope live on the C++ stack for the statement or call that made them.
//
// Names are resolved when the syntax tree is built: each scope inside a call (or inside a run's
// top-level statements) owns fixed slots of that activation's frame, one per name its
// statements declare, and a slot counts as a variable of the scope only once its declaration
// has run. A top scope keeps whatever any script declares at its top level, by name.
#include <cstdint>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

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

// A declared type with what a store needs of it, worked out once.
struct DeclaredType {
    const engine::TypeInfo* type = nullptr;
    // A value of this kind is stored as it is: the type's primitive kind, else None.
    engine::ValueKind storeKind = engine::ValueKind::None;
    // The root object type: any value is stored as it is.
    bool keepsAny = false;
    static DeclaredType Of(const engine::TypeInfo* type);
};

class LocalVariable {
public:
    LocalVariable() = default;
    LocalVariable(Symbol identifier, const engine::TypeInfo* type, const engine::Value& value);

    const engine::TypeInfo* variableType = nullptr;
    Symbol identifier = -1;
    // A slot whose declaration has run (a top scope's variables always are).
    bool declared = false;
    // A stored value of this kind is kept as it is: the declared primitive kind, else None.
    engine::ValueKind storeKind = engine::ValueKind::None;
    // The declared type is the root object type: any value is kept as it is.
    bool keepsAny = false;
    engine::Value currentValue;

    const std::string& Identifier() const { return Symbols::Name(identifier); }
    // A struct is stored as a copy of its own: into the current value when that is of the same
    // type, else into a new box. Anything else is stored as it is.
    void SetValue(const engine::Value& value);
    void SetValue(engine::Value&& value) {
        if (value.Kind() != engine::ValueKind::Struct) currentValue = std::move(value);
        else SetValue(static_cast<const engine::Value&>(value));
    }
    // Declares the variable (again): its type, and the value stored as by SetValue.
    void Declare(Symbol id, const engine::TypeInfo* type, const engine::Value& value);
    void Declare(Symbol id, const engine::TypeInfo* type, engine::Value&& value);
    void Declare(Symbol id, const DeclaredType& type, engine::Value&& value) {
        identifier = id;
        variableType = type.type;
        storeKind = type.storeKind;
        keepsAny = type.keepsAny;
        declared = true;
        if (value.Kind() != engine::ValueKind::Struct) {
            currentValue = std::move(value);
            return;
        }
        currentValue = engine::Value();
        SetValue(value);
    }
    // Forgets the variable: the slot is free for the scope's next run.
    void Release() {
        declared = false;
        currentValue = engine::Value();
    }

private:
    void SetType(const engine::TypeInfo* type);
};

// The slots of one activation: a call's, or a run's for the scopes under its top scope. The
// usual few live on the stack.
class Frame {
public:
    explicit Frame(std::uint32_t count) : _count(count) {
        _slots = count <= kInline ? reinterpret_cast<LocalVariable*>(_inline) : Allocate(count);
        for (std::uint32_t i = 0; i < count; ++i) new (_slots + i) LocalVariable();
    }
    ~Frame() {
        for (std::uint32_t i = 0; i < _count; ++i) _slots[i].~LocalVariable();
        if (_count > kInline) ::operator delete(_slots);
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    LocalVariable* Slots() { return _slots; }

private:
    static constexpr std::uint32_t kInline = 4;
    static LocalVariable* Allocate(std::uint32_t count) {
        return static_cast<LocalVariable*>(::operator new(count * sizeof(LocalVariable)));
    }
    LocalVariable* _slots;
    std::uint32_t _count;
    alignas(LocalVariable) unsigned char _inline[kInline * sizeof(LocalVariable)];
};

class ExecutionContext {
public:
    // A top scope.
    explicit ExecutionContext(ScriptContext* owner);
    // A scope under `parent` in the same activation; `loop` stops break and continue, `call`
    // stops return. Its own variables are the slots [first, first + count).
    ExecutionContext(ExecutionContext& parent, bool loop, bool call, std::uint32_t first = 0, std::uint32_t count = 0)
        : _parentContext(&parent),
          _top(parent._top),
          _parentScriptContext(parent._parentScriptContext),
          _slots(parent._slots),
          _first(first),
          _count(count),
          _loopContext(loop),
          _callContext(call) {}
    // The scope of a call under `top`: a new activation with `slots`, the first `count` of them
    // its own; a return leaves its value in `result`.
    ExecutionContext(ExecutionContext& top, LocalVariable* slots, std::uint32_t count, engine::Value* result)
        : _parentContext(&top),
          _top(top._top),
          _parentScriptContext(top._parentScriptContext),
          _slots(slots),
          _count(count),
          _returnValue(result),
          _loopContext(true),
          _callContext(true) {}
    ~ExecutionContext() {
        for (std::uint32_t i = 0; i < _count; ++i)
            if (_slots[_first + i].declared) _slots[_first + i].Release();
    }
    ExecutionContext(const ExecutionContext&) = delete;
    ExecutionContext& operator=(const ExecutionContext&) = delete;

    ExecutionContext* Parent() const { return _parentContext; }
    ScriptContext* Owner() const { return _parentScriptContext; }
    ExecutionContext& Top() { return *_top; }
    bool IsTop() const { return _top == this; }
    LocalVariable* Slots() const { return _slots; }
    // A top scope's slots for the scopes under it: those of the run going on.
    LocalVariable* UseSlots(LocalVariable* slots) {
        LocalVariable* old = _slots;
        _slots = slots;
        return old;
    }

    // Declares in this scope (in the top scope for a "$" name), replacing a variable of the
    // same name there. A scope other than a top scope holds only what its statements declare.
    void DeclareVariable(Symbol identifier, const engine::TypeInfo* type, const engine::Value& value);
    // From this scope outwards; null when no scope has the name.
    LocalVariable* GetVariable(Symbol identifier);
    LocalVariable* GetVariable(std::string_view name);
    // The variable of this scope only.
    LocalVariable* FindHere(Symbol identifier);
    size_t VariableCount() const;
    // A top scope's identity and the count of names it has taken, for lookups kept by a name.
    std::uint64_t Serial() const { return _serial; }
    std::uint64_t NamesVersion() const { return _topVariables ? _topVariables->index.size() : 0; }

    void Break();
    void Continue();
    void Return(engine::Value value) {
        _break = true;
        if (_callContext) {
            if (_returnValue) *_returnValue = std::move(value);
            return;
        }
        ReturnOutwards(std::move(value));
    }
    void ResumeLoop() { _continue = false; }
    bool NeedBreak() const { return _break || _continue; }
    bool BreakSet() const { return _break; }
    const engine::Value& ReturnValue() const;
    void ResetFlowControl();

private:
    void ReturnOutwards(engine::Value value);
    struct TopVariables {
        std::deque<LocalVariable> list;  // stable addresses
        std::unordered_map<Symbol, LocalVariable*> index;
    };

    ExecutionContext* _parentContext = nullptr;
    ExecutionContext* _top;
    ScriptContext* _parentScriptContext;
    LocalVariable* _slots = nullptr;
    std::uint32_t _first = 0;
    std::uint32_t _count = 0;
    engine::Value* _returnValue = nullptr;
    bool _loopContext = false;
    bool _callContext = false;
    bool _break = false;
    bool _continue = false;
    std::uint64_t _serial = 0;
    std::unique_ptr<TopVariables> _topVariables;
};

}  // namespace VeskScript
