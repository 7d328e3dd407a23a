// The number rules against the bare standard conversions they are built on,
// on the same values: readnum against std::from_chars on the same texts,
// shownum against std::to_chars's general form with fifteen digits,
// showpattern against the std::to_chars call that gives its decimals.

#include "numeric/readnum.h"
#include "numeric/shownum.h"
#include "numeric/showpattern.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace roadworks;

// Values as a sheet sees them: typed quantities with two decimals, layer
// thicknesses, and the noisy products and quotients the steps compute.
const std::vector<double> &values()
{
    static const std::vector<double> all = [] {
        std::mt19937_64 random(20240607);
        std::uniform_int_distribution<int> cents(-50000, 5000000);
        std::uniform_int_distribution<int> millimetres(5, 400);
        std::vector<double> v;
        for (int i = 0; i < 1024; ++i) {
            const double typed = cents(random) / 100.0;
            switch (i % 4) {
            case 0:
                v.push_back(typed);
                break;
            case 1:
                v.push_back(millimetres(random) / 1000.0);
                break;
            case 2:
                v.push_back(typed * 0.35 + 0.175);
                break;
            default:
                v.push_back(typed / 3.0);
                break;
            }
        }
        return v;
    }();
    return all;
}

// The texts a field holds: what shownum wrote, and what a user types.
const std::vector<std::string> &texts()
{
    static const std::vector<std::string> all = [] {
        std::vector<std::string> t;
        for (double v : values())
            t.push_back(shownum(v));
        return t;
    }();
    return all;
}

void readnumRule(benchmark::State &state)
{
    for (auto _ : state)
        for (const std::string &text : texts())
            benchmark::DoNotOptimize(readnum(text));
    state.SetItemsProcessed(state.iterations() * std::int64_t(texts().size()));
}

void readnumBare(benchmark::State &state)
{
    for (auto _ : state)
        for (const std::string &text : texts()) {
            double value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
            benchmark::DoNotOptimize(value);
        }
    state.SetItemsProcessed(state.iterations() * std::int64_t(texts().size()));
}

void shownumRule(benchmark::State &state)
{
    for (auto _ : state)
        for (double v : values())
            benchmark::DoNotOptimize(shownum(v));
    state.SetItemsProcessed(state.iterations() * std::int64_t(values().size()));
}

void shownumBare(benchmark::State &state)
{
    char buffer[40];
    for (auto _ : state)
        for (double v : values()) {
            benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15));
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(state.iterations() * std::int64_t(values().size()));
}

void showpatternRule(benchmark::State &state)
{
    for (auto _ : state)
        for (double v : values())
            benchmark::DoNotOptimize(showpattern(v, Pattern::TwoToThreeDecimals));
    state.SetItemsProcessed(state.iterations() * std::int64_t(values().size()));
}

void showpatternBare(benchmark::State &state)
{
    char buffer[330];
    for (auto _ : state)
        for (double v : values()) {
            benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3));
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(state.iterations() * std::int64_t(values().size()));
}

} // namespace

// Names are "figure/side", which scripts/bench.sh pairs into one ratio.
BENCHMARK(readnumRule)->Name("readnum/rule");
BENCHMARK(readnumBare)->Name("readnum/bare");
BENCHMARK(shownumRule)->Name("shownum/rule");
BENCHMARK(shownumBare)->Name("shownum/bare");
BENCHMARK(showpatternRule)->Name("showpattern/rule");
BENCHMARK(showpatternBare)->Name("showpattern/bare");

BENCHMARK_MAIN();
