// Cost of the big-number operations every sale, price and counter goes through.
#include "core/HugeNumber.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Amounts of every size the game meets, some sharing exponents and some far apart.
std::vector<HugeNumber> Amounts() {
    // The fixed seed yields the same amounts on each run, so timings compare like with like.
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> mantissa(1.0, 1000.0);
    // Both ends are included: 13 exponents over 1024 amounts, so many repeat.
    std::uniform_int_distribution<std::uint64_t> exponent(0, 12);
    std::vector<HugeNumber> amounts(1024);
    for (HugeNumber& amount : amounts) {
        amount = HugeNumber(mantissa(random), exponent(random));
    }
    return amounts;
}

// Taking the operation as a template type lets its lambda be inlined into the timed loop.
template <typename Op>
void RunPairs(benchmark::State& state, Op op) {
    const std::vector<HugeNumber> amounts = Amounts();
    // Masking replaces a modulo only while the size is a power of two: 1024 gives 1023.
    const std::size_t mask = amounts.size() - 1;
    std::size_t i = 0;
    for (auto _ : state) {
        // At i = 200 this pairs slot 200 with 1403 & 1023 = 379.
        auto result = op(amounts[i & mask], amounts[(i * 7 + 3) & mask]);
        benchmark::DoNotOptimize(result);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_HugeNumberAdd(benchmark::State& state) {
    RunPairs(state, [](const HugeNumber& a, const HugeNumber& b) { return a + b; });
}
BENCHMARK(BM_HugeNumberAdd);

void BM_HugeNumberMultiply(benchmark::State& state) {
    RunPairs(state, [](const HugeNumber& a, const HugeNumber& b) { return a * b; });
}
BENCHMARK(BM_HugeNumberMultiply);

void BM_HugeNumberCompare(benchmark::State& state) {
    // The two slots differ by 6i + 3, which is odd, so no amount is compared with itself.
    RunPairs(state, [](const HugeNumber& a, const HugeNumber& b) { return a < b; });
}
BENCHMARK(BM_HugeNumberCompare);

}  // namespace
