/*
 * Steps a big number through its levels. The methods share the level, an unrounded state and the
 * rounded CurrentValue; growth works on the state, so display rounding never feeds into later
 * levels.
 */
#include "core/HugeSequence.h"

HugeSequence::HugeSequence(const HugeNumber& start, const HugeNumber& mul, const HugeNumber& add,
                           const HugeNumber& offset)
    : start(start), mul(mul), add(add), offset(offset) {
    Init();
}

void HugeSequence::Init() {
    level = 0;
    state = start;
    CurrentValue = start + offset;
    CurrentValue.Round();
}

void HugeSequence::Next() {
    ++level;
    state = state * mul;
    // With start 10, mul 2, add 1 and offset 5, level 2 gives 40 + 5 + 2 = 47.
    CurrentValue = (state + offset) + HugeNumber(level) * add;
    CurrentValue.Round();
}

void HugeSequence::SetLevel(int lvl) {
    if (lvl < level) {
        Init();
    }
    while (level < lvl) {
        Next();
    }
}
