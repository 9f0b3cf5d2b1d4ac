/*
 * Stores each entry in every cell its rectangle covers, using a hash table with linear probing.
 * Remove and Update find entries by item and need the rectangle given to Insert, or copies in
 * other cells are missed. Slots are not freed one by one, which keeps probe chains unbroken until
 * Clear drops the whole table.
 */
#include "engine/physics/BroadPhaseGrid.h"

#include <algorithm>

namespace engine {

std::vector<GridEntry>& BroadPhaseGrid::Cell(int x, int z) {
    // Growing comes before probing, since it moves the slots and would leave the returned
    // reference dangling. With 128 cells in 256 slots, 129 * 2 exceeds 256 and the table doubles,
    // so a free slot always ends the probe.
    if (_table.empty() || (_count + 1) * 2 > _table.size()) Grow();
    std::uint64_t key = Key(x, z);
    std::size_t mask = _table.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        Slot& s = _table[i];
        if (!s.used) {
            s.used = true;
            s.key = key;
            // Room for a few neighbours up front: most cells of a farm hold a handful.
            s.items.reserve(kCellRoom);
            ++_count;
            if (!_any) {
                _any = true;
                _minX = _maxX = x;
                _minZ = _maxZ = z;
            } else {
                _minX = std::min(_minX, x);
                _maxX = std::max(_maxX, x);
                _minZ = std::min(_minZ, z);
                _maxZ = std::max(_maxZ, z);
            }
            return s.items;
        }
        if (s.key == key) return s.items;
    }
}

void BroadPhaseGrid::Grow() {
    // The size stays a power of two, which masking with size - 1 depends on.
    std::size_t size = _table.empty() ? 256 : _table.size() * 2;
    std::vector<Slot> old = std::move(_table);
    _table.clear();
    _table.resize(size);
    std::size_t mask = size - 1;
    // The mask has changed, so each used slot is placed anew. Keys are unique, so the first free
    // slot will do.
    for (Slot& s : old) {
        if (!s.used) continue;
        std::size_t i = Hash(s.key) & mask;
        while (_table[i].used) i = (i + 1) & mask;
        _table[i] = std::move(s);
    }
}

void BroadPhaseGrid::Insert(const GridEntry& e, int x0, int z0, int x1, int z1) {
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) Cell(x, z).push_back(e);
}

void BroadPhaseGrid::Remove(int item, int x0, int z0, int x1, int z1) {
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
            auto* cell = const_cast<std::vector<GridEntry>*>(Find(x, z));
            if (!cell) continue;
            auto it = std::find_if(cell->begin(), cell->end(), [item](const GridEntry& e) { return e.item == item; });
            if (it != cell->end()) {
                *it = cell->back();
                // The last entry fills the gap, so removal does not keep a cell's order. An
                // emptied cell keeps its slot.
                cell->pop_back();
            }
        }
}

void BroadPhaseGrid::Update(const GridEntry& e, int x0, int z0, int x1, int z1) {
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
            auto* cell = const_cast<std::vector<GridEntry>*>(Find(x, z));
            if (!cell) continue;
            for (GridEntry& g : *cell)
                if (g.item == e.item) g = e;
        }
}

void BroadPhaseGrid::Clear() {
    _table.clear();
    _count = 0;
    // The old bounds may stay: the next new cell overwrites them while this is false.
    _any = false;
}

}  // namespace engine
