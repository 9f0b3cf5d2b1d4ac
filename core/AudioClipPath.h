#pragma once
// The resource paths of the clips AudioMrg plays (under its clip folder).
#include <string_view>

struct AudioClipPath {
    static constexpr std::string_view tree = "tree";
    static constexpr std::string_view water = "water";
    static constexpr std::string_view harvest = "harvest";
    static constexpr std::string_view seed = "seed";
    static constexpr std::string_view moto = "moto";
    static constexpr std::string_view tuolaji = "tuolaji";
};
