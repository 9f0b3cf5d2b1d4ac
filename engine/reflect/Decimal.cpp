/*
 * Decimal arithmetic on a 96-bit mantissa, a scale of 0 to 28 and a sign, where the value is the
 * mantissa divided by 10 to the scale. Operations widen the mantissas to 256 bits, work there in
 * whole numbers, and hand the result to DecimalMath::Make, which brings it back into range with
 * one rounding or throws an overflow. Add, Subtract, Remainder and Compare first bring both
 * operands to the same scale. Zero is kept without a minus sign, which lets Compare decide on
 * signs first.
 */
#include "engine/reflect/Decimal.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/reflect/ReflectError.h"

namespace engine {

namespace {

using u128 = unsigned __int128;

constexpr int kMaxScale = 28;

[[noreturn]] void Overflow() {
    throw ReflectError(ReflectError::Kind::Overflow, "Value was either too large or too small for a Decimal.");
}

// A 256-bit unsigned whole number, enough for a product of two mantissas scaled by 10^28.
struct U256 {
    std::array<std::uint64_t, 4> w{};  // little end first

    static U256 From(u128 v) {
        U256 r;
        r.w[0] = static_cast<std::uint64_t>(v);
        r.w[1] = static_cast<std::uint64_t>(v >> 64);
        return r;
    }
    bool IsZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    // The mantissa has 96 bits: the whole lowest limb and the lower half of the second.
    bool FitsMantissa() const { return w[3] == 0 && w[2] == 0 && (w[1] >> 32) == 0; }
    u128 Low128() const { return (static_cast<u128>(w[1]) << 64) | w[0]; }
    // The place of the highest set bit, counted from 1, or 0 for zero. The test for a nonzero limb
    // is needed because __builtin_clzll is undefined for 0.
    int Bits() const {
        for (int i = 3; i >= 0; --i)
            if (w[i]) return i * 64 + 64 - __builtin_clzll(w[i]);
        return 0;
    }
    bool Odd() const { return w[0] & 1; }
    // this *= m; false on overflow past 256 bits.
    bool MulSmall(std::uint64_t m) {
        u128 carry = 0;
        for (auto& limb : w) {
            // Cannot overflow: the largest product of two 64-bit numbers plus a 64-bit carry still
            // fits in 128 bits.
            u128 p = static_cast<u128>(limb) * m + carry;
            limb = static_cast<std::uint64_t>(p);
            carry = p >> 64;
        }
        return carry == 0;
    }
    // this /= d; returns the remainder.
    std::uint64_t DivSmall(std::uint64_t d) {
        u128 rem = 0;
        // Goes from the top limb down, as in long division by hand. The remainder stays below `d`,
        // so each partial quotient fits in one limb; `d` must not be zero.
        for (int i = 3; i >= 0; --i) {
            u128 cur = (rem << 64) | w[i];
            w[i] = static_cast<std::uint64_t>(cur / d);
            rem = cur % d;
        }
        return static_cast<std::uint64_t>(rem);
    }
    void AddSmall(std::uint64_t v) {
        for (auto& limb : w) {
            std::uint64_t before = limb;
            limb += v;
            // Unsigned addition wraps, so a sum smaller than before means a carry of 1 into the
            // next limb. Without a carry the rest is unchanged.
            if (limb >= before) return;
            v = 1;
        }
    }
    static int Compare(const U256& a, const U256& b) {
        for (int i = 3; i >= 0; --i)
            if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
        return 0;
    }
    static U256 Add(const U256& a, const U256& b) {
        U256 r;
        u128 carry = 0;
        for (int i = 0; i < 4; ++i) {
            u128 s = static_cast<u128>(a.w[i]) + b.w[i] + carry;
            r.w[i] = static_cast<std::uint64_t>(s);
            carry = s >> 64;
        }
        return r;
    }
    // a - b for a >= b.
    static U256 Sub(const U256& a, const U256& b) {
        U256 r;
        std::uint64_t borrow = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint64_t d = a.w[i] - b.w[i] - borrow;
            // Uses the borrow that came into this limb, so it must be worked out before being
            // replaced: equal limbs borrow again only if one was already owed.
            borrow = (a.w[i] < b.w[i] || (a.w[i] == b.w[i] && borrow)) ? 1 : 0;
            r.w[i] = d;
        }
        return r;
    }
    static U256 Mul(u128 a, u128 b) {
        std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
        std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
        U256 r;
        // Adds a 128-bit number starting at limb `at`: its low half goes in here, its high half
        // and the carry move on to the next limb, until nothing is left.
        auto addAt = [&r](int at, u128 v) {
            for (int i = at; i < 4 && v; ++i) {
                u128 s = static_cast<u128>(r.w[i]) + static_cast<std::uint64_t>(v);
                r.w[i] = static_cast<std::uint64_t>(s);
                v = (v >> 64) + (s >> 64);
            }
        };
        // Schoolbook multiplication with 64-bit digits; the two cross products both belong one
        // limb up.
        addAt(0, static_cast<u128>(a0) * b0);
        addAt(1, static_cast<u128>(a0) * b1);
        addAt(1, static_cast<u128>(a1) * b0);
        addAt(2, static_cast<u128>(a1) * b1);
        return r;
    }
    void ShiftLeft1() {
        for (int i = 3; i > 0; --i) w[i] = (w[i] << 1) | (w[i - 1] >> 63);
        w[0] <<= 1;
    }
    bool Bit(int i) const { return (w[i / 64] >> (i % 64)) & 1; }
    // Long division, one bit at a time.
    static void DivMod(const U256& n, const U256& d, U256& q, U256& r) {
        q = U256{};
        r = U256{};
        for (int i = n.Bits() - 1; i >= 0; --i) {
            r.ShiftLeft1();
            if (n.Bit(i)) r.w[0] |= 1;
            if (Compare(r, d) >= 0) {
                r = Sub(r, d);
                q.w[i / 64] |= static_cast<std::uint64_t>(1) << (i % 64);
            }
        }
    }
};

// The result of MulSmall can be ignored: a 96-bit mantissa times at most 10^28 stays below 2^190.
U256 Scaled(u128 m, int by) {
    U256 r = U256::From(m);
    for (int i = 0; i < by; ++i) r.MulSmall(10);
    return r;
}

}  // namespace

struct DecimalMath {
    // Drops digits until the mantissa fits and the scale is at most 28, rounding half to even
    // over everything dropped (`last` and `sticky` carry digits dropped before).
    static Decimal Make(U256 m, int scale, bool negative, int last = 0, bool sticky = false) {
        while (scale > 0 && (!m.FitsMantissa() || scale > kMaxScale)) {
            // `last` is the digit dropped most recently, `sticky` whether any digit dropped before
            // it was nonzero. Together they tell an exact half from slightly more than a half.
            sticky = sticky || last != 0;
            last = static_cast<int>(m.DivSmall(10));
            --scale;
        }
        // Rounding once at the end avoids rounding twice: dropping "49" from 1.249 looks at the 4,
        // with the 9 remembered, and gives 1.2. An exact half goes up only if the mantissa is odd.
        if (last > 5 || (last == 5 && (sticky || m.Odd()))) {
            m.AddSmall(1);
            // Rounding up the largest mantissa gives 2^96, which no longer fits. If there is a
            // scale left, one more digit is dropped: 79228162514264337593543950336 becomes
            // 7922816251426433759354395034 with the scale one lower.
            if (!m.FitsMantissa()) {
                if (scale == 0) Overflow();
                return Make(m, scale, negative);
            }
        }
        if (!m.FitsMantissa()) Overflow();
        Decimal d;
        d._mantissa = m.Low128();
        d._scale = static_cast<std::uint8_t>(scale);
        // A value that rounded to zero loses its sign.
        d._negative = negative && d._mantissa != 0;
        return d;
    }

    static void Align(const Decimal& a, const Decimal& b, U256& ma, U256& mb, int& scale) {
        scale = std::max(a._scale, b._scale);
        ma = Scaled(a._mantissa, scale - a._scale);
        mb = Scaled(b._mantissa, scale - b._scale);
    }

    static Decimal Sum(const Decimal& a, const Decimal& b, bool negateB) {
        U256 ma, mb;
        int scale;
        Align(a, b, ma, mb, scale);
        // Subtracting is adding with the sign of `b` turned over.
        bool na = a._negative, nb = b._negative != negateB;
        if (na == nb) return Make(U256::Add(ma, mb), scale, na);
        int c = U256::Compare(ma, mb);
        if (c == 0) return Make(U256{}, scale, false);
        // With different signs the smaller magnitude is taken from the larger, as Sub requires,
        // and the larger one gives the sign: 1.5 - 1.25 is 150 - 125 at scale 2, so 0.25.
        return c > 0 ? Make(U256::Sub(ma, mb), scale, na) : Make(U256::Sub(mb, ma), scale, nb);
    }

    // Removes trailing zeros without changing the value, but never goes below `downTo` digits
    // after the point.
    static Decimal StripZeros(Decimal d, int downTo) {
        while (d._scale > downTo && d._mantissa % 10 == 0 && d._mantissa != 0) {
            d._mantissa /= 10;
            --d._scale;
        }
        // Zero is left out of the loop, since it divides by 10 forever, and gets its scale in one
        // step.
        if (d._mantissa == 0) d._scale = static_cast<std::uint8_t>(std::min<int>(d._scale, std::max(downTo, 0)));
        return d;
    }
};

Decimal Decimal::FromInt64(std::int64_t v) {
    Decimal d;
    d._negative = v < 0;
    // INT64_MIN cannot be negated in 64 bits, so 1 is added before negating and put back in 128
    // bits.
    d._mantissa = v < 0 ? static_cast<u128>(-(v + 1)) + 1 : static_cast<u128>(v);
    return d;
}

Decimal Decimal::FromUInt64(std::uint64_t v) {
    Decimal d;
    d._mantissa = v;
    return d;
}

Decimal Decimal::FromDouble(double v) {
    // Refuses NaN, infinities and magnitudes from 2^96 on, before any text is made.
    if (!std::isfinite(v) || std::fabs(v) >= 7.9228162514264337593543950335e28) Overflow();
    // Goes through text with 15 significant digits, which drops the binary tail: 0.1 is written
    // 1.00000000000000e-01 and ends as 0.1 once the zeros are stripped.
    auto parsed = Parse(fmt::format("{:.14e}", v));
    if (!parsed) Overflow();
    return DecimalMath::StripZeros(*parsed, 0);
}

// Malformed text gives no value, while well-formed text that is too large throws. Digits are
// collected without the point and the scale is counted apart: "1.5e3" gives "15" with one fraction
// digit and exponent 3, so scale -2, which is then multiplied out to 1500.
std::optional<Decimal> Decimal::Parse(std::string_view text) {
    size_t i = 0, n = text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (i < n && blank(text[i])) ++i;
    while (n > i && blank(text[n - 1])) --n;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string digits;
    int fraction = 0;
    bool point = false, any = false;
    for (; i < n; ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            any = true;
            if (point) ++fraction;
            // Leading zeros are not stored but still count as fraction digits: "0.0025" gives "25"
            // and 4.
            if (!digits.empty() || c != '0') digits.push_back(c);
            else if (point) digits.clear();  // leading zeros after the point only move the scale
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any) return std::nullopt;
    long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        if (i >= n) return std::nullopt;
        for (; i < n; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            // The cap keeps a very long exponent from overflowing; a number that large or small is
            // decided long before it.
            exponent = std::min<long>(exponent * 10 + (text[i] - '0'), 100000);
        }
        if (expNegative) exponent = -exponent;
    }
    if (i != n) return std::nullopt;

    long scale = fraction - exponent;
    int last = 0;
    bool sticky = false;
    // Digits past what 256 bits hold only decide the rounding.
    constexpr size_t kMaxDigits = 70;
    // Each digit taken off the end lowers the scale by one. 70 digits need fewer than 256 bits, so
    // building the number below cannot overflow.
    while (digits.size() > kMaxDigits) {
        sticky = sticky || last != 0;
        last = digits.back() - '0';
        digits.pop_back();
        --scale;
    }
    U256 m;
    for (char c : digits) {
        m.MulSmall(10);
        m.AddSmall(static_cast<std::uint64_t>(c - '0'));
    }
    // Returning early gives a plain zero without sign or scale, and spares text such as "0e99999"
    // the loops below.
    if (m.IsZero()) return Decimal{};
    while (scale < 0) {
        // Past 200 bits the number is far over 96 bits and has no fraction digits left to drop, so
        // it could only overflow; stopping here also bounds the loop.
        if (!m.MulSmall(10) || m.Bits() > 200) Overflow();
        ++scale;
    }
    // Too small a value rounds to zero.
    while (scale > 200) {
        sticky = sticky || last != 0;
        last = static_cast<int>(m.DivSmall(10));
        --scale;
    }
    // The digits dropped so far go along, so that Make rounds over all of them at once.
    return DecimalMath::Make(m, static_cast<int>(scale), negative, last, sticky);
}

double Decimal::ToDouble() const {
    // Works in long double, so where that type is wider the errors of the repeated division stay
    // mostly below a double's precision.
    long double v = static_cast<long double>(_mantissa);
    for (int i = 0; i < _scale; ++i) v /= 10.0L;
    return static_cast<double>(_negative ? -v : v);
}

namespace {
// Whole part rounded half to even.
u128 RoundedWhole(u128 m, int scale) {
    u128 p = 1;
    for (int i = 0; i < scale; ++i) p *= 10;
    u128 q = m / p, r = m % p;
    // The remainder is compared with half of the divisor: 2.5 has q = 2 and r = 5 of 10, an exact
    // half, and stays 2, while 3.5 goes to 4.
    if (r * 2 > p || (r * 2 == p && (q & 1))) ++q;
    return q;
}
}  // namespace

bool Decimal::ToInt64(std::int64_t& out) const {
    u128 q = RoundedWhole(_mantissa, _scale);
    if (_negative) {
        if (q > static_cast<u128>(INT64_MAX) + 1) return false;
        // The magnitude 2^63 is valid for a negative number but does not fit in int64 before the
        // sign is applied, so it is handled apart. On failure `out` is left untouched.
        out = q == static_cast<u128>(INT64_MAX) + 1 ? INT64_MIN : -static_cast<std::int64_t>(q);
    } else {
        if (q > static_cast<u128>(INT64_MAX)) return false;
        out = static_cast<std::int64_t>(q);
    }
    return true;
}

bool Decimal::ToUInt64(std::uint64_t& out) const {
    u128 q = RoundedWhole(_mantissa, _scale);
    // A negative value that rounds to zero, such as -0.4, still counts as 0.
    if (q > UINT64_MAX || (_negative && q != 0)) return false;
    out = static_cast<std::uint64_t>(q);
    return true;
}

std::string Decimal::ToString() const {
    std::string digits;
    u128 m = _mantissa;
    // Runs at least once, so zero gives "0". The digits come out lowest first and are turned round
    // below.
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m);
    while (digits.size() <= _scale) digits.push_back('0');
    std::reverse(digits.begin(), digits.end());
    // The padding above guarantees a digit before the point: mantissa 5 with scale 3 becomes
    // "0005" and then "0.005". Trailing zeros of the scale are kept.
    if (_scale > 0) digits.insert(digits.size() - _scale, ".");
    if (_negative && _mantissa != 0) digits.insert(0, "-");
    return digits;
}

Decimal Decimal::Add(const Decimal& a, const Decimal& b) { return DecimalMath::Sum(a, b, false); }
Decimal Decimal::Subtract(const Decimal& a, const Decimal& b) { return DecimalMath::Sum(a, b, true); }

Decimal Decimal::Multiply(const Decimal& a, const Decimal& b) {
    // The product has at most 192 bits and its scale is the sum of both, up to 56, which Make cuts
    // back to 28. 1.50 times 2.0 is 3000 at scale 3, so 3.000.
    return DecimalMath::Make(U256::Mul(a._mantissa, b._mantissa), a._scale + b._scale, a._negative != b._negative);
}

Decimal Decimal::Divide(const Decimal& a, const Decimal& b) {
    if (b._mantissa == 0) throw ReflectError(ReflectError::Kind::DivideByZero, "Attempted to divide by zero.");
    bool negative = a._negative != b._negative;
    if (a._mantissa == 0) return Decimal{};
    // Scale the dividend up as far as 256 bits allow, aiming at the largest scale.
    U256 n = U256::From(a._mantissa);
    int k = 0;
    const int wanted = kMaxScale - a._scale + b._scale;
    // Stopping at 250 bits leaves room for the last multiplication by ten within 256.
    while (k < wanted && n.Bits() < 250) {
        n.MulSmall(10);
        ++k;
    }
    U256 q, r;
    U256::DivMod(n, U256::From(b._mantissa), q, r);
    int scale = a._scale + k - b._scale;
    Decimal result;
    if (!q.FitsMantissa() || scale > kMaxScale) {
        // Make drops at least one digit here, so a nonzero remainder of the division only has to
        // be passed on as the sticky flag.
        result = DecimalMath::Make(q, scale, negative, 0, !r.IsZero());
    } else {
        U256 twice = r;
        twice.ShiftLeft1();
        // No digit is dropped on this path, so the rounding is decided by comparing twice the
        // remainder with the divisor.
        int c = U256::Compare(twice, U256::From(b._mantissa));
        if (c > 0 || (c == 0 && q.Odd())) q.AddSmall(1);
        result = DecimalMath::Make(q, scale, negative);
    }
    // An exact quotient gives up the zeros that the scaling added, down to the difference of the
    // two scales: 6 / 2 gives 3, and 1.00 / 2 gives 0.50.
    if (r.IsZero()) result = DecimalMath::StripZeros(result, std::max(0, a._scale - b._scale));
    return result;
}

Decimal Decimal::Remainder(const Decimal& a, const Decimal& b) {
    if (b._mantissa == 0) throw ReflectError(ReflectError::Kind::DivideByZero, "Attempted to divide by zero.");
    U256 ma, mb;
    int scale;
    DecimalMath::Align(a, b, ma, mb, scale);
    U256 q, r;
    U256::DivMod(ma, mb, q, r);
    // The sign follows the dividend: -7 and 3 give -1. At a common scale the remainder of the
    // mantissas is the remainder of the values: 5.5 and 2 become 55 and 20, leaving 15, so 1.5.
    return DecimalMath::Make(r, scale, a._negative);
}

Decimal Decimal::Negate(const Decimal& a) {
    Decimal d = a;
    // Zero stays without a sign.
    d._negative = !a._negative && a._mantissa != 0;
    return d;
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
    bool na = a.IsNegative(), nb = b.IsNegative();
    if (na != nb) return na ? -1 : 1;
    U256 ma, mb;
    int scale;
    // At a common scale the mantissas compare directly, so 1.0 and 1.00 are equal. For two
    // negative numbers the larger magnitude is the smaller value, hence the reversal below.
    DecimalMath::Align(a, b, ma, mb, scale);
    int c = U256::Compare(ma, mb);
    return na ? -c : c;
}

}  // namespace engine
