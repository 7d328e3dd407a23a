/*
 * Runs the roadcalc program through a shell on one CSV, given once by name and once on standard
 * input, and expects the output and exit status that the roadcalc() helper gives for the named
 * file.
 */
#include "run.h"

#include <gtest/gtest.h>

#include <string>

namespace roadworks {
namespace {

TEST(Program, reads_a_file_and_standard_input_alike)
{
    // One good row and one refused for its 1e308, hence status 3.
    const std::string path = writeFile("end_to_end.csv",
                                       "\xEF\xBB\xBF"
                                       "cdmj,cscd,htdw\r\n1000,200,0.2\r\n1000,200,1e308\r\n");
    const std::string program = quoted(ROADCALC_PROGRAM) + " cjsl --csv ";
    const Result expected = roadcalc({"cjsl", "--csv", path});
    ASSERT_EQ(expected.status, 3);

    for (const std::string &command : {program + quoted(path), program + "- <" + quoted(path)}) {
        const Result run = shell(command);
        EXPECT_EQ(run.status, 3) << command;
        EXPECT_EQ(run.out, expected.out) << command;
        EXPECT_NE(run.err.find("1 of 2 rows refused"), std::string::npos) << command;
    }
}

} // namespace
} // namespace roadworks
