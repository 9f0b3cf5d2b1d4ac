#pragma once
// One syntax error of a script, as the grammar runtime reported it.
#include <cstddef>
#include <string>

namespace VeskScript {

struct SyntaxError {
    size_t Line = 0;       // from 1
    size_t Column = 0;     // from 0, in characters
    std::string Message;   // the grammar runtime's own text
};

}  // namespace VeskScript
