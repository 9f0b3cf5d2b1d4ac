/*
 * Evaluates the parts of script expressions that reach into objects: member access, calls,
 * indexers, and the creation of objects and arrays. A call evaluates its arguments, asks its
 * member node for a value or a method group, then picks an overload and invokes it. Member, call
 * and indexer nodes remember what they last resolved and compare it with the type registry's
 * generation, so a change there forces a new lookup. An indexer that yields a struct also
 * remembers its target and indices, because a member set on that struct has to be stored back into
 * the container.
 */
#include "script/interpreter/MemberNodes.h"

#include <fmt/format.h>

#include <new>

#include "engine/reflect/Collections.h"
#include "engine/reflect/Convert.h"
#include "script/interpreter/FunctionNode.h"
#include "script/interpreter/Nodes.h"
#include "script/interpreter/SceneLookup.h"
#include "script/interpreter/ScriptContext.h"
#include "script/interpreter/ScriptError.h"
#include "script/interpreter/TypeConversions.h"

namespace VeskScript {

using engine::Collections;
using engine::Convert;
using engine::TypeInfo;
using engine::TypeRegistry;
using engine::Value;
using engine::ValueKind;

namespace {

std::string NameOf(const TypeInfo* t) { return t ? t->FullName() : "null"; }

[[noreturn]] void NoObject() { throw ScriptError("Object reference not set to an instance of an object."); }

// What a field of `owner` is read or written on: none when it is static.
void* FieldObject(const engine::FieldInfo& field, const TypeInfo* owner, const TypeInfo* type, const Value& instance) {
    if (field.isStatic) return nullptr;
    if (instance.IsNone()) throw ScriptError("Non-static field requires a target.");
    // The pointer is cast from the value's own type to the type that declares the field, since a
    // base part may lie at another address.
    return type->CastTo(owner, instance.Ptr());
}

// Values of a call or creation: on the stack for the usual few.
class Arguments {
public:
    // Builds n empty values for the caller to fill by index. All n must exist from the start,
    // because assignment and the destructor both need constructed values.
    explicit Arguments(size_t n) : _n(n) {
        if (n > kInline) {
            _heap.resize(n);
        } else {
            for (size_t i = 0; i < n; ++i) new (Inline() + i) Value();
        }
    }
    // The values of `nodes`, evaluated in order.
    Arguments(const std::vector<ASTNode*>& nodes, ExecutionContext& scope) : _n(nodes.size()) {
        if (_n > kInline) {
            _heap.reserve(_n);
            for (ASTNode* n : nodes) _heap.push_back(n->Evaluate(scope));
            return;
        }
        // Counts the values already built in the raw storage. A constructor that throws gets no
        // destructor call, so the handler destroys them itself: if the third of four arguments
        // throws, made is 2 and slots 0 and 1 are destroyed.
        size_t made = 0;
        try {
            for (; made < _n; ++made) new (Inline() + made) Value(nodes[made]->Evaluate(scope));
        } catch (...) {
            for (size_t i = 0; i < made; ++i) Inline()[i].~Value();
            throw;
        }
    }
    ~Arguments() {
        if (_n <= kInline)
            for (size_t i = 0; i < _n; ++i) Inline()[i].~Value();
    }
    // A default copy would duplicate the raw bytes of live values, and both copies would then
    // destroy them.
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    Value& operator[](size_t i) { return _n > kInline ? _heap[i] : Inline()[i]; }
    std::span<Value> Span() { return _n > kInline ? std::span<Value>(_heap) : std::span<Value>(Inline(), _n); }

private:
    // Up to 6 values live in _storage and _heap stays empty; 7 or more all go to _heap. The
    // constructors, the accessors and the destructor test against this same limit and must keep
    // agreeing.
    static constexpr size_t kInline = 6;
    Value* Inline() { return reinterpret_cast<Value*>(_storage); }
    size_t _n;
    // Raw bytes, so unused slots cost nothing; a slot holds a Value only after placement new.
    alignas(Value) unsigned char _storage[kInline * sizeof(Value)];
    std::vector<Value> _heap;
};

// Finds the ICallable in a value, or gives null. FunctionNode has two bases, so its ICallable part
// may sit at an offset from the stored pointer: the pointer must first become a FunctionNode, or
// go through CastTo for other types.
ICallable* AsCallable(const Value& v) {
    const TypeInfo* t = v.Type();
    if (!t || v.Kind() != ValueKind::Object) return nullptr;
    if (t == FunctionNode::Type()) return static_cast<FunctionNode*>(v.Ptr());
    // Looked up once and kept. The call to FunctionNode::Type above has already registered the
    // script types, so ICallable is known by now; keep that order.
    static const TypeInfo* callable = TypeRegistry::Of<ICallable>();
    if (!callable || !callable->IsAssignableFrom(t)) return nullptr;
    return static_cast<ICallable*>(t->CastTo(callable, v.Ptr()));
}

// The count and each type must match exactly, with no regard to conversions: types cached for
// (Int32, Int32) do not serve (Int32, String).
bool SameTypes(const std::vector<const TypeInfo*>& cached, std::span<const Value> values) {
    if (cached.size() != values.size()) return false;
    for (size_t i = 0; i < values.size(); ++i)
        if (cached[i] != values[i].Type()) return false;
    return true;
}

std::string TypeNames(const std::vector<const TypeInfo*>& types) {
    std::string out = "(";
    for (size_t i = 0; i < types.size(); ++i) {
        if (i) out += ", ";
        out += NameOf(types[i]);
    }
    return out + ")";
}

}  // namespace

// ---- method groups as values ----

const TypeInfo* BoundMethodGroup::Type() {
    static const TypeInfo* type = nullptr;
    if (!type) {
        ScriptContext::RegisterScriptTypes();
        type = TypeRegistry::Of<BoundMethodGroup>();
    }
    return type;
}

// The returned value carries the keep-alive of the new object, so the bound group lives as long as
// the value does. The instance is stored with it, which lets a later call find its target.
Value BoundMethodGroup::Make(std::shared_ptr<MethodDesc> group, const Value& instance) {
    BoundMethodGroup* bound;
    engine::KeepAlive keep = engine::KeepAlive::Make<BoundMethodGroup>(bound);
    bound->group = std::move(group);
    bound->instance = instance;
    return Value::Object(Type(), bound, std::move(keep));
}

const BoundMethodGroup* BoundMethodGroup::Of(const Value& v) {
    if (v.Kind() != ValueKind::Object || v.Type() != Type()) return nullptr;
    return static_cast<const BoundMethodGroup*>(v.Ptr());
}

// ---- member access ----

std::string MemberAccessNode::ErrorContext() const {
    std::string text = name.empty() ? "(null)" : name;
    if (hasGenericParametters) {
        text += "<";
        for (size_t i = 0; i < genericParametters.size(); ++i) {
            if (i) text += ", ";
            text += NameOf(genericParametters[i]);
        }
        text += ">";
    }
    return text;
}

// Decides what the name means on a type and keeps the last answer. A field-like member wins over
// methods; methods are sought from the type up through its bases, and the first type with
// overloads ends the search. Finding nothing is remembered too, and the callers decide what to do
// then. The reference points into the cache, so resolving another type through this node
// overwrites it.
const MemberAccessNode::Meaning& MemberAccessNode::Resolve(const TypeInfo* type) {
    std::uint64_t generation = TypeRegistry::Generation();
    if (_meaning.type == type && _meaning.generation == generation) return _meaning;
    Meaning m;
    m.type = type;
    m.generation = generation;
    if (type) {
        m.field = type->FindScriptMember(name, &m.owner);
        if (!m.field) {
            auto methodsOf = [&](const TypeInfo* t) {
                auto group = TypeConversions::ResolveMethod(t, name);
                if (!group->overloads().empty()) m.group = std::move(group);
            };
            for (const TypeInfo* t = type; t && !m.group; t = t->Base()) methodsOf(t);
            // Every value also answers the root object's methods (ToString, Equals).
            if (!m.group) methodsOf(TypeRegistry::ObjectType());
        }
    }
    // Reading the generation may have made types (the object's groups): note the latest one.
    m.generation = TypeRegistry::Generation();
    _meaning = std::move(m);
    return _meaning;
}

// Sorts the left side into static or instance access. When it is a type, instance stays none,
// which makes FieldObject refuse non-static fields; otherwise type and instance both come from the
// value. The value itself is returned so that _Set can store a changed struct back.
Value MemberAccessNode::Target(ExecutionContext& scope, const TypeInfo*& type, Value& instance) {
    if (!variable) throw ScriptError("Unresolved variable for member access " + name);
    Value target = variable->Evaluate(scope);
    if (target.IsNone()) NoObject();
    if (target.Kind() == ValueKind::Type) {
        type = target.AsType();
    } else {
        type = target.Type();
        instance = target;
    }
    return target;
}

// Gives a value or a group, not both: when the name means methods, group is set and the returned
// value is none. The component lookup comes last, so a registered member hides a component of the
// same name.
Value MemberAccessNode::Lookup(ExecutionContext& scope, Value& instance, std::shared_ptr<MethodDesc>& group) {
    const TypeInfo* type;
    Target(scope, type, instance);
    const Meaning& m = Resolve(type);
    if (m.field) {
        if (!m.field->get) throw ScriptError("Cannot read member " + name + " of " + NameOf(type));
        return m.field->get(FieldObject(*m.field, m.owner, type, instance), instance);
    }
    if (m.group) {
        group = m.group;
        return {};
    }
    if (SceneLookup::IsSceneObject(instance)) return SceneLookup::Component(instance, name);
    throw ScriptError("Invalid Member " + name + " on " + NameOf(type));
}

Value MemberAccessNode::_Evaluate(ExecutionContext& scope) {
    Value instance;
    std::shared_ptr<MethodDesc> group;
    Value result = Lookup(scope, instance, group);
    if (!group) return result;
    // Outside a direct call the group has to carry its instance along, as when obj.Method is kept
    // in a variable and called later.
    return BoundMethodGroup::Make(std::move(group), instance);
}

// The way in for MethodCallNode: group and instance go back separately, so a direct call makes no
// BoundMethodGroup. The handler yields no value, so Failed must not return.
Value MemberAccessNode::EvaluateForCall(ExecutionContext& scope, Value& instance, std::shared_ptr<MethodDesc>& group) {
    try {
        return Lookup(scope, instance, group);
    } catch (...) {
        Failed("Evaluating");
    }
}

Value MemberAccessNode::_Set(const Value& value, ExecutionContext& scope) {
    const TypeInfo* type;
    Value instance;
    Value target = Target(scope, type, instance);
    const Meaning& m = Resolve(type);
    if (!m.field) throw ScriptError("Cannot set member " + name + " of " + NameOf(type));
    if (!m.field->set) throw ScriptError("Property set method not found.");
    // Converted before the setter runs, so a conversion that throws leaves the target unchanged.
    // The converted value is also the result of the assignment.
    Value converted = TypeConversions::ConvertType(value, m.field->valueType.Get());
    m.field->set(FieldObject(*m.field, m.owner, type, instance), converted);
    // Must follow the set: for list[0].x = 1, the struct read from list[0] is changed first and
    // then stored into the list again.
    WriteBackStruct(target, scope);
    return converted;
}

// Acts only on a struct that came straight from an indexer. That indexer's remembered target and
// indices are fresh, because Target has just evaluated it.
void MemberAccessNode::WriteBackStruct(const Value& target, ExecutionContext&) {
    if (target.Kind() != ValueKind::Struct) return;
    if (auto* indexer = dynamic_cast<IndexerAccessNode*>(variable)) indexer->SetBack(target);
}

// ---- calls ----

MethodCallNode::MethodCallNode(ASTNode* callee, std::vector<ASTNode*> args)
    : method(callee),
      parametters(std::move(args)),
      _member(dynamic_cast<MemberAccessNode*>(callee)),
      _calleeName(dynamic_cast<IdentifierNode*>(callee)) {}

std::string MethodCallNode::ErrorContext() const {
    return fmt::format("{} Params({})", _methodInfo ? _methodInfo->DisplayText() : std::string("Unresolved Method"),
                       parametters.size());
}

Value MethodCallNode::_Evaluate(ExecutionContext& scope) {
    // Arguments run before the callee is looked at: in a.f(g()), g runs first and a is evaluated
    // after it. The span below is only a view into args, so args has to outlive the call.
    Arguments args(parametters, scope);
    std::span<Value> values = args.Span();

    // A script function held in a variable: called straight away.
    if (_calleeName)
        if (const Value* held = _calleeName->PeekVariable(scope))
            if (held->Kind() == ValueKind::Object && held->MadeType() == FunctionNode::TheType() && held->MadeType()) {
                // The test above also asks for a MadeType that is not null, because TheType is
                // null until FunctionNode::Type has run and two nulls must not count as a match.
                Value callee = *held;  // keeps the function's tree alive while it runs
                auto* f = static_cast<FunctionNode*>(callee.Ptr());
                try {
                    // Invoke rather than Call, since the running script already has its RunGuard
                    // and Call would set up another.
                    return f->Invoke(*scope.Owner(), values);
                } catch (...) {
                    // The caught exception travels inside the new one, so each failing script call
                    // adds its own message without losing the cause.
                    throw ScriptError("Script function call failed " + f->ToString() + " with parametters " + TypeList(values),
                                      std::current_exception());
                }
            }

    Value instance;
    std::shared_ptr<MethodDesc> group;
    Value callee;
    if (_member) {
        callee = _member->EvaluateForCall(scope, instance, group);
    } else {
        callee = method->Evaluate(scope);
        // A method group that was stored as a value is unpacked here and then takes the same path
        // as a direct member call, on the instance it was bound to.
        if (const BoundMethodGroup* bound = BoundMethodGroup::Of(callee)) {
            group = bound->group;
            instance = bound->instance;
        }
    }
    // Groups must be handled first: when a member means methods, callee is none, and the null test
    // below would report it as unresolved.
    if (group) return CallGroup(group, instance, values);
    if (callee.IsNone()) throw ScriptError("Unresolved Method on null with parametters " + TypeList(values));
    if (ICallable* f = AsCallable(callee)) {
        // `callee` keeps the function's tree alive while it runs.
        try {
            return f->Call(*scope.Owner(), values);
        } catch (...) {
            throw ScriptError("Script function call failed " + f->ToString() + " with parametters " + TypeList(values),
                              std::current_exception());
        }
    }
    throw ScriptError("Unresolved Method on " + SafeTostring(callee, "null") + " with parametters " + TypeList(values));
}

// Picks the overload for the argument types, converts the arguments and makes the call. The choice
// is kept in the node, so a call in a loop with the same types resolves only once.
Value MethodCallNode::CallGroup(const std::shared_ptr<MethodDesc>& group, const Value& instance, std::span<Value> args) {
    if (group->overloads().empty()) throw ScriptError("Missing Method " + group->ToString());
    std::uint64_t generation = TypeRegistry::Generation();
    // The remembered method serves only the same group, registry generation and argument types.
    // Calling f(1) and then f("a") from the same place resolves twice.
    if (!_methodInfo || _cachedGroup != group.get() || _cachedGeneration != generation || !SameTypes(_cachedTypes, args)) {
        std::vector<const TypeInfo*> types = TypeConversions::GetTypes(args);
        std::span<const TypeInfo* const> generic;
        // Only type arguments written in the script are passed on; without them the span stays
        // empty.
        if (_member && _member->hasGenericParametters) generic = _member->genericParametters;
        const engine::MethodInfo* chosen = group->resolveMethod(types, generic, nullptr);
        if (!chosen)
            throw ScriptError("Unresolved Signature " + group->ToString() + " with parametters " + TypeList(args));
        _methodInfo = chosen;
        // Holding the group keeps its address from being reused, so the raw pointer comparison
        // above cannot match a different group.
        _cachedGroupRef = group;
        _cachedGroup = group.get();
        // Read again after resolving, which may itself make types; the earlier number would then
        // miss on the next call.
        _cachedGeneration = TypeRegistry::Generation();
        _cachedTypes = std::move(types);
    }
    // Kept in a local because the call may enter this node again, as recursion does, and replace
    // _methodInfo.
    const engine::MethodInfo* m = _methodInfo;
    RunGuard::Step();
    // One slot for each declared parameter, not for each argument: with three parameters and two
    // arguments, the first two are converted and the third takes its default value.
    Arguments call(m->params.size());
    for (size_t i = 0; i < m->params.size(); ++i)
        call[i] = i < args.size() ? TypeConversions::ConvertType(args[i], m->params[i].type.Get()) : m->params[i].defaultValue;
    try {
        return m->Call(instance, call.Span());
    } catch (...) {
        throw ScriptError("Method call failed " + group->ToString() + " with parametters " + TypeList(args),
                          std::current_exception());
    }
}

// ---- indexers ----

void IndexerAccessNode::Cleanup() {
    _arrayCached = Value();
    _indicesCached.clear();
}

std::vector<int> IndexerAccessNode::ArrayIndices(ExecutionContext& scope) {
    std::vector<int> out;
    out.reserve(indicesExpression.size());
    for (ASTNode* n : indicesExpression) out.push_back(Convert::ToInt32(n->Evaluate(scope)));
    return out;
}

// Evaluates the indices and leaves the matching indexer in _indexerProperty, which the callers
// read right after. They must call this first, because the property may still be the one resolved
// for another target type.
std::vector<Value> IndexerAccessNode::ResolveIndices(ExecutionContext& scope, const TypeInfo* targetType) {
    std::vector<Value> values;
    values.reserve(indicesExpression.size());
    for (ASTNode* n : indicesExpression) values.push_back(n->Evaluate(scope));
    std::uint64_t generation = TypeRegistry::Generation();
    if (!_indexerProperty || _indexerTarget != targetType || _indexerGeneration != generation ||
        !SameTypes(_indexerTypes, values)) {
        std::vector<const TypeInfo*> types = TypeConversions::GetTypes(values);
        const engine::IndexerInfo* ix = TypeConversions::ResolveIndexer(targetType, types);
        if (!ix) throw ScriptError("No indexer of " + NameOf(targetType) + " takes " + TypeList(values));
        _indexerProperty = ix;
        _indexerTarget = targetType;
        // Taken after resolving for the same reason as in CallGroup.
        _indexerGeneration = TypeRegistry::Generation();
        _indexerTypes = std::move(types);
    }
    const auto& params = _indexerProperty->params;
    for (size_t i = 0; i < values.size() && i < params.size(); ++i)
        values[i] = TypeConversions::ConvertType(values[i], params[i].type.Get());
    // Fills in optional parameters, so the list can be longer than what the script wrote: one
    // index for an indexer with two parameters gives two values, the second a default.
    for (size_t i = values.size(); i < params.size(); ++i) values.push_back(params[i].defaultValue);
    return values;
}

Value IndexerAccessNode::_Evaluate(ExecutionContext& scope) {
    Value target = variable->Evaluate(scope);
    if (target.IsNone()) {
        // The indices are not evaluated in this case, so their side effects do not happen either.
        if (nullConditional) return {};
        NoObject();
    }
    if (engine::ScriptArray* array = Collections::AsArray(target)) {
        std::vector<int> index = ArrayIndices(scope);
        Value v = array->Get(index);
        // Only a struct can need storing back, so other elements leave the remembered access
        // alone.
        if (v.Kind() == ValueKind::Struct) {
            _arrayCached = target;
            _indicesCached.clear();
            // Kept as values so that arrays and indexers share one list; _cachedIsArray tells
            // SetBack how to read it.
            for (int i : index) _indicesCached.push_back(Value::Int32(i));
            _cachedIsArray = true;
            ScriptContext::AddToCLeanupList(this, tree);
        }
        return v;
    }
    const TypeInfo* type = target.Type();
    std::vector<Value> index = ResolveIndices(scope, type);
    // The indices are remembered converted and with defaults filled in, so SetBack reaches the
    // same element without evaluating them again: list[Next()].x = 1 calls Next once.
    _arrayCached = target;
    _indicesCached = index;
    _cachedIsArray = false;
    void* obj = type->CastTo(_indexerProperty->owner, target.Ptr());
    Value v = _indexerProperty->get(obj, target, _indicesCached);
    if (v.Kind() == ValueKind::Struct) ScriptContext::AddToCLeanupList(this, tree);
    return v;
}

// The target and its indices are evaluated before the value is converted, because the array's
// element type or the indexer's value type decides the conversion.
Value IndexerAccessNode::_Set(const Value& value, ExecutionContext& scope) {
    Value target = variable->Evaluate(scope);
    if (target.IsNone()) NoObject();
    if (engine::ScriptArray* array = Collections::AsArray(target)) {
        std::vector<int> index = ArrayIndices(scope);
        array->Set(index, TypeConversions::ConvertType(value, array->ElementType()));
        return value;
    }
    const TypeInfo* type = target.Type();
    std::vector<Value> index = ResolveIndices(scope, type);
    Value converted = TypeConversions::ConvertType(value, _indexerProperty->valueType.Get());
    if (!_indexerProperty->set) throw ScriptError("Property set method not found.");
    void* obj = type->CastTo(_indexerProperty->owner, target.Ptr());
    _indexerProperty->set(obj, target, index, converted);
    return converted;
}

// Stores a changed struct where _Evaluate last read it from. With no remembered target or indices
// there is nowhere to store it, and the call does nothing.
void IndexerAccessNode::SetBack(const Value& value) {
    if (_arrayCached.IsNone() || _indicesCached.empty()) return;
    if (_cachedIsArray) {
        if (engine::ScriptArray* array = Collections::AsArray(_arrayCached)) {
            std::vector<int> index;
            // Reads back the numbers that _Evaluate wrapped with Value::Int32.
            for (const Value& i : _indicesCached) index.push_back(static_cast<int>(i.RawInt()));
            array->Set(index, value);
        }
        Cleanup();
        return;
    }
    // An indexer with no setter has no place to store the struct, so this returns without an
    // error.
    if (!_indexerProperty || !_indexerProperty->set) return;
    const TypeInfo* type = _arrayCached.Type();
    void* obj = type->CastTo(_indexerProperty->owner, _arrayCached.Ptr());
    _indexerProperty->set(obj, _arrayCached, _indicesCached, value);
}

// ---- object creation ----

std::string ObjectCreationNode::ErrorContext() const {
    std::string text = objectType ? objectType->FullName() : "Unresolved Type";
    if (!arrayDimentions.empty()) text += fmt::format(" Dimentions:{}", arrayDimentions.size());
    if (hasInitializer) text += fmt::format(" Initializer:{}", arrayInitializer.size());
    return text;
}

Value ObjectCreationNode::_Evaluate(ExecutionContext& scope) {
    // Charged before anything is evaluated or built, so a creation that goes on to fail has been
    // counted too.
    engine::AllocationBudget::Charge(64);
    // The implicit form is tested first because it works without objectType: CreateArray finds the
    // element type from the items.
    if (implicitElementType || (objectType && objectType->IsArray())) return CreateArray(scope);
    if (!objectType) throw ScriptError("Unresolved Type");
    return CreateObject(scope);
}

// Handles three forms: items alone, whose element type is worked out; lengths alone; and a typed
// array with an initializer, whose lengths come from the nesting of its lists.
Value ObjectCreationNode::CreateArray(ExecutionContext& scope) {
    if (implicitElementType) {
        std::vector<Value> items;
        for (ASTNode* n : arrayInitializer) items.push_back(n->Evaluate(scope));
        const TypeInfo* element = nullptr;
        // The element type is the one type that all items share. An empty list, an item without a
        // type or mixed types fall back to the root object type, so 1, 2 gives an Int32 array and
        // 1, "a" an object array.
        bool same = !items.empty();
        for (const Value& v : items) {
            if (!v.Type() || (element && v.Type() != element)) same = false;
            if (!element) element = v.Type();
        }
        if (!same) element = TypeRegistry::ObjectType();
        // The implicit form makes arrays of rank 1 only.
        const TypeInfo* arrayType = TypeConversions::MakeArrayType(element, 1);
        int length = static_cast<int>(items.size());
        Value array = Collections::NewArray(arrayType, std::span<const int>(&length, 1));
        engine::ScriptArray* a = Collections::AsArray(array);
        for (int i = 0; i < length; ++i) a->Set(std::span<const int>(&i, 1), TypeConversions::ConvertType(items[static_cast<size_t>(i)], element));
        return array;
    }
    const TypeInfo* element = objectType->ElementType();
    const int rank = objectType->Rank();
    if (!hasInitializer) {
        std::vector<int> lengths;
        for (ASTNode* n : arrayDimentions) lengths.push_back(Convert::ToInt32(n->Evaluate(scope)));
        if (static_cast<int>(lengths.size()) != rank)
            throw ScriptError(fmt::format("An array of rank {} needs {} dimensions", rank, rank));
        // Negative lengths are refused before the array is made.
        for (int l : lengths)
            if (l < 0) throw ScriptError("Arithmetic operation resulted in an overflow.");
        return Collections::NewArray(objectType, lengths);
    }
    // The lengths: the initializer's count, then the count of the first nested list at each depth.
    std::vector<int> lengths{static_cast<int>(arrayInitializer.size())};
    // Walks down through the first item of each list: {{1, 2, 3}, {4, 5, 6}} with rank 2 gives the
    // lengths 2 and 3. An empty outer list has no first item to follow, so it throws when the rank
    // is above 1.
    const std::vector<ASTNode*>* level = &arrayInitializer;
    for (int d = 1; d < rank; ++d) {
        auto* nested = level->empty() ? nullptr : dynamic_cast<ExpressionsListNode*>((*level)[0]);
        if (!nested) throw ScriptError(fmt::format("An array of rank {} needs nested initializers", rank));
        lengths.push_back(static_cast<int>(nested->expressions.size()));
        level = &nested->expressions;
    }
    Value array = Collections::NewArray(objectType, lengths);
    engine::ScriptArray* a = Collections::AsArray(array);
    // A zero length leaves no element to fill, and the loop below would begin at index 0, which
    // does not exist.
    for (int l : lengths)
        if (l == 0) return array;
    // Every index tuple: the first index fastest, then the last, then the one before it...
    std::vector<int> index(static_cast<size_t>(rank), 0);
    // Item expressions are evaluated in this order, so their side effects follow it. For lengths 2
    // and 3 the tuples are (0,0), (1,0), (0,1), (1,1), (0,2), (1,2).
    for (;;) {
        const std::vector<ASTNode*>* items = &arrayInitializer;
        ASTNode* node = nullptr;
        // Follows one index tuple from the outer list down to its item. A list shorter than the
        // first one at its depth is caught here, once the walk reaches the gap; elements before it
        // have been set by then.
        for (int d = 0; d < rank; ++d) {
            int at = index[static_cast<size_t>(d)];
            if (at >= static_cast<int>(items->size()))
                throw ScriptError(fmt::format("An array initializer of length {} is expected", lengths[static_cast<size_t>(d)]));
            node = (*items)[static_cast<size_t>(at)];
            if (d + 1 < rank) {
                auto* nested = dynamic_cast<ExpressionsListNode*>(node);
                if (!nested) throw ScriptError("A nested array initializer is expected");
                items = &nested->expressions;
            }
        }
        a->Set(index, TypeConversions::ConvertType(node->Evaluate(scope), element));
        // Advance: index 0, then rank-1, rank-2, ... 1.
        int d = 0;
        for (;;) {
            if (++index[static_cast<size_t>(d)] < lengths[static_cast<size_t>(d)]) break;
            index[static_cast<size_t>(d)] = 0;
            // Coming back to 0 means that each position has wrapped and the array is full. With
            // rank 3 the carry goes 0, 2, 1, 0; with rank 1 the next position is 0 again, so the
            // first wrap ends the loop.
            d = d == 0 ? rank - 1 : d - 1;
            if (d == 0) return array;
        }
    }
}

// Prefers a constructor that fits the argument types, then adds the initializer's items to the
// finished object.
Value ObjectCreationNode::CreateObject(ExecutionContext& scope) {
    std::vector<Value> args;
    for (ASTNode* n : parametters) args.push_back(n->Evaluate(scope));
    std::vector<const TypeInfo*> types = TypeConversions::GetTypes(args);
    Value created;
    const engine::MethodInfo* ctor = TypeConversions::ResolveConstructor(objectType, types);
    // Without arguments a missing constructor is no error yet, because New gets its turn below.
    if (!args.empty() && !ctor)
        throw ScriptError("Unresolved constructor " + objectType->FullName() + TypeNames(types));
    if (ctor) {
        Arguments call(ctor->params.size());
        for (size_t i = 0; i < ctor->params.size(); ++i)
            call[i] = i < args.size() ? TypeConversions::ConvertType(args[i], ctor->params[i].type.Get())
                                      : ctor->params[i].defaultValue;
        // The constructor runs on an empty value, as there is no instance yet, and returns the new
        // object.
        created = ctor->Call(Value(), call.Span());
    } else {
        created = objectType->New();
        if (created.IsNone())
            throw ScriptError("No parameterless constructor defined for type '" + objectType->FullName() + "'.");
    }
    if (hasInitializer) {
        engine::IList* list = Collections::AsList(created);
        // Items are converted to the first generic argument, so a list of Single takes 1 as a
        // Single.
        const TypeInfo* element = objectType->GenericArguments().empty() ? nullptr : objectType->GenericArguments()[0];
        for (ASTNode* n : arrayInitializer) {
            Value item = n->Evaluate(scope);
            // Tested for each item, so an empty initializer is accepted even on a type that is not
            // a list.
            if (!list) throw ScriptError(objectType->FullName() + " takes no collection initializer");
            list->Add(TypeConversions::ConvertType(item, element));
        }
    }
    return created;
}

}  // namespace VeskScript
