#include "run.h"

#include "cli/roadcalc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

std::string writeFile(std::string_view name, std::string_view contents)
{
    const std::string path = testing::TempDir() + std::string(name);
    std::ofstream file(path, std::ios::binary);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return path;
}

} // namespace roadworks
