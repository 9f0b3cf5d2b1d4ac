/*
 * Describes a registered method as text and runs it on values. A call goes through its checks in
 * order: an invoker must exist, the instance must cast to the declaring type, and the argument
 * count must fit. Missing arguments then come from the defaults, and exceptions derived from
 * std::exception leave as ReflectError.
 */
#include "engine/reflect/MethodInfo.h"

#include <fmt/format.h>

#include <vector>

#include "engine/reflect/ReflectError.h"

namespace engine {

std::string MethodInfo::DisplayText() const {
    const TypeInfo* r = returnType.Get();
    std::string text = isConstructor ? "" : (r ? r->FullName() : std::string("System.Void")) + " ";
    text += isConstructor ? (owner ? owner->Name() : std::string(".ctor")) : name;
    // An instantiated generic method shows its arity, so a Foo with two type arguments prints as
    // "Foo`2("; the definition prints without it.
    if (genericArity > 0 && !IsGenericDefinition()) text += fmt::format("`{}", genericArity);
    text += "(";
    for (size_t i = 0; i < params.size(); ++i) {
        if (i) text += ", ";
        const TypeInfo* t = params[i].type.Get();
        text += t ? t->FullName() : "null";
        text += " ";
        text += params[i].name;
    }
    text += ")";
    return text;
}

Value MethodInfo::Call(const Value& self, std::span<Value> args) const {
    if (!invoke)
        throw ReflectError(ReflectError::Kind::InvalidOperation, "Late bound operations cannot be performed on types or methods for which ContainsGenericParameters is true.");
    void* obj = nullptr;
    if (!isStatic && !isConstructor && self.IsNone())
        throw ReflectError(ReflectError::Kind::InvalidOperation, "Non-static method requires a target.");
    // Methods of the root object type skip the cast and get a null obj, since their invokers use
    // self itself as the instance.
    if (!isStatic && !isConstructor && owner != TypeRegistry::ObjectType()) {
        if (self.IsNone())
            throw ReflectError(ReflectError::Kind::InvalidOperation, "Non-static method requires a target.");
        const TypeInfo* t = self.Type();
        obj = t ? t->CastTo(owner, self.Ptr()) : nullptr;
        if (!obj)
            throw ReflectError(ReflectError::Kind::InvalidCast,
                               fmt::format("Object of type '{}' does not match target type '{}'.",
                                           t ? t->FullName() : "null", owner ? owner->FullName() : "null"));
    }
    if (args.size() > params.size()) throw ReflectError(ReflectError::Kind::Argument, "Parameter count mismatch.");
    try {
        // With parameters crop and amount = 1, one argument becomes {crop, 1}; no arguments fail,
        // as crop has no default.
        if (args.size() < params.size()) {
            std::vector<Value> full(args.begin(), args.end());
            for (size_t i = args.size(); i < params.size(); ++i) {
                if (!params[i].hasDefault) throw ReflectError(ReflectError::Kind::Argument, "Parameter count mismatch.");
                full.push_back(params[i].defaultValue);
            }
            return invoke(obj, self, full);
        }
        return invoke(obj, self, args);
    } catch (const ReflectError&) {
        // Passed on unchanged so that its Kind survives; the handler below marks what it catches
        // as Host.
        throw;
    } catch (const std::exception& e) {
        throw ReflectError(ReflectError::Kind::Host, e.what());
    }
}

}  // namespace engine
