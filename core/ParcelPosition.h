#pragma once
// The grid key of a parcel: (floor(x / 6), floor(z / 6)) of its place in the world, compared by value.
#include <cstddef>
#include <functional>

class ParcelPosition {
public:
    int x = 0;
    int y = 0;

    ParcelPosition() = default;
    ParcelPosition(int x_, int y_) : x(x_), y(y_) {}

    // Unique while |y| < 5000 (the validator keeps worlds so); computed without overflow for
    // any cell, since a place far off the grid must still give a key.
    int GetHashCode() const { return static_cast<int>(static_cast<unsigned>(y) + static_cast<unsigned>(x) * 10000u); }
    bool operator==(const ParcelPosition& o) const { return x == o.x && y == o.y; }
};

template <class V>
void Describe(V& v, ParcelPosition& p) {
    v.Field("x", p.x);
    v.Field("y", p.y);
}

template <>
struct std::hash<ParcelPosition> {
    size_t operator()(const ParcelPosition& p) const noexcept { return static_cast<size_t>(p.GetHashCode()); }
};
