/*
 * Gives scripts their list, dictionary, key/value pair and array types. RegisterTypes hangs a fill
 * function on each generic definition; the fill function gives a constructed type its members as
 * lambdas, which cast the raw object pointer to IList, IDictionary, KeyValueBox or ScriptArray and
 * call it. The containers below hold the items and copy them on the way in and out. Growing a list
 * or dictionary, or making an array, is first charged to one shared allocation budget, which
 * counts only between Begin and End. The Collections helpers go from a Value to the container
 * behind it and walk its items.
 */
#include "engine/reflect/Collections.h"
#include "engine/reflect/RunBudget.h"

#include <fmt/format.h>

#include <limits>

#include "engine/reflect/Convert.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/ReflectError.h"

namespace engine {

// Stays outside the unnamed namespace so that it has external linkage. RegisterTypes hooks up the
// generic fill functions but not this one.
void FillArrayType(TypeInfo& array);

namespace {

// While active is false, charges are ignored. The used count goes up with each charge and returns
// to zero only in AllocationBudget::Begin; freeing items gives nothing back.
struct Budget {
    bool active = false;
    std::size_t limit = 0;
    std::size_t used = 0;
};
// One instance for the whole process, built on first use, so every container shares the same
// count.
Budget& TheBudget() {
    static Budget b;
    return b;
}

[[noreturn]] void OutOfRange() {
    throw ReflectError(ReflectError::Kind::Argument,
                       "Index was out of range. Must be non-negative and less than the size of the collection.");
}

using Params = std::vector<std::pair<std::string, const TypeInfo*>>;

// Builds the method record and its signature text from the parameter types. A null result means
// the method returns nothing. The signature keeps a comma after each type: Insert with types A and
// B gives "Insert(A,B,)", and Clear gives "Clear()".
std::shared_ptr<MethodInfo> MakeMethod(const TypeInfo* owner, std::string name, const TypeInfo* result, Params params,
                                       MethodInfo::Invoker invoke) {
    auto m = std::make_shared<MethodInfo>();
    m->owner = owner;
    m->name = std::move(name);
    // Reads m->name, since name has been moved from by now. A constructor counts as static because
    // it is called without an object; the .ctor invokers here ignore that argument and return a
    // new value.
    m->isConstructor = m->name == ".ctor";
    m->isStatic = m->isConstructor;
    m->returnType = TypeRef(result);
    m->signature = m->name + "(";
    for (auto& [n, t] : params) {
        ParamInfo p;
        p.name = n;
        p.type = TypeRef(t);
        m->params.push_back(std::move(p));
        m->signature += t->FullName() + ",";
    }
    m->signature += ")";
    m->invoke = std::move(invoke);
    return m;
}

// Fills in only a getter. The getter receives the raw object pointer and must cast it to the type
// that the owning type's values point at.
FieldInfo ReadOnlyProperty(std::string name, const TypeInfo* type, std::function<Value(void*, const Value&)> get) {
    FieldInfo f;
    f.name = std::move(name);
    f.flags = Scripts;
    f.isProperty = true;
    f.valueType = TypeRef(type);
    f.get = std::move(get);
    return f;
}

const TypeInfo* Int32Type() { return TypeRegistry::Primitive(ValueKind::Int32); }
const TypeInfo* BoolType() { return TypeRegistry::Primitive(ValueKind::Bool); }

// Valid only for a pointer that was stored as an IList*, as the SetNew function in FillList does;
// there is no check here.
IList& ListOf(void* obj) { return *static_cast<IList*>(obj); }
IDictionary& DictionaryOf(void* obj) { return *static_cast<IDictionary*>(obj); }

// Linear search that returns the first match, or -1 when there is none. Each step reads through
// Get, so it works for any IList but copies every item it passes.
int IndexOf(const IList& list, const Value& item) {
    for (int i = 0; i < list.Count(); ++i)
        if (Value::Equals(list.Get(i), item)) return i;
    return -1;
}

// Runs on a constructed list type, so the first generic argument is the item type. The constructor
// lambda keeps the address of the type, which must therefore outlive it and stay in place.
void FillList(TypeInfo& list) {
    const TypeInfo* t = list.GenericArguments()[0];
    const TypeInfo* self = &list;
    list.SetNew([](const TypeInfo& type) {
        ScriptList* l;
        KeepAlive k = KeepAlive::Make<ScriptList>(l);
        // The cast to IList* matters: the value keeps an untyped pointer, and ListOf and AsList
        // later cast it straight back to IList*. The pointer stored must have exactly that type
        // for the round trip to hold.
        return Value::Object(&type, static_cast<IList*>(l), std::move(k));
    });
    list.AddConstructor(MakeMethod(self, ".ctor", self, {}, [self](void*, const Value&, std::span<Value>) { return self->New(); }));
    list.AddField(ReadOnlyProperty("Count", Int32Type(),
                                   [](void* obj, const Value&) { return Value::Int32(ListOf(obj).Count()); }));
    list.AddMethod(MakeMethod(self, "Add", nullptr, {{"item", t}}, [](void* obj, const Value&, std::span<Value> a) {
        ListOf(obj).Add(a[0]);
        return Value();
    }));
    list.AddMethod(MakeMethod(self, "Insert", nullptr, {{"index", Int32Type()}, {"item", t}},
                              [](void* obj, const Value&, std::span<Value> a) {
                                  // No index check is made here; the list does it, and accepts an
                                  // index equal to the count as an append.
                                  ListOf(obj).Insert(static_cast<int>(a[0].RawInt()), a[1]);
                                  return Value();
                              }));
    list.AddMethod(MakeMethod(self, "RemoveAt", nullptr, {{"index", Int32Type()}},
                              [](void* obj, const Value&, std::span<Value> a) {
                                  ListOf(obj).RemoveAt(static_cast<int>(a[0].RawInt()));
                                  return Value();
                              }));
    // Removes only the first equal item and reports whether there was one.
    list.AddMethod(MakeMethod(self, "Remove", BoolType(), {{"item", t}}, [](void* obj, const Value&, std::span<Value> a) {
        int i = IndexOf(ListOf(obj), a[0]);
        if (i >= 0) ListOf(obj).RemoveAt(i);
        return Value::Bool(i >= 0);
    }));
    list.AddMethod(MakeMethod(self, "Contains", BoolType(), {{"item", t}}, [](void* obj, const Value&, std::span<Value> a) {
        return Value::Bool(IndexOf(ListOf(obj), a[0]) >= 0);
    }));
    list.AddMethod(MakeMethod(self, "IndexOf", Int32Type(), {{"item", t}}, [](void* obj, const Value&, std::span<Value> a) {
        return Value::Int32(IndexOf(ListOf(obj), a[0]));
    }));
    list.AddMethod(MakeMethod(self, "Clear", nullptr, {}, [](void* obj, const Value&, std::span<Value>) {
        ListOf(obj).Clear();
        return Value();
    }));
    auto ix = std::make_shared<IndexerInfo>();
    ix->owner = self;
    ix->valueType = TypeRef(t);
    ParamInfo index;
    index.name = "index";
    index.type = TypeRef(Int32Type());
    ix->params.push_back(index);
    ix->signature = "System.Int32";
    ix->get = [](void* obj, const Value&, std::span<Value> i) { return ListOf(obj).Get(static_cast<int>(i[0].RawInt())); };
    ix->set = [](void* obj, const Value&, std::span<Value> i, const Value& v) {
        ListOf(obj).Set(static_cast<int>(i[0].RawInt()), v);
    };
    list.AddIndexer(ix);
    // Count is read again on each round, so items the visitor appends are visited too and removals
    // shorten the walk. A dictionary walk differs: it runs over a copy of the entries.
    list.SetForEach([](const Value& v, const TypeInfo::ItemVisitor& visit) {
        IList* l = Collections::AsList(v);
        for (int i = 0; l && i < l->Count(); ++i)
            if (!visit(l->Get(i))) return;
    });
    // Asks the list for its identity rather than using the view's address, so two views of one
    // game list can compare as the same object.
    list.SetIdentity([](const Value& v) -> const void* {
        IList* l = Collections::AsList(v);
        return l ? l->Identity() : v.Ptr();
    });
}

// Same pattern as FillList, with two generic arguments: the key type first, then the value type.
void FillDictionary(TypeInfo& dict) {
    const TypeInfo* k = dict.GenericArguments()[0];
    const TypeInfo* v = dict.GenericArguments()[1];
    const TypeInfo* self = &dict;
    dict.SetNew([](const TypeInfo& type) {
        ScriptDictionary* d;
        KeepAlive k = KeepAlive::Make<ScriptDictionary>(d);
        return Value::Object(&type, static_cast<IDictionary*>(d), std::move(k));
    });
    dict.AddConstructor(MakeMethod(self, ".ctor", self, {}, [self](void*, const Value&, std::span<Value>) { return self->New(); }));
    dict.AddField(ReadOnlyProperty("Count", Int32Type(),
                                   [](void* obj, const Value&) { return Value::Int32(DictionaryOf(obj).Count()); }));
    // The list types for Keys and Values are made once, along with the dictionary type, so the
    // getters need only capture a pointer.
    const TypeInfo* keys = TypeRegistry::MakeGeneric(TypeRegistry::ListDefinition(), std::span<const TypeInfo* const>(&k, 1));
    const TypeInfo* values = TypeRegistry::MakeGeneric(TypeRegistry::ListDefinition(), std::span<const TypeInfo* const>(&v, 1));
    // Every read builds a new list. It is a snapshot: changing it leaves the dictionary alone, and
    // its items are charged to the budget like those of any script list.
    dict.AddField(ReadOnlyProperty("Keys", keys, [keys](void* obj, const Value&) {
        Value list = Collections::NewList(keys);
        DictionaryOf(obj).ForEach([&list](const Value& key, const Value&) {
            Collections::AsList(list)->Add(key);
            return true;
        });
        return list;
    }));
    dict.AddField(ReadOnlyProperty("Values", values, [values](void* obj, const Value&) {
        Value list = Collections::NewList(values);
        DictionaryOf(obj).ForEach([&list](const Value&, const Value& value) {
            Collections::AsList(list)->Add(value);
            return true;
        });
        return list;
    }));
    dict.AddMethod(MakeMethod(self, "Add", nullptr, {{"key", k}, {"value", v}}, [](void* obj, const Value&, std::span<Value> a) {
        if (a[0].IsNone()) throw ReflectError(ReflectError::Kind::Argument, "Value cannot be null. (Parameter 'key')");
        // Set would silently replace the old value, so a duplicate key has to be caught before it
        // is called.
        if (DictionaryOf(obj).ContainsKey(a[0]))
            throw ReflectError(ReflectError::Kind::Argument,
                               "An item with the same key has already been added. Key: " + Convert::ToText(a[0]));
        DictionaryOf(obj).Set(a[0], a[1]);
        return Value();
    }));
    dict.AddMethod(MakeMethod(self, "Remove", BoolType(), {{"key", k}}, [](void* obj, const Value&, std::span<Value> a) {
        return Value::Bool(DictionaryOf(obj).Remove(a[0]));
    }));
    dict.AddMethod(MakeMethod(self, "ContainsKey", BoolType(), {{"key", k}}, [](void* obj, const Value&, std::span<Value> a) {
        return Value::Bool(DictionaryOf(obj).ContainsKey(a[0]));
    }));
    dict.AddMethod(MakeMethod(self, "Clear", nullptr, {}, [](void* obj, const Value&, std::span<Value>) {
        DictionaryOf(obj).Clear();
        return Value();
    }));
    auto ix = std::make_shared<IndexerInfo>();
    ix->owner = self;
    ix->valueType = TypeRef(v);
    ParamInfo key;
    key.name = "key";
    key.type = TypeRef(k);
    ix->params.push_back(key);
    ix->signature = k->FullName();
    ix->get = [](void* obj, const Value&, std::span<Value> i) {
        Value out;
        if (i[0].IsNone()) throw ReflectError(ReflectError::Kind::Argument, "Value cannot be null. (Parameter 'key')");
        // A missing key is an error when read through the indexer, not an empty value. Scripts can
        // test with ContainsKey first.
        if (!DictionaryOf(obj).TryGet(i[0], out))
            throw ReflectError(ReflectError::Kind::Argument,
                               "The given key '" + Convert::ToText(i[0]) + "' was not present in the dictionary.");
        return out;
    };
    // Unlike Add, assignment through the indexer replaces the value of an existing key.
    ix->set = [](void* obj, const Value&, std::span<Value> i, const Value& value) {
        if (i[0].IsNone()) throw ReflectError(ReflectError::Kind::Argument, "Value cannot be null. (Parameter 'key')");
        DictionaryOf(obj).Set(i[0], value);
    };
    dict.AddIndexer(ix);
    // Wraps each entry in a new key/value pair and passes the visitor's answer back, so a false
    // from it ends the dictionary's own walk.
    dict.SetForEach([k, v](const Value& value, const TypeInfo::ItemVisitor& visit) {
        IDictionary* d = Collections::AsDictionary(value);
        if (!d) return;
        d->ForEach([&](const Value& key, const Value& item) { return visit(Collections::NewKeyValuePair(k, v, key, item)); });
    });
    dict.SetIdentity([](const Value& value) -> const void* {
        IDictionary* d = Collections::AsDictionary(value);
        return d ? d->Identity() : value.Ptr();
    });
}

void FillKeyValuePair(TypeInfo& pair) {
    pair.SetKind(TypeKind::Struct);
    // The operations are, in order: make an empty box, make a box copied from another, assign one
    // box to another, and compare two boxes. Boxes are equal when both their keys and their values
    // are.
    pair.SetBoxOps(
        []() -> TypeInfo::Box {
            KeyValueBox* p;
            KeepAlive k = KeepAlive::Make<KeyValueBox>(p);
            return {std::move(k), p};
        },
        [](const void* src) -> TypeInfo::Box {
            KeyValueBox* p;
            KeepAlive k = KeepAlive::Make<KeyValueBox>(p, *static_cast<const KeyValueBox*>(src));
            return {std::move(k), p};
        },
                   [](void* dst, const void* src) { *static_cast<KeyValueBox*>(dst) = *static_cast<const KeyValueBox*>(src); },
                   [](const void* a, const void* b) {
                       auto* x = static_cast<const KeyValueBox*>(a);
                       auto* y = static_cast<const KeyValueBox*>(b);
                       return Value::Equals(x->key, y->key) && Value::Equals(x->value, y->value);
                   });
    // Hands out a copy, so a script that changes a struct key it has read does not change the
    // pair.
    pair.AddField(ReadOnlyProperty("Key", pair.GenericArguments()[0],
                                   [](void* obj, const Value&) { return static_cast<KeyValueBox*>(obj)->key.Copy(); }));
    pair.AddField(ReadOnlyProperty("Value", pair.GenericArguments()[1],
                                   [](void* obj, const Value&) { return static_cast<KeyValueBox*>(obj)->value.Copy(); }));
    // A key with text 1 and a value with text a give "[1, a]".
    pair.SetTextOf([](const Value& v) {
        auto* box = static_cast<const KeyValueBox*>(v.Ptr());
        return "[" + Convert::ToText(box->key) + ", " + Convert::ToText(box->value) + "]";
    });
}

}  // namespace

// Adds the members shared by arrays of any rank. For a 2 by 3 array Length is 6, Rank is 2 and
// GetLength(1) is 3.
void FillArrayType(TypeInfo& array) {
    const TypeInfo* self = &array;
    array.AddField(ReadOnlyProperty("Length", Int32Type(), [](void* obj, const Value&) {
        return Value::Int32(static_cast<ScriptArray*>(obj)->TotalLength());
    }));
    array.AddField(ReadOnlyProperty("Rank", Int32Type(), [](void* obj, const Value&) {
        return Value::Int32(static_cast<ScriptArray*>(obj)->Rank());
    }));
    array.AddMethod(MakeMethod(self, "GetLength", Int32Type(), {{"dimension", Int32Type()}},
                               [](void* obj, const Value&, std::span<Value> a) {
                                   auto* arr = static_cast<ScriptArray*>(obj);
                                   int d = static_cast<int>(a[0].RawInt());
                                   // Checked here so that a bad dimension raises a ReflectError;
                                   // ScriptArray::Length would throw std::out_of_range instead.
                                   if (d < 0 || d >= arr->Rank()) OutOfRange();
                                   return Value::Int32(arr->Length(d));
                               }));
    array.SetForEach([](const Value& v, const TypeInfo::ItemVisitor& visit) {
        ScriptArray* a = Collections::AsArray(v);
        for (int i = 0; a && i < a->TotalLength(); ++i)
            if (!visit(a->GetFlat(i))) return;
    });
}

// Accepts 0 to count - 1, so nothing passes for an empty list. Insert cannot use it, because it
// also allows i == count.
void IList::CheckIndex(int i, int count) {
    if (i < 0 || i >= count) OutOfRange();
}

Value ScriptList::Get(int i) const {
    CheckIndex(i, Count());
    return _items[static_cast<size_t>(i)].Copy();
}

void ScriptList::Set(int i, const Value& v) {
    CheckIndex(i, Count());
    _items[static_cast<size_t>(i)] = v.Copy();
}

// All charges come before the insert, so a charge that throws leaves the list unchanged. With 8
// items and capacity 8, the work charged is 8 items. With spare capacity, inserting at 6 charges 2
// items and appending charges none.
void ScriptList::Insert(int i, const Value& v) {
    if (i < 0 || i > Count()) OutOfRange();
    AllocationBudget::Charge(sizeof(Value));
    // Growing moves every item, and an insert before the end moves those after it.
    if (_items.size() == _items.capacity()) RunBudget::ChargeWork(_items.size() * sizeof(Value));
    else RunBudget::ChargeWork((_items.size() - static_cast<size_t>(i)) * sizeof(Value));
    _items.insert(_items.begin() + i, v.Copy());
}

void ScriptList::RemoveAt(int i) {
    CheckIndex(i, Count());
    _items.erase(_items.begin() + i);
}

// The index gives the key's position in _entries. When the key is missing, out is left as it was.
bool ScriptDictionary::TryGet(const Value& key, Value& out) const {
    auto it = _index.find(key);
    if (it == _index.end()) return false;
    out = _entries[it->second].second.Copy();
    return true;
}

// Replacing a value keeps the entry's position and costs no budget; only a new key is charged,
// before either container is touched.
void ScriptDictionary::Set(const Value& key, const Value& value) {
    if (auto it = _index.find(key); it != _index.end()) {
        _entries[it->second].second = value.Copy();
        return;
    }
    AllocationBudget::Charge(2 * sizeof(Value) + 32);
    // Must come before the append: the size at this point is the position the new entry is about
    // to take.
    _index.emplace(key, _entries.size());
    _entries.emplace_back(key.Copy(), value.Copy());
}

// Erasing from the vector shifts later entries down by one, so their stored positions must follow.
// With A, B, C at 0, 1, 2, removing B leaves A at 0 and moves C from 2 to 1. The cost grows with
// the size of the dictionary.
bool ScriptDictionary::Remove(const Value& key) {
    auto it = _index.find(key);
    if (it == _index.end()) return false;
    // Saved first, because the iterator is no longer valid once its element is erased from the
    // index.
    size_t at = it->second;
    _entries.erase(_entries.begin() + static_cast<long>(at));
    _index.erase(it);
    for (auto& [k, i] : _index)
        if (i > at) --i;
    return true;
}

void ScriptDictionary::Clear() {
    _entries.clear();
    _index.clear();
}

void ScriptDictionary::ForEach(const std::function<bool(const Value&, const Value&)>& visit) const {
    // A copy, so that the walk survives a change the visitor makes.
    auto entries = _entries;
    // Entries added during the walk are not visited, and entries removed during it still are.
    for (const auto& [k, v] : entries)
        if (!visit(k.Copy(), v.Copy())) return;
}

// Checks every length and the total before allocating, then fills the array with the element
// type's default value. The loop reads _lengths because the parameter has been moved from.
ScriptArray::ScriptArray(const TypeInfo* element, std::vector<int> lengths) : _element(element), _lengths(std::move(lengths)) {
    long long total = 1;
    for (int n : _lengths) {
        if (n < 0) throw ReflectError(ReflectError::Kind::Overflow, "Arithmetic operation resulted in an overflow.");
        // Before each step total fits in an int, so the product of it and another int cannot
        // overflow long long. For 65536 by 65536 it becomes 4294967296, which is over the int
        // limit and throws.
        total *= n;
        if (total > std::numeric_limits<int>::max())
            throw ReflectError(ReflectError::Kind::Overflow, "Array dimensions exceeded supported range.");
    }
    // Charged before the reserve, so an array too big for the budget fails without taking the
    // memory.
    AllocationBudget::Charge(static_cast<std::size_t>(total) * sizeof(Value));
    _items.reserve(static_cast<size_t>(total));
    for (long long i = 0; i < total; ++i) _items.push_back(element ? element->DefaultValue() : Value());
}

// Turns an index tuple into a position in row order, after checking its size and each index. In a
// 2 by 3 array, {1, 2} gives 0 * 2 + 1 = 1, then 1 * 3 + 2 = 5, the last item.
size_t ScriptArray::Offset(std::span<const int> index) const {
    if (index.size() != _lengths.size())
        throw ReflectError(ReflectError::Kind::Argument, "Indices length does not match the array rank.");
    size_t offset = 0;
    for (size_t d = 0; d < index.size(); ++d) {
        if (index[d] < 0 || index[d] >= _lengths[d])
            throw ReflectError(ReflectError::Kind::Argument, "Index was outside the bounds of the array.");
        offset = offset * static_cast<size_t>(_lengths[d]) + static_cast<size_t>(index[d]);
    }
    return offset;
}

Value ScriptArray::Get(std::span<const int> index) const { return _items[Offset(index)].Copy(); }

void ScriptArray::Set(std::span<const int> index, const Value& v) { _items[Offset(index)] = v.Copy(); }

// Takes a position in storage order, from 0 to TotalLength() - 1; beyond that, at() throws
// std::out_of_range.
Value ScriptArray::GetFlat(int i) const { return _items.at(static_cast<size_t>(i)).Copy(); }

// Counts first and then tests, so reaching the limit exactly is allowed and a failed charge stays
// counted. With limit 100 and 90 used, charging 20 makes 110 and throws, and later charges throw
// as well until Begin is called.
void AllocationBudget::Charge(std::size_t bytes) {
    Budget& b = TheBudget();
    if (!b.active) return;
    b.used += bytes;
    if (b.used > b.limit)
        throw ReflectError(ReflectError::Kind::InvalidOperation,
                           fmt::format("Script allocation limit exceeded ({} bytes)", b.limit));
}

// With limit 100 and 90 used, reserving 20 throws but leaves the count at 90, so a smaller charge
// can still succeed.
void AllocationBudget::Reserve(std::size_t bytes) {
    Budget& b = TheBudget();
    if (b.active && b.used + bytes > b.limit)
        throw ReflectError(ReflectError::Kind::InvalidOperation,
                           fmt::format("Script allocation limit exceeded ({} bytes)", b.limit));
}

void AllocationBudget::Begin(std::size_t limit) {
    Budget& b = TheBudget();
    b.active = true;
    b.limit = limit;
    b.used = 0;
}

// Leaves the limit and the count in place, so Used() still reports the total after the run has
// ended.
void AllocationBudget::End() { TheBudget().active = false; }
bool AllocationBudget::Active() { return TheBudget().active; }
std::size_t AllocationBudget::Used() { return TheBudget().used; }

// Compares the generic definition, so a list of any item type matches; a null type gives false.
bool Collections::IsListType(const TypeInfo* t) { return t && t->GenericDefinition() == TypeRegistry::ListDefinition(); }

bool Collections::IsDictionaryType(const TypeInfo* t) {
    return t && t->GenericDefinition() == TypeRegistry::DictionaryDefinition();
}

// The pointer in a value is untyped, so both the kind and the type must be checked before the
// cast.
IList* Collections::AsList(const Value& v) {
    if (v.Kind() != ValueKind::Object || !IsListType(v.Type())) return nullptr;
    return static_cast<IList*>(v.Ptr());
}

IDictionary* Collections::AsDictionary(const Value& v) {
    if (v.Kind() != ValueKind::Object || !IsDictionaryType(v.Type())) return nullptr;
    return static_cast<IDictionary*>(v.Ptr());
}

ScriptArray* Collections::AsArray(const Value& v) {
    if (v.Kind() != ValueKind::Object || !v.Type() || !v.Type()->IsArray()) return nullptr;
    return static_cast<ScriptArray*>(v.Ptr());
}

Value Collections::NewList(const TypeInfo* listType) { return IsListType(listType) ? listType->New() : Value(); }

Value Collections::NewDictionary(const TypeInfo* dictionaryType) {
    return IsDictionaryType(dictionaryType) ? dictionaryType->New() : Value();
}

// A null type, a type that is not an array or a wrong number of lengths gives an empty value. A
// negative length gets through to the ScriptArray constructor, which throws.
Value Collections::NewArray(const TypeInfo* arrayType, std::span<const int> lengths) {
    if (!arrayType || !arrayType->IsArray() || static_cast<int>(lengths.size()) != arrayType->Rank()) return Value();
    ScriptArray* a;
    KeepAlive k = KeepAlive::Make<ScriptArray>(a, arrayType->ElementType(), std::vector<int>(lengths.begin(), lengths.end()));
    return Value::Object(arrayType, a, std::move(k));
}

// Looks up the pair type for these arguments and stores key and value without calling Copy; the
// pair's Key and Value getters copy on each read.
Value Collections::NewKeyValuePair(const TypeInfo* keyType, const TypeInfo* valueType, const Value& key, const Value& value) {
    const TypeInfo* args[2] = {keyType, valueType};
    const TypeInfo* t = TypeRegistry::MakeGeneric(TypeRegistry::KeyValuePairDefinition(), args);
    KeyValueBox* box;
    KeepAlive k = KeepAlive::Make<KeyValueBox>(box);
    box->key = key;
    box->value = value;
    return Value::Struct(t, std::move(k), box);
}

// Must accept the same values as ForEachItem: strings, which need no registered walk, and objects
// or structs whose type or one of its bases has one.
bool Collections::IsEnumerable(const Value& v) {
    if (v.Kind() == ValueKind::String) return true;
    if (v.Kind() != ValueKind::Object && v.Kind() != ValueKind::Struct) return false;
    for (const TypeInfo* t = v.Type(); t; t = t->Base())
        if (t->ForEach()) return true;
    return false;
}

void Collections::ForEachItem(const Value& collection, const TypeInfo::ItemVisitor& visit) {
    if (collection.IsNone())
        throw ReflectError(ReflectError::Kind::InvalidOperation, "Object reference not set to an instance of an object.");
    if (collection.Kind() == ValueKind::String) {
        // Visits UTF-16 units, so a character outside the basic plane arrives as two items.
        for (char16_t c : Convert::ToUtf16(collection.AsString()))
            if (!visit(Value::Char(c))) return;
        return;
    }
    if (collection.Kind() == ValueKind::Object || collection.Kind() == ValueKind::Struct) {
        // Searches from the value's own type up through its bases, so the nearest registered walk
        // is used.
        for (const TypeInfo* t = collection.Type(); t; t = t->Base())
            if (t->ForEach()) {
                t->ForEach()(collection, visit);
                return;
            }
    }
    const TypeInfo* t = collection.Type();
    throw ReflectError(ReflectError::Kind::InvalidCast,
                       fmt::format("Unable to cast object of type '{}' to type 'System.Collections.IEnumerable'.",
                                   t ? t->FullName() : "null"));
}

// The accessors return const definitions, hence the casts. Each factory is later given a
// constructed type to fill, which is why the fill functions can read its generic arguments.
void Collections::RegisterTypes() {
    auto& list = const_cast<TypeInfo&>(*TypeRegistry::ListDefinition());
    list.SetGenericFactory(FillList);
    auto& dict = const_cast<TypeInfo&>(*TypeRegistry::DictionaryDefinition());
    dict.SetGenericFactory(FillDictionary);
    auto& pair = const_cast<TypeInfo&>(*TypeRegistry::KeyValuePairDefinition());
    pair.SetGenericFactory(FillKeyValuePair);
    auto& nullable = const_cast<TypeInfo&>(*TypeRegistry::NullableDefinition());
    // A nullable type gets no members here; it is only marked as a struct and as nullable.
    nullable.SetGenericFactory([](TypeInfo& t) { t.SetKind(TypeKind::Struct).SetNullable(true); });
}

}  // namespace engine
