#pragma once
// Uniform grid over the ground plane (x, z): each cell lists the entries whose boxes touch it.
// Cells live in an open-addressing table keyed by their coordinates, so the world needs no
// fixed extent.
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

// What a cell keeps of an entry: enough to reject it without looking further.
struct GridEntry {
    float mnx, mnz, mxx, mxz;  // its box on the ground plane
    int x0, z0;                // its first cell
    int item;
    std::uint32_t layerBit;
    std::uint32_t trigger;
};

class BroadPhaseGrid {
public:
    explicit BroadPhaseGrid(float cellSize = 4.0f) : _cellSize(cellSize), _inv(1.0f / cellSize) {}

    float CellSize() const { return _cellSize; }
    int CellOf(float v) const { return static_cast<int>(std::floor(v * _inv)); }

    void Insert(const GridEntry& e, int x0, int z0, int x1, int z1);
    void Remove(int item, int x0, int z0, int x1, int z1);
    // Rewrites an entry that stays in the same cells.
    void Update(const GridEntry& e, int x0, int z0, int x1, int z1);
    void Clear();

    // The entries of one cell, or null when it has none.
    const std::vector<GridEntry>* Find(int x, int z) const {
        if (_table.empty()) return nullptr;
        std::uint64_t key = Key(x, z);
        std::size_t mask = _table.size() - 1;
        for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            const Slot& s = _table[i];
            if (!s.used) return nullptr;
            if (s.key == key) return &s.items;
        }
    }

    // Bounds of every cell ever used (grows only).
    bool Empty() const { return !_any; }
    int MinX() const { return _minX; }
    int MinZ() const { return _minZ; }
    int MaxX() const { return _maxX; }
    int MaxZ() const { return _maxZ; }

private:
    // A cell's list sits in its slot, so finding a cell costs one memory access less.
    struct Slot {
        std::uint64_t key = 0;
        bool used = false;
        std::vector<GridEntry> items;
    };
    static std::uint64_t Key(int x, int z) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
    }
    static std::size_t Hash(std::uint64_t k) {
        k ^= k >> 29;
        k *= 0xbf58476d1ce4e5b9ull;
        k ^= k >> 32;
        return static_cast<std::size_t>(k);
    }
    static constexpr std::size_t kCellRoom = 4;
    std::vector<GridEntry>& Cell(int x, int z);
    void Grow();

    float _cellSize;
    float _inv;
    std::vector<Slot> _table;
    std::size_t _count = 0;
    bool _any = false;
    int _minX = 0, _minZ = 0, _maxX = 0, _maxZ = 0;
};

}  // namespace engine
