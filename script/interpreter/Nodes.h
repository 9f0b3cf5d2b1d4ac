#pragma once
// The statement and expression nodes: lists, declarations, names, literals, operators, casts,
// conditionals, loops, switch, break, continue and return.
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "script/interpreter/AstNode.h"
#include "script/interpreter/TypeConversions.h"

namespace VeskScript {

class StatementsListNode final : public ASTNode {
public:
    StatementsListNode() { _isStatementList = true; }
    std::vector<ASTNode*> statements;
    const char* ClassName() const override { return "StatementsListNode"; }
    bool MuteErrors() const override { return true; }

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
    void _Execute(ExecutionContext& scope) override { _Evaluate(scope); }
};

// Runs a body: a statement list's statements directly (a list logs nothing of its own).
inline void RunBody(ASTNode* body, ExecutionContext& scope) {
    if (body->_isStatementList) {
        auto* list = static_cast<StatementsListNode*>(body);
        for (ASTNode* s : list->statements) {
            s->Execute(scope);
            if (scope.NeedBreak()) break;
        }
        return;
    }
    body->Execute(scope);
}

// Only a carrier of argument, index and initializer lists.
class ExpressionsListNode final : public ASTNode {
public:
    std::vector<ASTNode*> expressions;
    const char* ClassName() const override { return "ExpressionsListNode"; }
    bool MuteErrors() const override { return true; }

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
};

class NoOpNode final : public ASTNode {
public:
    const char* ClassName() const override { return "NoOpNode"; }

protected:
    engine::Value _Evaluate(ExecutionContext&) override { return {}; }
};

class LitteralNode final : public ASTNode {
public:
    explicit LitteralNode(engine::Value v) : value(std::move(v)) {}
    engine::Value value;
    const char* ClassName() const override { return "LitteralNode"; }

protected:
    engine::Value _Evaluate(ExecutionContext&) override { return value; }
};

class IdentifierNode final : public ASTNode {
public:
    explicit IdentifierNode(std::string n);
    std::string name;
    Symbol symbol;
    const char* ClassName() const override { return "IdentifierNode"; }
    std::string ErrorContext() const override { return "Identifier: " + name; }
    // The variable's value without a copy, or null when the name is no variable.
    const engine::Value* PeekVariable(ExecutionContext& scope) const {
        LocalVariable* v = FindVariable(scope);
        return v ? &v->currentValue : nullptr;
    }
    // The variable the name stands for, or null (a scene path, a type, a missing name): the
    // first of its slots whose declaration has run, else the top scope's variable of the name.
    LocalVariable* FindVariable(ExecutionContext& scope) const {
        if (_slot >= 0) {
            LocalVariable& v = scope.Slots()[_slot];
            if (v.declared) return &v;
            if (!_outerSlots.empty()) return FindOuter(scope);
        }
        // The top scope's variables stay where they are: one found is kept for that top scope.
        if (_topVariable && _topSerial == scope.Top().Serial()) return _topVariable;
        return FindTop(scope);
    }
    bool ScenePath() const { return _scenePath; }
    // The one slot the name can be found in, or -1 (none, or several).
    int OnlySlot() const { return _outerSlots.empty() ? _slot : -1; }
    bool TopLevel() const { return _topLevel; }
    // A slot the name may be declared in, innermost first (the syntax tree's resolver).
    void AddSlot(std::uint32_t slot);

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
    engine::Value _Set(const engine::Value& value, ExecutionContext& scope) override;

private:
    engine::Value Lookup(ExecutionContext& scope);
    LocalVariable* FindOuter(ExecutionContext& scope) const;
    LocalVariable* FindTop(ExecutionContext& scope) const;

    bool _scenePath;  // "@name" or a name with "/"
    bool _topLevel;   // "$name"
    int _slot = -1;
    std::vector<std::uint32_t> _outerSlots;
    // A name that is no variable is looked up as a type; kept while neither the registry nor
    // the using table has changed.
    mutable const engine::TypeInfo* _type = nullptr;
    mutable std::uint64_t _typeStamp = 0;
    // The top scope's variable of the name, kept for that top scope (its variables stay where
    // they are); a miss is kept while the top scope takes no new name.
    mutable std::uint64_t _topSerial = 0;
    mutable std::uint64_t _topNames = 0;
    mutable LocalVariable* _topVariable = nullptr;
};

// The slots a scope owns in its activation's frame.
struct SlotRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

class TypeNode final : public ASTNode {
public:
    explicit TypeNode(const engine::TypeInfo* t) : baseType(t) {}
    const engine::TypeInfo* baseType;
    const char* ClassName() const override { return "TypeNode"; }

protected:
    engine::Value _Evaluate(ExecutionContext&) override { return engine::Value::Type(baseType); }
};

class LocalVariableDefinition final : public ASTNode {
public:
    LocalVariableDefinition(const engine::TypeInfo* t, std::string id, ASTNode* init)
        : variableType(t),
          identifier(std::move(id)),
          symbol(Symbols::Intern(identifier)),
          initializer(init),
          _declared(DeclaredType::Of(t)) {}
    const engine::TypeInfo* variableType;
    std::string identifier;
    Symbol symbol;
    ASTNode* initializer;
    // The slot of the declaring scope; none for a top scope (and for "$" names).
    int slot = -1;
    const char* ClassName() const override { return "LocalVariableDefinition"; }

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
    void _Execute(ExecutionContext& scope) override { _Evaluate(scope); }

private:
    DeclaredType _declared;
};

class AssignmentNode final : public ASTNode {
public:
    AssignmentNode(std::string op, ASTNode* target, ASTNode* value);
    std::string operatorStr;
    ASTNode* variable;
    ASTNode* expression;
    const char* ClassName() const override { return "AssignmentNode"; }
    std::string ErrorContext() const override { return "Operator: " + operatorStr; }

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
    void _Execute(ExecutionContext& scope) override;

private:
    Op _op;
    // x op= y on integers, y a name or an integer literal: done in the variable itself.
    bool _integerUpdate = false;
    std::int64_t _literalInteger = 0;
    std::string _symbol;  // the operator without "="
    bool _plain;
    bool _supported;
    IdentifierNode* _name;       // the target when it is a plain name
    IdentifierNode* _valueName;  // the value when it is a plain name
};

class BinaryOperatorNode final : public ASTNode {
public:
    BinaryOperatorNode(std::string op, ASTNode* a, ASTNode* b);
    std::string operatorStr;
    ASTNode* expressionA;
    ASTNode* expressionB;
    const char* ClassName() const override { return "BinaryOperatorNode"; }
    std::string ErrorContext() const override { return "Operator: " + operatorStr; }

    void Resolved() override;
    // A comparison of integers read straight from slots and literals; false when the operands
    // are not of that kind this time (the node then evaluates as it always does).
    [[gnu::always_inline]] bool TryCompare(ExecutionContext& scope, bool& result) const {
        std::int64_t x, y;
        if (_shape == Shape::Other || !IntegerOperands(scope, x, y)) return false;
        switch (_op) {
            case Op::Eq: result = x == y; return true;
            case Op::Ne: result = x != y; return true;
            case Op::Lt: result = x < y; return true;
            case Op::Gt: result = x > y; return true;
            case Op::Le: result = x <= y; return true;
            case Op::Ge: result = x >= y; return true;
            default: return false;
        }
    }
    bool Compares() const { return _shape != Shape::Other && _op >= Op::Eq && _op <= Op::Ge; }
    // A comparison of a slot's integer with an integer literal: the slot, else -1.
    int SlotAgainstLiteral() const { return _shape == Shape::SlotLiteral && Compares() ? _slotA : -1; }
    std::int64_t Literal() const { return _integerB; }
    Op Operator() const { return _op; }

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
    bool _Condition(ExecutionContext& scope) override;

private:
    [[gnu::always_inline]] static bool Integer(const LocalVariable& v, std::int64_t& out) {
        engine::ValueKind k = v.currentValue.Kind();
        if (!v.declared || k < engine::ValueKind::Char || k > engine::ValueKind::Int64) return false;
        out = v.currentValue.RawInt();
        return true;
    }
    [[gnu::always_inline]] bool IntegerOperands(ExecutionContext& scope, std::int64_t& x, std::int64_t& y) const {
        LocalVariable* slots = scope.Slots();
        switch (_shape) {
            case Shape::SlotSlot: return Integer(slots[_slotA], x) && Integer(slots[_slotB], y);
            case Shape::SlotLiteral: y = _integerB; return Integer(slots[_slotA], x);
            case Shape::LiteralSlot: x = _integerA; return Integer(slots[_slotB], y);
            case Shape::Other: break;
        }
        return false;
    }
    enum class Kind { Plain, And, Or, Is, As } _kind;
    Op _op;
    // Integer operands read straight from a slot or a literal, when both are of that shape.
    enum class Shape : std::uint8_t { Other, SlotSlot, SlotLiteral, LiteralSlot } _shape = Shape::Other;
    int _slotA = -1, _slotB = -1;
    std::int64_t _integerA = 0, _integerB = 0;
    engine::Value GeneralEvaluate(ExecutionContext& scope);
    bool GeneralCondition(ExecutionContext& scope);
    // Names and literals are read in place rather than copied.
    const engine::Value& Operand(ASTNode* node, IdentifierNode* name, LitteralNode* literal, ExecutionContext& scope,
                                 engine::Value& temp);
    IdentifierNode* _nameA;
    IdentifierNode* _nameB;
    LitteralNode* _literalA;
    LitteralNode* _literalB;
    bool _simpleB;
};

// ++ and -- on a plain name: read, add and store through the variable found once.
engine::Value StepVariable(IdentifierNode* name, ExecutionContext& scope, LocalVariable* v, bool up, bool returnOld,
                           bool unused);

class UnaryOperatorNode final : public ASTNode {
public:
    UnaryOperatorNode(std::string op, ASTNode* e);
    std::string operatorStr;
    ASTNode* expression;
    const char* ClassName() const override { return "UnaryOperatorNode"; }
    std::string ErrorContext() const override { return "Operator: " + operatorStr; }
    // ++x or --x on a name found in one slot: that slot and the step; -1 otherwise.
    int StepSlot() const {
        return _name && (_kind == Kind::Increment || _kind == Kind::Decrement) ? _name->OnlySlot() : -1;
    }
    int StepBy() const { return _kind == Kind::Increment ? 1 : -1; }

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
    void _Execute(ExecutionContext& scope) override { _Evaluate(scope); }

private:
    IdentifierNode* _name;
    enum class Kind { Minus, Not, Complement, Increment, Decrement, Other } _kind;
};

class PostOperatorNode final : public ASTNode {
public:
    PostOperatorNode(std::string op, ASTNode* e)
        : operatorStr(std::move(op)),
          expression(e),
          _name(dynamic_cast<IdentifierNode*>(e)),
          _step(operatorStr == "++" ? 1 : operatorStr == "--" ? -1 : 0) {}
    std::string operatorStr;
    ASTNode* expression;
    const char* ClassName() const override { return "PostOperatorNode"; }
    std::string ErrorContext() const override { return "Operator: " + operatorStr; }
    // x++ or x-- on a name found in one slot: that slot and the step; -1 otherwise.
    int StepSlot() const { return _name && _step ? _name->OnlySlot() : -1; }
    int StepBy() const { return _step; }

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
    void _Execute(ExecutionContext& scope) override { _Evaluate(scope); }

private:
    IdentifierNode* _name;
    int _step;  // +1 for ++, -1 for --
};

class CastOperatorNode final : public ASTNode {
public:
    CastOperatorNode(const engine::TypeInfo* t, ASTNode* e) : castType(t), expression(e) {}
    const engine::TypeInfo* castType;
    ASTNode* expression;
    const char* ClassName() const override { return "CastOperatorNode"; }
    std::string ErrorContext() const override { return "CastType: " + (castType ? castType->FullName() : "null"); }

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
};

class ConditionalExpression final : public ASTNode {
public:
    ConditionalExpression(ASTNode* c, ASTNode* t, ASTNode* f) : condition(c), trueExpression(t), falseExpression(f) {}
    ASTNode* condition;
    ASTNode* trueExpression;
    ASTNode* falseExpression;
    const char* ClassName() const override { return "ConditionalExpression"; }

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
};

// a ?? b: a unless it is none, else b (b is evaluated only then).
class NullCoalescingNode final : public ASTNode {
public:
    NullCoalescingNode(ASTNode* a, ASTNode* b) : expressionA(a), expressionB(b) {}
    ASTNode* expressionA;
    ASTNode* expressionB;
    const char* ClassName() const override { return "NullCoalescingNode"; }

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
};

class ConditionalNode final : public ASTNode {
public:
    ConditionalNode(ASTNode* c, ASTNode* t, ASTNode* e) : conditionExpression(c), thenStatement(t), elseStatement(e) {}
    ASTNode* conditionExpression;
    ASTNode* thenStatement;
    ASTNode* elseStatement;
    SlotRange thenScope, elseScope;
    const char* ClassName() const override { return "ConditionalNode"; }
    void Resolved() override;

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
    void _Execute(ExecutionContext& scope) override { _Evaluate(scope); }

private:
    const BinaryOperatorNode* _compare = nullptr;  // a comparison of integers, done without a call
};

enum class LoopType { WhileLoop = 0, ForLoop = 1, DoWhileLoop = 2 };

class LoopNode final : public ASTNode {
public:
    explicit LoopNode(LoopType t) : loopType(t) {}
    LoopType loopType;
    ASTNode* initialization = nullptr;
    ASTNode* condition = nullptr;
    ASTNode* increment = nullptr;
    ASTNode* statements = nullptr;
    SlotRange scope;
    const char* ClassName() const override { return "LoopNode"; }
    void Resolved() override;

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
    void _Execute(ExecutionContext& scope) override { _Evaluate(scope); }

private:
    [[gnu::always_inline]] bool Test(ExecutionContext& loop) {
        bool go;
        if (_compare && _compare->TryCompare(loop, go)) return go;
        return condition->Condition(loop);
    }
    void Advance(ExecutionContext& loop);
    void Body(ExecutionContext& loop) {
        if (_single) _single->Execute(loop);
        else if (statements) RunBody(statements, loop);
    }
    // A body of one statement, run without going through its list.
    ASTNode* _single = nullptr;
    // for (...; i < n; i++): i compared with a literal and stepped, the same slot.
    bool _counted = false;
    void RunCounted(ExecutionContext& loop);
    // The usual loop done without a call: a comparison of integers as the condition, a step of
    // an integer variable as the increment.
    const BinaryOperatorNode* _compare = nullptr;
    int _stepSlot = -1;
    int _stepBy = 0;
};

class ForeachLoopNode final : public ASTNode {
public:
    ForeachLoopNode(LocalVariableDefinition* v, ASTNode* c, ASTNode* s) : localVariable(v), collection(c), statements(s) {}
    LocalVariableDefinition* localVariable;
    ASTNode* collection;
    ASTNode* statements;
    SlotRange scope;
    const char* ClassName() const override { return "ForeachLoopNode"; }

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
    void _Execute(ExecutionContext& scope) override { _Evaluate(scope); }
};

struct SwitchSection {
    // Every case label of the section (a section may stand under several).
    std::vector<ASTNode*> labels;
    bool isDefault = false;
    ASTNode* statements = nullptr;
    SlotRange scope;
};

class SwitchBlockNode final : public ASTNode {
public:
    explicit SwitchBlockNode(ASTNode* c) : conditionExpression(c) {}
    ASTNode* conditionExpression;
    std::vector<SwitchSection> sections;
    SlotRange scope;
    const char* ClassName() const override { return "SwitchBlockNode"; }

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
    void _Execute(ExecutionContext& scope) override { _Evaluate(scope); }
};

class BreakNode final : public ASTNode {
public:
    const char* ClassName() const override { return "BreakNode"; }

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override {
        scope.Break();
        return {};
    }
};

class ContinueNode final : public ASTNode {
public:
    const char* ClassName() const override { return "ContinueNode"; }

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override {
        scope.Continue();
        return {};
    }
};

class ReturnNode final : public ASTNode {
public:
    explicit ReturnNode(ASTNode* v) : returnValue(v) {}
    ASTNode* returnValue;
    const char* ClassName() const override { return "ReturnNode"; }

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
    void _Execute(ExecutionContext& scope) override { scope.Return(returnValue ? returnValue->Evaluate(scope) : engine::Value()); }
};

}  // namespace VeskScript
