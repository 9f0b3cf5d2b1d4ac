#pragma once
// A big number that steps level by level: state grows by `mul` each level, and the value shown is
// state + offset + level x add, rounded.
#include "core/HugeNumber.h"

class HugeSequence {
public:
    HugeNumber CurrentValue;
    int level = 0;

    HugeSequence(const HugeNumber& start, const HugeNumber& mul, const HugeNumber& add, const HugeNumber& offset);

    void Init();
    void Next();
    // Lower levels start again from Init().
    void SetLevel(int lvl);

private:
    HugeNumber state;
    HugeNumber start;
    HugeNumber mul;
    HugeNumber add;
    HugeNumber offset;
};
