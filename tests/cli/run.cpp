#include "run.h"

#include "cli/roadcalc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace roadworks {

Result roadcalc(const std::vector<std::string> &args, const std::string &input)
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    Result run;
    run.status = runRoadcalc(args, in, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

Result cjslCsv(const std::string &input, const std::vector<std::string> &options)
{
    std::vector<std::string> args = {"cjsl", "--csv", "-"};
    args.insert(args.end(), options.begin(), options.end());
    return roadcalc(args, input);
}

std::string utf8Note(std::string_view input)
{
    const bool ascii = std::all_of(input.begin(), input.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii || input.starts_with("\xEF\xBB\xBF"))
        return {};
    return "roadcalc: standard input: no byte-order mark; read as UTF-8 (--encoding chooses)\n";
}

std::string temporaryPath(std::string_view name)
{
    static int made = 0;
    std::string file = "roadcalc-" + std::to_string(getpid()) + "-" + std::to_string(++made);
    if (const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info())
        file.append("-").append(test->test_suite_name()).append("-").append(test->name());
    file.append("-").append(name);
    std::replace(file.begin(), file.end(), '/', '_'); // parameterised tests' names hold one
    return testing::TempDir() + file;
}

std::string writeFile(std::string_view name, std::string_view contents)
{
    const std::string path = temporaryPath(name);
    std::ofstream file(path, std::ios::binary);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return path;
}

} // namespace roadworks
