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
    return v.Kind() == ValueKind::Bool ? v.AsBool() : Convert::ToBoolean(v);
}

Value ASTNode::_Evaluate(ExecutionContext&) { throw ScriptError(std::string("Cannot evaluate VeskScript.") + ClassName()); }

Value ASTNode::_Set(const Value&, ExecutionContext&) { throw ScriptError(std::string("Cannot set VeskScript.") + ClassName()); }

void ASTNode::logError(const std::string& text) const {
    if (MuteErrors()) return;
    if (!RunGuard::MayLogErrorLine()) return;
    std::string context = ErrorContext();
    engine::Log::Error(context.empty() ? text : text + " : " + context);
}

void ASTNode::Failed(const char* verb) const {
    logError(fmt::format("Script error at line {} {} {}", _lineNumber, verb, ClassName()));
    try {
        throw;
    } catch (const ScriptError&) {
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
        s->Evaluate(scope);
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

LocalVariable* IdentifierNode::LookUpVariable(ExecutionContext& scope) const {
    if (_scenePath) return nullptr;
    LocalVariable* v = _topLevel ? scope.Top().FindHere(symbol) : scope.GetVariable(symbol);
    if (v) {
        _cachedScope = &scope;
        _cachedEpoch = gVariableEpoch;
        _cachedVariable = v;
    }
    return v;
}

const Value* IdentifierNode::PeekVariable(ExecutionContext& scope) const {
    LocalVariable* v = FindVariable(scope);
    return v ? &v->currentValue : nullptr;
}

Value IdentifierNode::_Evaluate(ExecutionContext& scope) {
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
    if (_topLevel) {
        ExecutionContext& top = scope.Top();
        if (LocalVariable* v = top.FindHere(symbol)) {
            Value converted = TypeConversions::ConvertType(value, v->variableType);
            v->SetValue(converted);
            return converted;
        }
        top.DeclareVariable(symbol, TypeConversions::ObjectType(), value);
        return value;
    }
    LocalVariable* v = scope.GetVariable(symbol);
    if (!v) throw ScriptError("Cannot set " + name);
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
    scope.DeclareVariable(symbol, variableType, value);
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
    const TypeInfo* t = v.variableType;
    if (t && t->IsPrimitive() && value.Kind() == t->PrimitiveKind()) {
        v.currentValue = std::move(value);
        return unused ? Value() : v.currentValue;
    }
    return StoreConverted(name, v, value, unused);
}

const Value kOne = Value::Int32(1);
}  // namespace

Value AssignmentNode::_Evaluate(ExecutionContext& scope) {
    if (_valueName && _name && _supported && !_plain) {
        // A name on the right is read in place: nothing runs between the read and the store.
        if (const Value* v = _valueName->PeekVariable(scope))
            if (LocalVariable* target = _name->FindVariable(scope)) {
                std::uint64_t epoch = gVariableEpoch;
                Value result = TypeConversions::Operation(target->currentValue, *v, _op, _symbol);
                // A host operator may have run a script that declared something: find the name again.
                if (epoch != gVariableEpoch && !(target = _name->FindVariable(scope))) return variable->Set(result, scope);
                return StoreIn(_name, *target, std::move(result), _resultUnused);
            }
    }
    Value value = expression->Evaluate(scope);
    if (_name) {
        if (LocalVariable* v = _name->FindVariable(scope)) {
            if (_plain) return StoreIn(_name, *v, std::move(value), _resultUnused);
            if (!_supported) throw ScriptError("Unhandled operator " + operatorStr);
            std::uint64_t epoch = gVariableEpoch;
            Value result = TypeConversions::Operation(v->currentValue, value, _op, _symbol);
            if (epoch != gVariableEpoch && !(v = _name->FindVariable(scope))) return variable->Set(result, scope);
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

bool BinaryOperatorNode::_Condition(ExecutionContext& scope) {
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
    std::uint64_t epoch = gVariableEpoch;
    Value result = TypeConversions::Operation(v->currentValue, kOne, up ? Op::Add : Op::Sub, up ? "+" : "-");
    if (epoch != gVariableEpoch && !(v = name->FindVariable(scope))) {
        name->Set(result, scope);
    } else if (!returnOld || unused) {
        return StoreIn(name, *v, std::move(result), unused);
    } else {
        StoreIn(name, *v, std::move(result), true);
    }
    return returnOld ? old : result;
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
        if (LocalVariable* var = _name->FindVariable(scope)) return StepVariable(_name, scope, var, _step > 0, true, _resultUnused);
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

Value ConditionalNode::_Evaluate(ExecutionContext& scope) {
    ASTNode* branch = conditionExpression->Condition(scope) ? thenStatement : elseStatement;
    if (!branch) return {};
    ExecutionContext inner(scope, false, false);
    RunBody(branch, inner);
    return {};
}

Value LoopNode::_Evaluate(ExecutionContext& scope) {
    ExecutionContext loop(scope, true, false);
    switch (loopType) {
        case LoopType::WhileLoop:
            while (condition->Condition(loop)) {
                RunGuard::Step();
                if (statements) RunBody(statements, loop);
                loop.ResumeLoop();
                if (loop.NeedBreak()) break;
            }
            break;
        case LoopType::ForLoop:
            if (initialization) initialization->Evaluate(loop);
            for (;;) {
                if (condition && !condition->Condition(loop)) break;
                RunGuard::Step();
                if (statements) RunBody(statements, loop);
                loop.ResumeLoop();
                if (loop.NeedBreak()) break;
                if (increment) increment->Evaluate(loop);
            }
            break;
        case LoopType::DoWhileLoop:
            do {
                RunGuard::Step();
                if (statements) RunBody(statements, loop);
                loop.ResumeLoop();
            } while (!loop.NeedBreak() && condition->Condition(loop));
            break;
    }
    return {};
}

Value ForeachLoopNode::_Evaluate(ExecutionContext& scope) {
    ExecutionContext loop(scope, true, false);
    localVariable->Evaluate(loop);
    Value items = collection->Evaluate(loop);
    Symbol name = localVariable->symbol;
    engine::Collections::ForEachItem(items, [&](const Value& item) {
        RunGuard::Step();
        if (LocalVariable* v = loop.GetVariable(name)) v->SetValue(item);
        if (statements) statements->Evaluate(loop);
        bool stop = loop.BreakSet();
        loop.ResumeLoop();
        return !stop;
    });
    return {};
}

Value SwitchBlockNode::_Evaluate(ExecutionContext& scope) {
    ExecutionContext block(scope, true, false);
    Value value = conditionExpression->Evaluate(block);
    bool entered = false;
    for (const SwitchSection& section : sections) {
        bool enter = entered || section.isDefault;
        for (size_t i = 0; !enter && i < section.labels.size(); ++i)
            enter = Truth(TypeConversions::Operation(value, section.labels[i]->Evaluate(block), Op::Eq, "=="));
        if (!enter) continue;
        ExecutionContext inner(block, false, false);
        if (section.statements) section.statements->Evaluate(inner);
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
