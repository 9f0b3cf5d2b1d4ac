#pragma once
// The registry's collections: lists, dictionaries and arrays as scripts see them. A value of a
// constructed list type points at an IList, of a dictionary type at an IDictionary, of an array
// type at a ScriptArray. Lists and dictionaries made by scripts hold values; the game's own
// std::vector and std::map members are shown through live views (ValueTraits.h), so a script's
// change to such a list changes the game's list. Items are boxed afresh on every read, so a
// struct item read from a collection is a copy.
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Value.h"

namespace engine {

class IList {
public:
    virtual ~IList() = default;
    virtual int Count() const = 0;
    // Items are of the list's element type; indexes are checked.
    virtual Value Get(int i) const = 0;
    virtual void Set(int i, const Value& v) = 0;
    virtual void Insert(int i, const Value& v) = 0;
    virtual void RemoveAt(int i) = 0;
    virtual void Clear() = 0;
    // Two views of one game list are the same list.
    virtual const void* Identity() const { return this; }
    void Add(const Value& v) { Insert(Count(), v); }

protected:
    static void CheckIndex(int i, int count);
};

class ScriptList final : public IList {
public:
    int Count() const override { return static_cast<int>(_items.size()); }
    Value Get(int i) const override;
    void Set(int i, const Value& v) override;
    void Insert(int i, const Value& v) override;
    void RemoveAt(int i) override;
    void Clear() override { _items.clear(); }

private:
    std::vector<Value> _items;
};

class IDictionary {
public:
    virtual ~IDictionary() = default;
    virtual int Count() const = 0;
    // False when the key is not there.
    virtual bool TryGet(const Value& key, Value& out) const = 0;
    // Adds or replaces.
    virtual void Set(const Value& key, const Value& value) = 0;
    virtual bool Remove(const Value& key) = 0;
    virtual void Clear() = 0;
    // In order (insertion order for the script's own dictionaries); the visitor returns false
    // to stop.
    virtual void ForEach(const std::function<bool(const Value& key, const Value& value)>& visit) const = 0;
    virtual const void* Identity() const { return this; }
    bool ContainsKey(const Value& key) const {
        Value ignored;
        return TryGet(key, ignored);
    }
};

// Keeps insertion order; removal keeps the order of the rest.
class ScriptDictionary final : public IDictionary {
public:
    int Count() const override { return static_cast<int>(_entries.size()); }
    bool TryGet(const Value& key, Value& out) const override;
    void Set(const Value& key, const Value& value) override;
    bool Remove(const Value& key) override;
    void Clear() override;
    void ForEach(const std::function<bool(const Value&, const Value&)>& visit) const override;

private:
    std::vector<std::pair<Value, Value>> _entries;
    std::unordered_map<Value, size_t, ValueHash, ValueEqual> _index;
};

// The item type of dictionaries: a struct with Key and Value.
struct KeyValueBox {
    Value key;
    Value value;
};

// An array of any element type and rank; items stored row by row (the last index fastest).
class ScriptArray {
public:
    ScriptArray(const TypeInfo* element, std::vector<int> lengths);
    const TypeInfo* ElementType() const { return _element; }
    int Rank() const { return static_cast<int>(_lengths.size()); }
    int Length(int dimension) const { return _lengths.at(static_cast<size_t>(dimension)); }
    int TotalLength() const { return static_cast<int>(_items.size()); }
    // The index tuple must have one index per dimension, each in range.
    Value Get(std::span<const int> index) const;
    void Set(std::span<const int> index, const Value& v);
    Value GetFlat(int i) const;

private:
    size_t Offset(std::span<const int> index) const;
    const TypeInfo* _element;
    std::vector<int> _lengths;
    std::vector<Value> _items;
};

// Script allocations are charged against the running script's budget (no budget outside a run).
class AllocationBudget {
public:
    static void Charge(std::size_t bytes);
    // Fails as Charge would for `bytes` more, without counting them: before making something
    // that will be charged when made.
    static void Reserve(std::size_t bytes);
    // Starts counting against `limit` bytes; returns what was counted before (for nesting).
    static void Begin(std::size_t limit);
    static void End();
    static bool Active();
    static std::size_t Used();
};

class Collections {
public:
    // The collection behind a value of a list, dictionary or array type; null otherwise.
    static IList* AsList(const Value& v);
    static IDictionary* AsDictionary(const Value& v);
    static ScriptArray* AsArray(const Value& v);
    static bool IsListType(const TypeInfo* t);
    static bool IsDictionaryType(const TypeInfo* t);

    static Value NewList(const TypeInfo* listType);
    static Value NewDictionary(const TypeInfo* dictionaryType);
    // One length per dimension, none negative.
    static Value NewArray(const TypeInfo* arrayType, std::span<const int> lengths);
    static Value NewKeyValuePair(const TypeInfo* keyType, const TypeInfo* valueType, const Value& key, const Value& value);

    // Walks the items of an enumerable value in order: arrays (row by row), lists, dictionaries
    // (key/value pairs), texts (characters) and types that register a walk. Throws for none
    // and for values that cannot be enumerated.
    static void ForEachItem(const Value& collection, const TypeInfo::ItemVisitor& visit);
    static bool IsEnumerable(const Value& v);

    // Registers the generic definitions and the array types' members (called by the registry).
    static void RegisterTypes();
};

}  // namespace engine
