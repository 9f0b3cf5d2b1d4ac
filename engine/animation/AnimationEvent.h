#pragma once
// A named call at a point of a clip, with its arguments.
#include <string>

namespace engine {

struct AnimationEvent {
    float time = 0;                // seconds into the clip
    std::string functionName;      // the handler to call
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

}  // namespace engine
