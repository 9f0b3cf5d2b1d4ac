#include "script/interpreter/ExecutionContext.h"

#include <deque>
#include <new>

#include "engine/reflect/TypeInfo.h"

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
// Past this many variables a scope keeps an index.
constexpr size_t kIndexFrom = 8;
}  // namespace

Symbol Symbols::Intern(std::string_view name) {
    SymbolTable& t = Table();
    std::string key(name);
    if (auto it = t.ids.find(key); it != t.ids.end()) return it->second;
    Symbol s = static_cast<Symbol>(t.names.size());
    t.names.push_back(key);
    t.topLevel.push_back(!key.empty() && key[0] == '$');
    t.ids.emplace(std::move(key), s);
    return s;
}

const std::string& Symbols::Name(Symbol s) { return Table().names.at(static_cast<size_t>(s)); }

bool Symbols::IsTopLevel(Symbol s) { return Table().topLevel[static_cast<size_t>(s)]; }

LocalVariable::LocalVariable(Symbol id, const engine::TypeInfo* type, const engine::Value& value)
    : variableType(type), identifier(id) {
    SetValue(value);
}

void LocalVariable::SetValue(const engine::Value& value) {
    if (value.Kind() != engine::ValueKind::Struct) {
        currentValue = value;
        return;
    }
    const engine::TypeInfo* t = value.Type();
    if (currentValue.Kind() == engine::ValueKind::Struct && currentValue.Type() == t) {
        if (currentValue.Ptr() != value.Ptr()) t->AssignBox(currentValue.Ptr(), value.Ptr());
        return;
    }
    currentValue = value.Copy();
}

VariableList::~VariableList() {
    if (_size) ++gVariableEpoch;
    for (size_t i = 0; i < _size; ++i) _data[i].~LocalVariable();
    if (_data != reinterpret_cast<LocalVariable*>(_inline)) ::operator delete(_data);
}

void VariableList::emplace_back(Symbol identifier, const engine::TypeInfo* type, const engine::Value& value) {
    if (_size == _capacity) Grow();
    new (_data + _size) LocalVariable(identifier, type, value);
    ++_size;
}

void VariableList::Grow() {
    size_t capacity = _capacity * 2;
    auto* grown = static_cast<LocalVariable*>(::operator new(capacity * sizeof(LocalVariable)));
    for (size_t i = 0; i < _size; ++i) {
        new (grown + i) LocalVariable(std::move(_data[i]));
        _data[i].~LocalVariable();
    }
    if (_data != reinterpret_cast<LocalVariable*>(_inline)) ::operator delete(_data);
    _data = grown;
    _capacity = capacity;
}

void LocalVariable::SetValue(engine::Value&& value) {
    if (value.Kind() != engine::ValueKind::Struct) {
        currentValue = std::move(value);
        return;
    }
    SetValue(static_cast<const engine::Value&>(value));
}

ExecutionContext::ExecutionContext(ScriptContext* owner) : _top(this), _parentScriptContext(owner) {}

ExecutionContext::ExecutionContext(ExecutionContext& parent, bool loop, bool call)
    : _parentContext(&parent),
      _top(parent._top),
      _parentScriptContext(parent._parentScriptContext),
      _loopContext(loop),
      _callContext(call) {}

LocalVariable* ExecutionContext::FindHere(Symbol identifier) {
    if (_index) {
        auto it = _index->find(identifier);
        return it == _index->end() ? nullptr : &_variables[it->second];
    }
    for (auto& v : _variables)
        if (v.identifier == identifier) return &v;
    return nullptr;
}

void ExecutionContext::DeclareVariable(Symbol identifier, const engine::TypeInfo* type, const engine::Value& value) {
    ++gVariableEpoch;
    ExecutionContext& target = Symbols::IsTopLevel(identifier) ? *_top : *this;
    if (LocalVariable* existing = target.FindHere(identifier)) {
        // A new declaration replaces the old variable, type and all.
        existing->variableType = type;
        existing->currentValue = engine::Value();
        existing->SetValue(value);
        return;
    }
    target._variables.emplace_back(identifier, type, value);
    if (target._index) {
        target._index->emplace(identifier, target._variables.size() - 1);
    } else if (target._variables.size() > kIndexFrom) {
        target._index = std::make_unique<std::unordered_map<Symbol, size_t>>();
        for (size_t i = 0; i < target._variables.size(); ++i) target._index->emplace(target._variables[i].identifier, i);
    }
}

LocalVariable* ExecutionContext::GetVariable(Symbol identifier) {
    for (ExecutionContext* c = this; c; c = c->_parentContext)
        if (LocalVariable* v = c->FindHere(identifier)) return v;
    return nullptr;
}

LocalVariable* ExecutionContext::GetVariable(std::string_view name) { return GetVariable(Symbols::Intern(name)); }

void ExecutionContext::Break() {
    for (ExecutionContext* c = this; c; c = c->_parentContext) {
        c->_break = true;
        if (c->_loopContext) return;
    }
}

void ExecutionContext::Continue() {
    for (ExecutionContext* c = this; c; c = c->_parentContext) {
        c->_continue = true;
        if (c->_loopContext) return;
    }
}

void ExecutionContext::Return(const engine::Value& value) {
    for (ExecutionContext* c = this; c; c = c->_parentContext) {
        c->_break = true;
        if (c->_callContext) {
            c->_returnValue = value;
            return;
        }
    }
}

void ExecutionContext::ResetFlowControl() {
    _break = false;
    _continue = false;
    _returnValue = engine::Value();
}

}  // namespace VeskScript
