/*
 * Runs a parsed script by walking its tree: each node's _Evaluate works out its children against
 * an ExecutionContext and returns a Value. Names find their variables in numbered slots or in the
 * top scope, and fall back to types and scene objects. Operators and assignments first try plain
 * integer work on the variable in place and go to TypeConversions when that declines. Break,
 * continue and return are flags on the context, which statement lists, loops and switches check
 * after each statement or pass. The Resolved methods prepare the short paths, so names must have
 * their slots before they run.
 */
#include "script/interpreter/Nodes.h"

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/reflect/Collections.h"
#include "engine/reflect/Convert.h"
#include "script/interpreter/ScriptContext.h"
#include "script/interpreter/ScriptError.h"
#include "script/interpreter/SceneLookup.h"

namespace VeskScript {

namespace {
inline bool Truth(const engine::Value& v) { return ASTNode::ConditionOf(v); }
}  // namespace

using engine::Convert;
using engine::TypeInfo;
using engine::Value;
using engine::ValueKind;

// ---- the node base ----

bool ASTNode::ConditionOf(const Value& v) {
    // A Bool is read directly; other kinds go through the general conversion to boolean.
    return v.Kind() == ValueKind::Bool ? v.AsBool() : Convert::ToBoolean(v);
}

// The default for nodes that have no value: a node type that does not override this fails by its
// class name when evaluated.
Value ASTNode::_Evaluate(ExecutionContext&) { throw ScriptError(std::string("Cannot evaluate VeskScript.") + ClassName()); }

Value ASTNode::_Set(const Value&, ExecutionContext&) { throw ScriptError(std::string("Cannot set VeskScript.") + ClassName()); }

// The mute flag and the guard's limit are tested before ErrorContext is called, so a suppressed
// error does not pay for building its text.
void ASTNode::logError(const std::string& text) const {
    if (MuteErrors()) return;
    if (!RunGuard::MayLogErrorLine()) return;
    std::string context = ErrorContext();
    engine::Log::Error(context.empty() ? text : text + " : " + context);
}

// Call this only inside a catch block: the bare throw below rethrows the exception being handled,
// and with none in flight it would end the process. Each path out of it throws, so callers need no
// return value after it.
void ASTNode::Failed(const char* verb) const {
    logError(fmt::format("Script error at line {} {} {}", _lineNumber, verb, ClassName()));
    try {
        throw;
    } catch (const ScriptError&) {
        // A ScriptError goes on unchanged, while other exceptions become one with the same text,
        // so code further out has a single type to catch.
        throw;
    } catch (const std::exception& e) {
        throw ScriptError(e.what());
    } catch (...) {
        throw ScriptError("Unknown failure");
    }
}

std::string ASTNode::SafeTostring(const Value& v, const std::string& fallback) {
    if (v.IsNone()) return fallback;
    return Convert::ToText(v);
}

// Gives a signature for messages, with "null" for a none value, which has no type: a value of type
// A followed by none gives "(A, null)".
std::string ASTNode::TypeList(std::span<const Value> values) {
    std::string out = "(";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ", ";
        const TypeInfo* t = values[i].Type();
        out += t ? t->FullName() : "null";
    }
    return out + ")";
}

std::string ASTNode::ToStringList(std::span<const Value> values) {
    std::string out = "(";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ", ";
        out += SafeTostring(values[i], "null");
    }
    return out + ")";
}

// ---- lists ----

Value StatementsListNode::_Evaluate(ExecutionContext& scope) {
    for (ASTNode* s : statements) {
        s->Execute(scope);
        // The type is null for a none value, so it has to be tested before its name is read.
        if (scope.NeedBreak()) break;
    }
    return {};
}

Value ExpressionsListNode::_Evaluate(ExecutionContext&) {
    throw ScriptError("A braced list of expressions cannot be evaluated on its own");
}

// ---- names ----

IdentifierNode::IdentifierNode(std::string n)
    : name(std::move(n)),
      symbol(Symbols::Intern(name)),
      _scenePath(!name.empty() && (name[0] == '@' || name.find('/') != std::string::npos)),
      _topLevel(!name.empty() && name[0] == '$') {}

void IdentifierNode::AddSlot(std::uint32_t slot) {
    if (_slot < 0) _slot = static_cast<int>(slot);
    else _outerSlots.push_back(slot);
}

LocalVariable* IdentifierNode::FindOuter(ExecutionContext& scope) const {
    LocalVariable* slots = scope.Slots();
    for (std::uint32_t s : _outerSlots)
        if (slots[s].declared) return &slots[s];
    return FindTop(scope);
}

LocalVariable* IdentifierNode::FindTop(ExecutionContext& scope) const {
    if (_scenePath) return nullptr;
    ExecutionContext& top = scope.Top();
    if (_topSerial == top.Serial() && (_topVariable || _topNames == top.NamesVersion())) return _topVariable;
    _topVariable = top.FindHere(symbol);
    _topSerial = top.Serial();
    _topNames = top.NamesVersion();
    return _topVariable;
}

Value IdentifierNode::_Evaluate(ExecutionContext& scope) {
    if (_slot >= 0) {
        LocalVariable& v = scope.Slots()[_slot];
        if (v.declared) return v.currentValue;
    }
    return Lookup(scope);
}

[[gnu::noinline]] Value IdentifierNode::Lookup(ExecutionContext& scope) {
    if (_scenePath) {
        Value found = SceneLookup::FindObject(name[0] == '@' ? std::string_view(name).substr(1) : std::string_view(name));
        if (found.IsNone()) throw ScriptError("Invalid Vanta path " + name);
        return found;
    }
    if (LocalVariable* v = FindVariable(scope)) return v->currentValue;
    if (_topLevel) return Value();
    std::uint64_t stamp = engine::TypeRegistry::Generation() ^ (ScriptContext::UsingsVersion() << 40);
    if (_typeStamp != stamp) {
        _type = TypeConversions::ResolveType(name);
        _typeStamp = stamp;
    }
    if (_type) return Value::Type(_type);
    Value found = SceneLookup::FindObject(name);
    if (!found.IsNone()) return found;
    throw ScriptError("Invalid identifier " + name);
}

Value IdentifierNode::_Set(const Value& value, ExecutionContext& scope) {
    LocalVariable* v = FindVariable(scope);
    if (!v) {
        if (!_topLevel) throw ScriptError("Cannot set " + name);
        scope.Top().DeclareVariable(symbol, TypeConversions::ObjectType(), value);
        return value;
    }
    Value converted = TypeConversions::ConvertType(value, v->variableType);
    v->SetValue(converted);
    return converted;
}

// ---- declarations and assignments ----

Value LocalVariableDefinition::_Evaluate(ExecutionContext& scope) {
    Value value;
    if (initializer) {
        value = TypeConversions::ConvertType(initializer->Evaluate(scope), variableType);
    } else if (variableType && variableType->IsValueType()) {
        value = variableType->DefaultValue();
    }
    if (slot >= 0) scope.Slots()[slot].Declare(symbol, _declared, std::move(value));
    else scope.Top().DeclareVariable(symbol, variableType, value);
    return {};
}

AssignmentNode::AssignmentNode(std::string op, ASTNode* target, ASTNode* value)
    : operatorStr(std::move(op)), variable(target), expression(value) {
    _plain = operatorStr == "=";
    _symbol = operatorStr.size() > 1 ? operatorStr.substr(0, operatorStr.size() - 1) : std::string();
    _supported = _plain || operatorStr == "+=" || operatorStr == "-=" || operatorStr == "*=" || operatorStr == "/=" ||
                 operatorStr == "|=" || operatorStr == "&=";
    _op = TypeConversions::OperatorOf(_symbol);
    _name = dynamic_cast<IdentifierNode*>(target);
    _valueName = dynamic_cast<IdentifierNode*>(value);
    auto* literal = dynamic_cast<LitteralNode*>(value);
    bool integerLiteral = literal && IsPlainIntegerKind(literal->value.Kind());
    if (integerLiteral) _literalInteger = literal->value.RawInt();
    _integerUpdate = _name && _supported && !_plain && (_valueName || integerLiteral);
}

namespace {
// Stores a value in a variable found once, as the name's own assignment would: converted to the
// variable's type, a failure logged as the name's.
Value StoreConverted(IdentifierNode* name, LocalVariable& v, const Value& value, bool unused) {
    try {
        Value converted = TypeConversions::ConvertType(value, v.variableType);
        v.SetValue(converted);
        return unused ? Value() : converted;
    } catch (...) {
        name->Failed("Setting");
    }
}

inline Value StoreIn(IdentifierNode* name, LocalVariable& v, Value&& value, bool unused) {
    if (value.Kind() == v.storeKind || v.keepsAny) {
        v.SetValue(std::move(value));
        return unused ? Value() : v.currentValue;
    }
    return StoreConverted(name, v, value, unused);
}

// Integer arithmetic done in the variable itself: when it holds an integer of the kind it keeps
// (or, keeping anything, a 64-bit integer, which the operation's 64-bit result stays) and the
// result fits that kind. Otherwise nothing changes and the caller takes the general way, which
// converts, or fails, as a store does.
inline bool UpdateInteger(LocalVariable& v, Op op, std::int64_t y) {
    ValueKind k = v.currentValue.Kind();
    if (k != v.storeKind && !(v.keepsAny && k == ValueKind::Int64)) return false;
    if (k < ValueKind::Char || k > ValueKind::Int64) return false;
    auto x = static_cast<std::uint64_t>(v.currentValue.RawInt());
    auto u = static_cast<std::uint64_t>(y);
    std::int64_t r;
    switch (op) {
        case Op::Add: r = static_cast<std::int64_t>(x + u); break;
        case Op::Sub: r = static_cast<std::int64_t>(x - u); break;
        case Op::Mul: r = static_cast<std::int64_t>(x * u); break;
        case Op::And: r = static_cast<std::int64_t>(x & u); break;
        case Op::Or: r = static_cast<std::int64_t>(x | u); break;
        default: return false;
    }
    if (!FitsKind(k, r)) return false;
    v.currentValue.SetRawInt(r);
    return true;
}

// The operand as a plain integer for UpdateInteger: integer kinds that fit 64 signed bits.
inline bool PlainInteger(const Value& v, std::int64_t& out) {
    ValueKind k = v.Kind();
    if (k < ValueKind::Char || k > ValueKind::Int64) return false;
    out = v.RawInt();
    return true;
}

const Value kOne = Value::Int32(1);
}  // namespace

void AssignmentNode::_Execute(ExecutionContext& scope) {
    if (_integerUpdate) {
        std::int64_t y = _literalInteger;
        const Value* v = _valueName ? _valueName->PeekVariable(scope) : nullptr;
        if (!_valueName || (v && PlainInteger(*v, y)))
            if (LocalVariable* target = _name->FindVariable(scope))
                if (UpdateInteger(*target, _op, y)) return;
    }
    _Evaluate(scope);
}

Value AssignmentNode::_Evaluate(ExecutionContext& scope) {
    if (_valueName && _name && _supported && !_plain) {
        // A name on the right is read in place: nothing runs between the read and the store.
        if (const Value* v = _valueName->PeekVariable(scope))
            if (LocalVariable* target = _name->FindVariable(scope)) {
                std::int64_t y;
                if (PlainInteger(*v, y) && UpdateInteger(*target, _op, y)) return _resultUnused ? Value() : target->currentValue;
                // Variables stay where they are while their scope lives, whatever an operator runs.
                Value result = TypeConversions::Operation(target->currentValue, *v, _op, _symbol);
                return StoreIn(_name, *target, std::move(result), _resultUnused);
            }
    }
    Value value = expression->Evaluate(scope);
    if (_name) {
        if (LocalVariable* v = _name->FindVariable(scope)) {
            if (_plain) return StoreIn(_name, *v, std::move(value), _resultUnused);
            if (!_supported) throw ScriptError("Unhandled operator " + operatorStr);
            std::int64_t y;
            if (PlainInteger(value, y) && UpdateInteger(*v, _op, y)) return _resultUnused ? Value() : v->currentValue;
            Value result = TypeConversions::Operation(v->currentValue, value, _op, _symbol);
            return StoreIn(_name, *v, std::move(result), _resultUnused);
        }
    }
    if (_plain) return variable->Set(value, scope);
    if (!_supported) throw ScriptError("Unhandled operator " + operatorStr);
    Value current = variable->Evaluate(scope);
    return variable->Set(TypeConversions::Operation(current, value, _op, _symbol), scope);
}

// ---- operators ----

BinaryOperatorNode::BinaryOperatorNode(std::string op, ASTNode* a, ASTNode* b)
    : operatorStr(std::move(op)), expressionA(a), expressionB(b) {
    if (operatorStr == "&&") _kind = Kind::And;
    else if (operatorStr == "||") _kind = Kind::Or;
    else if (operatorStr == "is") _kind = Kind::Is;
    else if (operatorStr == "as") _kind = Kind::As;
    else _kind = Kind::Plain;
    _op = TypeConversions::OperatorOf(operatorStr);
    _nameA = dynamic_cast<IdentifierNode*>(a);
    _nameB = dynamic_cast<IdentifierNode*>(b);
    _literalA = dynamic_cast<LitteralNode*>(a);
    _literalB = dynamic_cast<LitteralNode*>(b);
    _simpleB = _nameB || _literalB;
    _givesBool = _kind != Kind::Plain ? _kind != Kind::As : (_op >= Op::Eq && _op <= Op::Ge);
}

void BinaryOperatorNode::Resolved() {
    if (_kind != Kind::Plain) return;
    auto integer = [](LitteralNode* l, std::int64_t& out) {
        if (!l) return false;
        ValueKind k = l->value.Kind();
        if (k < ValueKind::Char || k > ValueKind::Int64) return false;
        out = l->value.RawInt();
        return true;
    };
    _slotA = _nameA ? _nameA->OnlySlot() : -1;
    _slotB = _nameB ? _nameB->OnlySlot() : -1;
    if (_slotA >= 0 && _slotB >= 0) _shape = Shape::SlotSlot;
    else if (_slotA >= 0 && integer(_literalB, _integerB)) _shape = Shape::SlotLiteral;
    else if (_slotB >= 0 && integer(_literalA, _integerA)) _shape = Shape::LiteralSlot;
}

bool BinaryOperatorNode::_Condition(ExecutionContext& scope) {
    bool result;
    if (TryCompare(scope, result)) return result;
    return GeneralCondition(scope);
}

[[gnu::noinline]] bool BinaryOperatorNode::GeneralCondition(ExecutionContext& scope) {
    if (_kind == Kind::Plain && _simpleB && (_nameA || _literalA)) {
        const Value* a = _literalA ? &_literalA->value : _nameA->PeekVariable(scope);
        const Value* b = _literalB ? &_literalB->value : _nameB->PeekVariable(scope);
        if (a && b) {
            ValueKind ka = a->Kind(), kb = b->Kind();
            if (ka >= ValueKind::Char && ka <= ValueKind::Int64 && kb >= ValueKind::Char && kb <= ValueKind::Int64) {
                std::int64_t x = a->RawInt(), y = b->RawInt();
                switch (_op) {
                    case Op::Eq: return x == y;
                    case Op::Ne: return x != y;
                    case Op::Lt: return x < y;
                    case Op::Gt: return x > y;
                    case Op::Le: return x <= y;
                    case Op::Ge: return x >= y;
                    default: break;
                }
            }
        }
    }
    return ConditionOf(_Evaluate(scope));
}

const Value& BinaryOperatorNode::Operand(ASTNode* node, IdentifierNode* name, LitteralNode* literal,
                                         ExecutionContext& scope, Value& temp) {
    if (literal) return literal->value;
    if (name)
        if (const Value* v = name->PeekVariable(scope)) return *v;
    temp = node->Evaluate(scope);
    return temp;
}

namespace {
const TypeInfo* TypeOfNode(ASTNode* n) {
    auto* t = dynamic_cast<TypeNode*>(n);
    return t ? t->baseType : nullptr;
}
}  // namespace

Value BinaryOperatorNode::_Evaluate(ExecutionContext& scope) {
    std::int64_t x, y;
    Value out;
    if (_shape != Shape::Other && IntegerOperands(scope, x, y) && TypeConversions::IntegerOperation(x, y, _op, out)) return out;
    return GeneralEvaluate(scope);
}

[[gnu::noinline]] Value BinaryOperatorNode::GeneralEvaluate(ExecutionContext& scope) {
    switch (_kind) {
        case Kind::And:
            if (!Truth(expressionA->Evaluate(scope))) return Value::Bool(false);
            return Value::Bool(Truth(expressionB->Evaluate(scope)));
        case Kind::Or:
            if (Truth(expressionA->Evaluate(scope))) return Value::Bool(true);
            return Value::Bool(Truth(expressionB->Evaluate(scope)));
        case Kind::Is: {
            Value a = expressionA->Evaluate(scope);
            return Value::Bool(TypeConversions::ConversionScore(a.Type(), TypeOfNode(expressionB)) < 6);
        }
        case Kind::As: {
            Value a = expressionA->Evaluate(scope);
            const TypeInfo* wanted = TypeOfNode(expressionB);
            if (TypeConversions::ConversionScore(a.Type(), wanted) > 5) return Value();
            return TypeConversions::ConvertType(a, wanted);
        }
        case Kind::Plain: break;
    }
    if (_simpleB && (_nameA || _literalA)) {
        const Value* a = _literalA ? &_literalA->value : _nameA->PeekVariable(scope);
        const Value* b = _literalB ? &_literalB->value : _nameB->PeekVariable(scope);
        if (a && b) return TypeConversions::Operation(*a, *b, _op, operatorStr);
    }
    // The left value is read in place only when the right side cannot change it.
    Value ta, tb;
    const Value& a = _simpleB ? Operand(expressionA, _nameA, _literalA, scope, ta) : (ta = expressionA->Evaluate(scope));
    const Value& b = Operand(expressionB, _nameB, _literalB, scope, tb);
    return TypeConversions::Operation(a, b, _op, operatorStr);
}

Value StepVariable(IdentifierNode* name, ExecutionContext& scope, LocalVariable* v, bool up, bool returnOld, bool unused) {
    Value old = returnOld && !unused ? v->currentValue : Value();
    if (UpdateInteger(*v, up ? Op::Add : Op::Sub, 1)) return returnOld ? old : (unused ? Value() : v->currentValue);
    Value result = TypeConversions::Operation(v->currentValue, kOne, up ? Op::Add : Op::Sub, up ? "+" : "-");
    if (!returnOld || unused) return StoreIn(name, *v, std::move(result), unused);
    StoreIn(name, *v, std::move(result), true);
    return old;
}

UnaryOperatorNode::UnaryOperatorNode(std::string op, ASTNode* e)
    : operatorStr(std::move(op)), expression(e), _name(dynamic_cast<IdentifierNode*>(e)) {
    _kind = operatorStr == "-"    ? Kind::Minus
            : operatorStr == "!"  ? Kind::Not
            : operatorStr == "~"  ? Kind::Complement
            : operatorStr == "++" ? Kind::Increment
            : operatorStr == "--" ? Kind::Decrement
                                  : Kind::Other;
}

Value UnaryOperatorNode::_Evaluate(ExecutionContext& scope) {
    bool step = _kind == Kind::Increment || _kind == Kind::Decrement;
    if (step && _name) {
        if (LocalVariable* var = _name->FindVariable(scope)) return StepVariable(_name, scope, var, _kind == Kind::Increment, false, _resultUnused);
    }
    Value v = expression->Evaluate(scope);
    switch (_kind) {
        case Kind::Minus: return TypeConversions::Operation(Value::Int32(0), v, Op::Sub, "-");
        case Kind::Not: return Value::Bool(!Truth(v));
        case Kind::Complement: return Value::Int64(~Convert::ToInt64(v));
        case Kind::Increment:
        case Kind::Decrement: {
            bool up = _kind == Kind::Increment;
            Value result = TypeConversions::Operation(v, Value::Int32(1), up ? Op::Add : Op::Sub, up ? "+" : "-");
            expression->Set(result, scope);
            return result;
        }
        case Kind::Other: break;
    }
    throw ScriptError("Unknown unary operator " + operatorStr);
}

Value PostOperatorNode::_Evaluate(ExecutionContext& scope) {
    if (_name && _step != 0)
        if (LocalVariable* var = _name->FindVariable(scope)) {
            if (_resultUnused && UpdateInteger(*var, _step > 0 ? Op::Add : Op::Sub, 1)) return {};
            return StepVariable(_name, scope, var, _step > 0, true, _resultUnused);
        }
    Value old = expression->Evaluate(scope);
    if (_step != 0)
        expression->Set(TypeConversions::Operation(old, Value::Int32(1), _step > 0 ? Op::Add : Op::Sub, _step > 0 ? "+" : "-"),
                        scope);
    return old;
}

Value CastOperatorNode::_Evaluate(ExecutionContext& scope) {
    return TypeConversions::ConvertType(expression->Evaluate(scope), castType);
}

Value ConditionalExpression::_Evaluate(ExecutionContext& scope) {
    return condition->Condition(scope) ? trueExpression->Evaluate(scope) : falseExpression->Evaluate(scope);
}

Value NullCoalescingNode::_Evaluate(ExecutionContext& scope) {
    Value a = expressionA->Evaluate(scope);
    if (!a.IsNone()) return a;
    return expressionB->Evaluate(scope);
}

// ---- statements ----

// A plain scope (a branch, a switch section) that declares nothing is its parent's own: it
// holds no variable, and the flags of break, continue and return reach the parent in any case.
template <typename F>
inline void InPlainScope(ExecutionContext& scope, const SlotRange& own, F run) {
    if (own.count == 0) return run(scope);
    ExecutionContext inner(scope, false, false, own.first, own.count);
    run(inner);
}

void ConditionalNode::Resolved() {
    auto* compare = dynamic_cast<BinaryOperatorNode*>(conditionExpression);
    _compare = compare && compare->Compares() ? compare : nullptr;
}

Value ConditionalNode::_Evaluate(ExecutionContext& scope) {
    bool taken;
    if (!(_compare && _compare->TryCompare(scope, taken))) taken = conditionExpression->Condition(scope);
    ASTNode* branch = taken ? thenStatement : elseStatement;
    if (!branch) return {};
    InPlainScope(scope, taken ? thenScope : elseScope, [&](ExecutionContext& inner) { RunBody(branch, inner); });
    return {};
}

void LoopNode::Resolved() {
    auto* list = statements && statements->_isStatementList ? static_cast<StatementsListNode*>(statements) : nullptr;
    if (list && list->statements.size() == 1) _single = list->statements[0];
    else if (statements && !list) _single = statements;
    auto* compare = dynamic_cast<BinaryOperatorNode*>(condition);
    _compare = compare && compare->Compares() ? compare : nullptr;
    if (auto* post = dynamic_cast<PostOperatorNode*>(increment)) {
        _stepSlot = post->StepSlot();
        _stepBy = post->StepBy();
    } else if (auto* pre = dynamic_cast<UnaryOperatorNode*>(increment)) {
        _stepSlot = pre->StepSlot();
        _stepBy = pre->StepBy();
    }
    _counted = loopType == LoopType::ForLoop && _compare && _stepSlot >= 0 && _compare->SlotAgainstLiteral() == _stepSlot;
}

void LoopNode::RunCounted(ExecutionContext& loop) {
    LocalVariable& v = loop.Slots()[_stepSlot];
    const std::int64_t limit = _compare->Literal();
    const Op compare = _compare->Operator();
    const Op step = _stepBy > 0 ? Op::Add : Op::Sub;
    for (;;) {
        bool go;
        if (v.declared && IsPlainIntegerKind(v.currentValue.Kind())) {
            std::int64_t x = v.currentValue.RawInt();
            switch (compare) {
                case Op::Lt: go = x < limit; break;
                case Op::Le: go = x <= limit; break;
                case Op::Gt: go = x > limit; break;
                case Op::Ge: go = x >= limit; break;
                case Op::Ne: go = x != limit; break;
                default: go = x == limit; break;
            }
        } else {
            go = condition->Condition(loop);
        }
        if (!go) return;
        RunGuard::Step();
        Body(loop);
        loop.ResumeLoop();
        if (loop.NeedBreak()) return;
        if (!(v.declared && UpdateInteger(v, step, 1))) increment->Execute(loop);
    }
}

inline void LoopNode::Advance(ExecutionContext& loop) {
    if (_stepSlot >= 0) {
        LocalVariable& v = loop.Slots()[_stepSlot];
        if (v.declared && UpdateInteger(v, _stepBy > 0 ? Op::Add : Op::Sub, 1)) return;
    }
    increment->Execute(loop);
}

Value LoopNode::_Evaluate(ExecutionContext& scope) {
    ExecutionContext loop(scope, true, false, this->scope.first, this->scope.count);
    switch (loopType) {
        case LoopType::WhileLoop:
            while (Test(loop)) {
                RunGuard::Step();
                Body(loop);
                loop.ResumeLoop();
                if (loop.NeedBreak()) break;
            }
            break;
        case LoopType::ForLoop:
            if (initialization) initialization->Execute(loop);
            if (_counted) {
                RunCounted(loop);
                break;
            }
            for (;;) {
                if (condition && !Test(loop)) break;
                RunGuard::Step();
                Body(loop);
                loop.ResumeLoop();
                if (loop.NeedBreak()) break;
                if (increment) Advance(loop);
            }
            break;
        case LoopType::DoWhileLoop:
            do {
                RunGuard::Step();
                Body(loop);
                loop.ResumeLoop();
            } while (!loop.NeedBreak() && Test(loop));
            break;
    }
    return {};
}

Value ForeachLoopNode::_Evaluate(ExecutionContext& scope) {
    ExecutionContext loop(scope, true, false, this->scope.first, this->scope.count);
    localVariable->Evaluate(loop);
    Value items = collection->Evaluate(loop);
    // The variable just declared: in the loop's own slot, or in the top scope for a "$" name.
    LocalVariable* v = localVariable->slot >= 0 ? &loop.Slots()[localVariable->slot] : loop.Top().FindHere(localVariable->symbol);
    engine::Collections::ForEachItem(items, [&](const Value& item) {
        RunGuard::Step();
        v->SetValue(item);
        if (statements) statements->Execute(loop);
        bool stop = loop.BreakSet();
        loop.ResumeLoop();
        return !stop;
    });
    return {};
}

Value SwitchBlockNode::_Evaluate(ExecutionContext& scope) {
    ExecutionContext block(scope, true, false, this->scope.first, this->scope.count);
    Value value = conditionExpression->Evaluate(block);
    bool entered = false;
    for (const SwitchSection& section : sections) {
        bool enter = entered || section.isDefault;
        for (size_t i = 0; !enter && i < section.labels.size(); ++i)
            enter = Truth(TypeConversions::Operation(value, section.labels[i]->Evaluate(block), Op::Eq, "=="));
        if (!enter) continue;
        if (section.statements)
            InPlainScope(block, section.scope, [&](ExecutionContext& inner) { section.statements->Execute(inner); });
        if (block.NeedBreak()) break;
        entered = true;
    }
    return {};
}

Value ReturnNode::_Evaluate(ExecutionContext& scope) {
    scope.Return(returnValue ? returnValue->Evaluate(scope) : Value());
    return {};
}

}  // namespace VeskScript
