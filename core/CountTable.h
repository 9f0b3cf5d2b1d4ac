#pragma once
// A name-to-count table that keeps its names in the order they were first added, so the
// save writes it the same way every time (placement counters, ad views per placement).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CountTable {
public:
    using Entry = std::pair<std::string, int>;

    // The count of a name, or `fallback` when the table does not hold it.
    int Get(std::string_view name, int fallback = 0) const {
        const Entry* e = Find(name);
        return e ? e->second : fallback;
    }
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    void Set(std::string_view name, int count) {
        if (Entry* e = Find(name)) e->second = count;
        else _entries.emplace_back(std::string(name), count);
    }
    // Adds to a name's count (from 0 when absent) and answers the new count.
    int Add(std::string_view name, int amount = 1) {
        Entry* e = Find(name);
        if (!e) {
            _entries.emplace_back(std::string(name), 0);
            e = &_entries.back();
        }
        e->second += amount;
        return e->second;
    }
    bool Remove(std::string_view name) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if (it->first == name) {
                _entries.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { _entries.clear(); }
    size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    int Sum() const {
        int sum = 0;
        for (const auto& e : _entries) sum += e.second;
        return sum;
    }
    const std::vector<Entry>& Entries() const { return _entries; }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    bool operator==(const CountTable&) const = default;

private:
    const Entry* Find(std::string_view name) const {
        for (const auto& e : _entries)
            if (e.first == name) return &e;
        return nullptr;
    }
    Entry* Find(std::string_view name) {
        return const_cast<Entry*>(static_cast<const CountTable*>(this)->Find(name));
    }
    std::vector<Entry> _entries;
};
