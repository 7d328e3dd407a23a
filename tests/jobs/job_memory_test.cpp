// The job file's reader holds memory in proportion to the file, whatever the
// file holds: no value it only keeps is ever built as a tree, and nothing is
// held per key beyond a few hundred bytes. Each file below is a few
// megabytes of one shape no program writes but anyone can make.

#include "fuzz/peak_memory.h"
#include "jobs/job_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace roadworks {
namespace {

const std::string kHead = R"({"format": "roadworks-job", "version": 1, )";
constexpr long kMany = 400'000;

// count pieces from piece(i), joined by commas.
std::string joined(long count, const std::function<std::string(long)> &piece)
{
    std::string out;
    for (long i = 0; i < count; ++i)
        out += (i == 0 ? "" : ",") + piece(i);
    return out;
}

std::string keys(long i) { return "\"k" + std::to_string(i) + "\":" + std::to_string(i % 10); }

struct Shape {
    const char *tag;
    std::string bytes;
    bool opens;
};

void PrintTo(const Shape &shape, std::ostream *os) { *os << shape.tag; }

class Shapes : public testing::TestWithParam<Shape>
{};

TEST_P(Shapes, are_read_within_a_bound_of_their_size)
{
    const std::string &bytes = GetParam().bytes;
    memory::startPeak();
    const JobRead read = readJob(bytes, "大.rwjob");
    const std::size_t peak = memory::peakSince();
    EXPECT_EQ(read.job.has_value(), GetParam().opens) << read.refusal;
    EXPECT_LE(peak, memory::readerBound(bytes))
        << peak / 1024 << " KiB held for a file of " << bytes.size() / 1024 << " KiB";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Shapes, testing::Values(
    Shape{"root_keys", kHead + R"("job":{},"sections":[],)" + joined(kMany, keys) + "}", true},
    Shape{"header_keys", kHead + R"("job":{)" + joined(kMany, keys) + R"(},"sections":[]})", true},
    Shape{"texts", kHead + R"("job":{},"sections":[{"sheet":"cjsl","texts":{)" +
              joined(kMany, [](long i) { return "\"f" + std::to_string(i) + "\":\"1\""; }) + "}}]}", true},
    Shape{"kept_object", kHead + R"("job":{},"sections":[],"later":{)" + joined(kMany, keys) + "}}", true},
    Shape{"empty_arrays", kHead + R"("job":{},"sections":[],"later":[)" +
              joined(4 * kMany, [](long) { return std::string("[]"); }) + "]}", true},
    Shape{"nests_99_deep", kHead + R"("job":{},"sections":[],"later":[)" +
              joined(kMany / 40, [](long) { return std::string(97, '[') + "0" + std::string(97, ']'); }) + "]}", true},
    Shape{"numbers_written_longer", kHead + R"("job":{},"sections":[],"later":[)" +
              joined(4 * kMany, [](long) { return std::string("1e15"); }) + "]}", true},
    Shape{"shortest_sections", kHead + R"("job":{},"sections":[)" +
              joined(kMany, [](long) { return std::string(R"({"sheet":""})"); }) + "]}", true},
    Shape{"refused_at_the_end", kHead + R"("job":{},"sections":[],"later":[)" +
              joined(4 * kMany, [](long) { return std::string("[]"); }) + "]", false},
    Shape{"refused_section_then_many", kHead + R"("job":{},"sections":[1,)" +
              joined(kMany, [](long) { return std::string(R"({"sheet":"cjsl","texts":{"cdmj":"1"}})"); }) + "]}", false}
));
// clang-format on

} // namespace
} // namespace roadworks
