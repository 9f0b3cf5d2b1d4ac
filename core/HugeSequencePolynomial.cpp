/*
 * Evaluates a quadratic of the level afresh at each step, so GetValue and GetSum depend on the
 * coefficients and their argument, not on the steps taken before.
 */
#include "core/HugeSequencePolynomial.h"

HugeSequencePolynomial::HugeSequencePolynomial(const HugeNumber& a, const HugeNumber& b, const HugeNumber& c)
    : a(a), b(b), c(c) {
    Init();
}

void HugeSequencePolynomial::Init() {
    level = 0;
    CurrentValue = c.Rounded();
}

HugeNumber HugeSequencePolynomial::GetValue(int v) const {
    const double x = v;  // squared as a double: an int would overflow past level 46,340
    return a * HugeNumber(x * x) + b * HugeNumber(x) + c;
}

void HugeSequencePolynomial::Next() {
    ++level;
    CurrentValue = GetValue(level);
}

void HugeSequencePolynomial::SetLevel(int lvl) {
    if (lvl < level) {
        Init();
    }
    while (level < lvl) {
        Next();
    }
}

HugeNumber HugeSequencePolynomial::GetSum(int v) const {
    HugeNumber sum;
    // The counter is wider than int because an int could not pass the largest v to end the loop. A
    // negative v gives zero.
    for (long long i = 0; i <= v; ++i) {
        sum += GetValue(static_cast<int>(i));
    }
    return sum;
}
