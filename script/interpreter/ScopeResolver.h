#pragma once
// Gives every name of a built syntax tree its place, once, before the tree first runs: each
// scope that a branch, loop, switch section or call opens gets one slot of its activation's
// frame per name its own statements declare, and each use of a name the list of slots, innermost
// scope first, whose declarations it may find. Which of them holds the variable is decided when
// the use runs, by whether that declaration has run yet, so a use before a declaration still
// finds the outer variable, and a loop's second pass finds what its first pass declared. A name
// found in no slot is looked up in the top scope by name.
#include <cstdint>

namespace VeskScript {

class ASTNode;

class ScopeResolver {
public:
    // Resolves the tree of a script whose top-level statements run in a top scope; gives the
    // number of slots a run needs for the scopes under that top scope. A tree nested deeper
    // than the evaluator may safely recurse is a build error.
    static std::uint32_t ResolveScript(ASTNode* root);

    static constexpr int kMaxDepth = 3000;
};

}  // namespace VeskScript
