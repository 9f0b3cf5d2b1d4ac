#pragma once
// The loaded world's crops and their counts, keyed by the shared crop definition. It keeps the
// order in which crops were added: merchants buy the earliest-added crop first.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "world/CropData.h"

class CropInventory {
public:
    using Entry = std::pair<std::shared_ptr<CropData>, int>;

    bool Contains(const std::shared_ptr<CropData>& crop) const { return Find(crop) != _entries.end(); }
    // 0 for a crop not held.
    int Count(const std::shared_ptr<CropData>& crop) const {
        auto it = Find(crop);
        return it == _entries.end() ? 0 : it->second;
    }
    // Sets a held crop's count, or appends the crop at the end.
    void Set(const std::shared_ptr<CropData>& crop, int count) {
        auto it = Find(crop);
        if (it != _entries.end()) it->second = count;
        else _entries.emplace_back(crop, count);
    }
    bool Remove(const std::shared_ptr<CropData>& crop) {
        auto it = Find(crop);
        if (it == _entries.end()) return false;
        _entries.erase(it);
        return true;
    }
    void Clear() { _entries.clear(); }
    size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }

    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }

private:
    std::vector<Entry>::const_iterator Find(const std::shared_ptr<CropData>& crop) const {
        return std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.first == crop; });
    }
    std::vector<Entry>::iterator Find(const std::shared_ptr<CropData>& crop) {
        return std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.first == crop; });
    }

    std::vector<Entry> _entries;
};
