/*
 * Keeps one table of 32 layer names that lookups scan and SetLayerName overwrites, so a mask made
 * by name reflects the names at that moment.
 */
#include "engine/scene/Layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
const std::string kNone;
}  // namespace

// "Water" and "UI" give 1 << 4 | 1 << 5 = 0x30.
LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t v = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) v |= 1u << l;
    }
    return LayerMask(v);
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would match the first of them (3 at
    // start).
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

// The reference points into the table: a later SetLayerName on that layer changes the text it
// shows.
const std::string& LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return kNone;
    return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) return;
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine
