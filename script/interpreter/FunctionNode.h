#pragma once
// Script functions and lambdas: callable values. A call runs in a new scope under the top scope
// of the owner context, never under the caller's scope, so a function sees its parameters, its
// locals and the top-level variables, and nothing of its caller.
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "script/interpreter/AstNode.h"
#include "script/interpreter/ICallable.h"

namespace VeskScript {

struct FunctionParam {
    const engine::TypeInfo* paramType = nullptr;
    std::string identifier;
    Symbol symbol = 0;
    ASTNode* defaultValue = nullptr;
    int slot = -1;  // in the call's frame; none for a "$" name, which the top scope takes
    DeclaredType declared;
};

class FunctionNode final : public ASTNode, public ICallable {
public:
    const engine::TypeInfo* returnType = nullptr;  // none: void
    std::vector<FunctionParam> parametters;
    ASTNode* statements = nullptr;
    std::weak_ptr<AstTree> tree;
    // The slots of a call: the scopes of its body, the first `ownCount` the call scope's own.
    std::uint32_t frameSize = 0;
    std::uint32_t ownCount = 0;

    const char* ClassName() const override { return "FunctionNode"; }
    // "System.Int32 function(System.Int32 a, System.Int32 b)".
    std::string ToString() const override;
    engine::Value Call(ScriptContext& context, std::span<engine::Value> args) override;
    // A call from a running script: the run's limits already hold.
    engine::Value Invoke(ScriptContext& context, std::span<engine::Value> args);
    // The type of script functions as values.
    static const engine::TypeInfo* TheType() { return gType; }
    // The function as a value (it keeps its tree alive).
    engine::Value AsValue() const;
    static const engine::TypeInfo* Type();

protected:
    engine::Value _Evaluate(ExecutionContext&) override { return AsValue(); }

private:
    static inline const engine::TypeInfo* gType = nullptr;
};

}  // namespace VeskScript
