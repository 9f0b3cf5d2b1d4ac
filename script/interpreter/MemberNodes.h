#pragma once
// Member access, calls, indexers and object creation: how scripts reach the game's fields,
// properties, methods, constructors, indexers and arrays, found by name through the registry.
//
// Lookups are cached per site, keyed by the types met there: a member access remembers what the
// name means on the last type it saw; a call remembers the overload chosen for the last group
// and argument types, and chooses again when they differ.
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/TypeInfo.h"
#include "script/interpreter/AstNode.h"
#include "script/interpreter/ICallable.h"
#include "script/interpreter/MethodDesc.h"

namespace VeskScript {

class IndexerAccessNode;
class IdentifierNode;

// A method group as a value: the group and the instance it was reached through.
struct BoundMethodGroup {
    std::shared_ptr<MethodDesc> group;
    engine::Value instance;
    static const engine::TypeInfo* Type();
    static engine::Value Make(std::shared_ptr<MethodDesc> group, const engine::Value& instance);
    static const BoundMethodGroup* Of(const engine::Value& v);
};

class MemberAccessNode final : public ASTNode {
public:
    MemberAccessNode(ASTNode* target, std::string n) : variable(target), name(std::move(n)) {}
    ASTNode* variable;
    std::string name;
    std::vector<const engine::TypeInfo*> genericParametters;
    bool hasGenericParametters = false;

    const char* ClassName() const override { return "MemberAccessNode"; }
    std::string ErrorContext() const override;

    // For a call: the method group and the instance it is called on, without making a value of
    // the group; anything else the name means comes back as the result with `group` empty.
    engine::Value EvaluateForCall(ExecutionContext& scope, engine::Value& instance, std::shared_ptr<MethodDesc>& group);

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
    engine::Value _Set(const engine::Value& value, ExecutionContext& scope) override;

private:
    struct Meaning {
        const engine::TypeInfo* type = nullptr;
        std::uint64_t generation = 0;
        const engine::FieldInfo* field = nullptr;
        const engine::TypeInfo* owner = nullptr;  // the field's declaring type
        std::shared_ptr<MethodDesc> group;
    };
    const Meaning& Resolve(const engine::TypeInfo* type);
    // The value before the dot, with its type and, unless it names a type, the instance.
    engine::Value Target(ExecutionContext& scope, const engine::TypeInfo*& type, engine::Value& instance);
    engine::Value Lookup(ExecutionContext& scope, engine::Value& instance, std::shared_ptr<MethodDesc>& group);
    void WriteBackStruct(const engine::Value& target, ExecutionContext& scope);
    Meaning _meaning;
};

class MethodCallNode final : public ASTNode {
public:
    MethodCallNode(ASTNode* callee, std::vector<ASTNode*> args);
    ASTNode* method;
    std::vector<ASTNode*> parametters;
    const char* ClassName() const override { return "MethodCallNode"; }
    std::string ErrorContext() const override;

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
    void _Execute(ExecutionContext& scope) override { _Evaluate(scope); }

private:
    engine::Value CallGroup(const std::shared_ptr<MethodDesc>& group, const engine::Value& instance,
                            std::span<engine::Value> args);
    MemberAccessNode* _member;  // the callee when it is a member access
    IdentifierNode* _calleeName;  // the callee when it is a name
    // The overload chosen for the last group and argument types met here.
    const engine::MethodInfo* _methodInfo = nullptr;
    const MethodDesc* _cachedGroup = nullptr;
    std::shared_ptr<MethodDesc> _cachedGroupRef;
    std::uint64_t _cachedGeneration = 0;
    std::vector<const engine::TypeInfo*> _cachedTypes;
};

class IndexerAccessNode final : public ASTNode, public ICleanable {
public:
    IndexerAccessNode(ASTNode* target, std::vector<ASTNode*> indices) : variable(target), indicesExpression(std::move(indices)) {}
    ASTNode* variable;
    std::vector<ASTNode*> indicesExpression;
    // a?[i]: none when a is none.
    bool nullConditional = false;
    std::weak_ptr<AstTree> tree;

    const char* ClassName() const override { return "IndexerAccessNode"; }
    void Cleanup() override;
    // Writes a struct back where the last read through this node found it.
    void SetBack(const engine::Value& value);

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;
    engine::Value _Set(const engine::Value& value, ExecutionContext& scope) override;

private:
    std::vector<engine::Value> ResolveIndices(ExecutionContext& scope, const engine::TypeInfo* targetType);
    std::vector<int> ArrayIndices(ExecutionContext& scope);
    const engine::IndexerInfo* _indexerProperty = nullptr;
    const engine::TypeInfo* _indexerTarget = nullptr;
    std::uint64_t _indexerGeneration = 0;
    std::vector<const engine::TypeInfo*> _indexerTypes;
    engine::Value _arrayCached;
    std::vector<engine::Value> _indicesCached;
    bool _cachedIsArray = false;
};

class ObjectCreationNode final : public ASTNode {
public:
    explicit ObjectCreationNode(const engine::TypeInfo* t) : objectType(t) {}
    const engine::TypeInfo* objectType;
    bool hasParametters = false;
    std::vector<ASTNode*> parametters;
    bool hasInitializer = false;
    std::vector<ASTNode*> arrayInitializer;
    std::vector<ASTNode*> arrayDimentions;
    // new[] { ... }: the element type is the items' common type, else the root object type.
    bool implicitElementType = false;

    const char* ClassName() const override { return "ObjectCreationNode"; }
    std::string ErrorContext() const override;

protected:
    engine::Value _Evaluate(ExecutionContext& scope) override;

private:
    engine::Value CreateArray(ExecutionContext& scope);
    engine::Value CreateObject(ExecutionContext& scope);
};

}  // namespace VeskScript
