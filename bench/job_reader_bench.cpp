// The job file's reader on files no program writes but anyone can make: one
// object of many keys, at the root, in the header, in a section and inside a
// value it keeps without knowing it; and a wide array of empty arrays. Each
// shape at three sizes: the time per key (or element) stays the same from
// 10⁴ to 10⁶ when the reader is linear in the file.

#include "jobs/job_file.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace roadworks;

const std::string kHead = R"({"format": "roadworks-job", "version": 1, )";

// n keys "k0": 0, "k1": 1, … between braces, or n empty arrays.
std::string keys(long n)
{
    std::string out = "{";
    for (long i = 0; i < n; ++i)
        out += (i == 0 ? "\"k" : ", \"k") + std::to_string(i) + "\": " + std::to_string(i);
    return out + "}";
}

std::string file(const std::string &shape, long n)
{
    if (shape == "root")
        return kHead + R"("job": {}, "sections": [], )" + keys(n).substr(1);
    if (shape == "header")
        return kHead + R"("job": )" + keys(n) + R"(, "sections": []})";
    if (shape == "section")
        return kHead + R"("job": {}, "sections": [{"sheet": "cjsl", )" + keys(n).substr(1) + "]}";
    if (shape == "kept")
        return kHead + R"("job": {}, "sections": [], "later": )" + keys(n) + "}";
    std::string arrays = kHead + R"("job": {}, "sections": [], "later": [[])";
    for (long i = 1; i < n; ++i)
        arrays += ", []";
    return arrays + "]}";
}

void read(benchmark::State &state, const std::string &shape)
{
    const long n = state.range(0);
    const std::string bytes = file(shape, n);
    for (auto _ : state) {
        JobRead read = readJob(bytes, "bench.rwjob");
        if (!read.job)
            state.SkipWithError(read.refusal.c_str());
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["bytes"] = double(bytes.size());
}

} // namespace

#define SHAPE(name)                                                                                                    \
    BENCHMARK_CAPTURE(read, name, std::string(#name))                                                                  \
        ->Arg(10'000)                                                                                                  \
        ->Arg(100'000)                                                                                                 \
        ->Arg(1'000'000)                                                                                               \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->UseRealTime()

SHAPE(root);
SHAPE(header);
SHAPE(section);
SHAPE(kept);
SHAPE(arrays);

BENCHMARK_MAIN();
