#pragma once
// The syntax tree's node base. A node evaluates itself in a scope and, where it denotes a
// storage place, assigns through itself. A failure passing a node logs one line
// ("Script error at line 3 Evaluating BinaryOperatorNode : Operator: +") and leaves as the same
// error, so a failure logs the line of every node it passes, innermost first.
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/Value.h"
#include "script/interpreter/ExecutionContext.h"
#include "script/interpreter/RunGuard.h"

namespace VeskScript {

class ASTNode;

// Owns the nodes of one script's tree. Script functions keep it alive while they are held as
// values (in a variable of the global context, in a hook).
class AstTree : public std::enable_shared_from_this<AstTree> {
public:
    template <typename T, typename... A>
    T* Make(int line, A&&... args) {
        auto node = std::make_unique<T>(std::forward<A>(args)...);
        node->_lineNumber = line;
        T* raw = node.get();
        _nodes.push_back(std::move(node));
        return raw;
    }
    size_t NodeCount() const { return _nodes.size(); }

private:
    std::vector<std::unique_ptr<ASTNode>> _nodes;
};

class ASTNode {
public:
    virtual ~ASTNode() = default;

    [[gnu::always_inline]] engine::Value Evaluate(ExecutionContext& scope) {
        try {
            return _Evaluate(scope);
        } catch (...) {
            Failed("Evaluating");
        }
    }
    engine::Value Set(const engine::Value& value, ExecutionContext& scope) {
        try {
            return _Set(value, scope);
        } catch (...) {
            Failed("Setting");
        }
    }

    // Evaluates for the effect only (a statement): the value is dropped.
    [[gnu::always_inline]] void Execute(ExecutionContext& scope) {
        try {
            _Execute(scope);
        } catch (...) {
            Failed("Evaluating");
        }
    }

    // The value as a condition. Comparisons answer without making a value; anything else is
    // evaluated and converted to a boolean (a failure of that conversion is the caller's).
    [[gnu::always_inline]] bool Condition(ExecutionContext& scope) {
        if (!_givesBool) return ConditionOf(Evaluate(scope));
        try {
            return _Condition(scope);
        } catch (...) {
            Failed("Evaluating");
        }
    }
    static bool ConditionOf(const engine::Value& v);

    // The node's class name, as error lines show it.
    virtual const char* ClassName() const = 0;
    virtual std::string ErrorContext() const { return {}; }
    virtual bool MuteErrors() const { return false; }
    void logError(const std::string& text) const;
    // Logs the line of this node and rethrows the failure being handled (a host failure as a
    // ScriptError with its text).
    [[noreturn]] void Failed(const char* verb) const;

    int _lineNumber = 0;
    // A statement list (bodies run its statements directly).
    bool _isStatementList = false;
    // The value is thrown away (an expression statement): the node may give none.
    bool _resultUnused = false;
    // The value is always a boolean (comparisons): _Condition gives it directly.
    bool _givesBool = false;

    static std::string SafeTostring(const engine::Value& v, const std::string& fallback);
    // "(System.Int64, System.Int64, null)": the full type name of each value.
    static std::string TypeList(std::span<const engine::Value> values);
    // "(1, 2, null)": the text of each value.
    static std::string ToStringList(std::span<const engine::Value> values);

protected:
    virtual engine::Value _Evaluate(ExecutionContext& scope);
    virtual engine::Value _Set(const engine::Value& value, ExecutionContext& scope);
    virtual bool _Condition(ExecutionContext& scope) { return ConditionOf(_Evaluate(scope)); }
    virtual void _Execute(ExecutionContext& scope) { _Evaluate(scope); }

public:
    // Called once the names below the node have their places (the tree's resolver).
    virtual void Resolved() {}
};

}  // namespace VeskScript
