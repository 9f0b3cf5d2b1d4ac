#pragma once
// Methods, constructors and indexers of a registered type: their parameters (with defaults),
// their result type and an invoker over a span of values.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Value.h"

namespace engine {

struct ParamInfo {
    std::string name;
    TypeRef type;
    bool hasDefault = false;
    Value defaultValue;
};

class MethodInfo {
public:
    // `obj` is the instance as the declaring type (null for static methods and constructors);
    // `self` is the value it came from. Arguments are already of the parameters' types, one
    // per parameter.
    using Invoker = std::function<Value(void* obj, const Value& self, std::span<Value> args)>;
    // Makes the method for given type arguments (generic definitions only).
    using Instantiator = std::function<std::shared_ptr<const MethodInfo>(std::span<const TypeInfo* const>)>;

    std::string name;
    const TypeInfo* owner = nullptr;
    bool isStatic = false;
    bool isConstructor = false;
    std::vector<ParamInfo> params;
    TypeRef returnType;  // void when empty
    int genericArity = 0;
    Instantiator instantiate;
    Invoker invoke;
    unsigned flags = Scripts;
    // Tells overloads apart when a type is registered again.
    std::string signature;

    bool IsGenericDefinition() const { return genericArity > 0 && static_cast<bool>(instantiate); }
    // "System.Int32 Add(System.Int32 a, System.Int32 b)".
    std::string DisplayText() const;
    // Calls it: casts the instance to the declaring type, fills missing arguments with their
    // defaults; errors (host exceptions included) come out as ReflectError.
    Value Call(const Value& self, std::span<Value> args) const;
};

struct IndexerInfo {
    std::vector<ParamInfo> params;
    TypeRef valueType;
    std::function<Value(void* obj, const Value& self, std::span<Value> index)> get;
    std::function<void(void* obj, const Value& self, std::span<Value> index, const Value& value)> set;
    const TypeInfo* owner = nullptr;
    std::string signature;
};

}  // namespace engine
