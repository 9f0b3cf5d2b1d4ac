#pragma once
// What an animator layer plays: a state's hashes and how far it has got.
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    int fullPathHash = 0;   // hash of "Layer.State"
    int shortNameHash = 0;  // hash of "State"
    float normalizedTime = 0;  // 0 at the start, 1 at the end of one pass; grows on
    float length = 0;          // seconds of one pass
    float speed = 1;
    float speedMultiplier = 1;
    bool loop = false;

    // True for the state's "Layer.State" or its short name.
    bool IsName(std::string_view name) const;
};

}  // namespace engine
