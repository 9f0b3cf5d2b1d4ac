#pragma once
// A big number that steps level by level along a x level^2 + b x level + c.
#include "core/HugeNumber.h"

class HugeSequencePolynomial {
public:
    HugeNumber CurrentValue;
    int level = 0;

    HugeSequencePolynomial(const HugeNumber& a, const HugeNumber& b, const HugeNumber& c);

    void Init();
    // a x v^2 + b x v + c.
    HugeNumber GetValue(int v) const;
    void Next();
    // Lower levels start again from Init().
    void SetLevel(int lvl);
    // GetValue(i) summed for i from 0 to v.
    HugeNumber GetSum(int v) const;
    HugeNumber GetSum() const { return GetSum(level); }

private:
    HugeNumber a;
    HugeNumber b;
    HugeNumber c;
};
