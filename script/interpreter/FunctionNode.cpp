/*
 * Runs script functions and turns them into values. Call sets up a RunGuard and hands over to
 * Invoke, which running scripts reach directly. Invoke binds the arguments to frame slots or scope
 * variables, runs the body and converts the result to the declared return type. Type registers the
 * script types on first use and also fills gType, which TheType reads without registering
 * anything.
 */
#include "script/interpreter/FunctionNode.h"

#include "engine/reflect/TypeInfo.h"
#include "script/interpreter/ScriptContext.h"
#include "script/interpreter/ScriptError.h"
#include "script/interpreter/Nodes.h"
#include "script/interpreter/TypeConversions.h"

namespace VeskScript {

using engine::Value;

const engine::TypeInfo* FunctionNode::Type() {
    static const engine::TypeInfo* type = nullptr;
    if (!type) {
        ScriptContext::RegisterScriptTypes();
        type = engine::TypeRegistry::Of<FunctionNode>();
        gType = type;
    }
    return type;
}

Value FunctionNode::AsValue() const {
    auto* self = const_cast<FunctionNode*>(this);
    // The shared pointer points at this node but shares ownership of the whole tree, so the tree
    // must still be alive when the value is made.
    return Value::Object(Type(), self, engine::KeepAlive::Of(std::shared_ptr<void>(tree.lock(), self)));
}

std::string FunctionNode::ToString() const {
    std::string text = returnType ? returnType->FullName() : "void";
    text += " function(";
    for (size_t i = 0; i < parametters.size(); ++i) {
        if (i) text += ", ";
        text += parametters[i].paramType ? parametters[i].paramType->FullName() : "null";
        text += " ";
        text += parametters[i].identifier.empty() ? "Anonymous" : parametters[i].identifier;
    }
    return text + ")";
}

Value FunctionNode::Call(ScriptContext& context, std::span<Value> args) {
    RunGuard guard;
    return Invoke(context, args);
}

Value FunctionNode::Invoke(ScriptContext& context, std::span<Value> args) {
    RunGuard::EnterCall();
    struct Leave {
        ~Leave() { RunGuard::LeaveCall(); }
    } leave;
    // The caller holds the function's value, which keeps its tree alive while it runs.
    Frame frame(frameSize);
    Value result;
    ExecutionContext call(context.TopScope(), frame.Slots(), ownCount, &result);
    // Parameters bind left to right and defaults are evaluated in the call's own scope, so a
    // default can read earlier parameters: with (a, b = a) and the single argument 5, b is 5 too.
    // Arguments past the last parameter are ignored.
    for (size_t i = 0; i < parametters.size(); ++i) {
        const FunctionParam& p = parametters[i];
        Value v;
        if (i < args.size()) {
            v = TypeConversions::ConvertType(args[i], p.paramType);
        } else if (p.defaultValue) {
            v = p.defaultValue->Evaluate(call);
        } else {
            throw ScriptError("Missing argument " + p.identifier + " of " + ToString());
        }
        if (p.slot >= 0) frame.Slots()[p.slot].Declare(p.symbol, p.declared, std::move(v));
        else call.DeclareVariable(p.symbol, p.paramType, v);
    }
    if (statements) RunBody(statements, call);
    if (returnType) result = TypeConversions::ConvertType(result, returnType);
    return result;
}

}  // namespace VeskScript
