#include "run.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace roadworks {
namespace {

#ifdef _WIN32
// cmd.exe: paths in double quotes, the whole line quoted once more (cmd /c
// takes off the outermost pair), and system() gives the exit status itself.
std::string quoted(const std::string &path) { return '"' + path + '"'; }

std::string commandLine(const std::string &command) { return '"' + command + '"'; }

int exitStatus(int status) { return status; }
#else
std::string quoted(const std::string &path) { return "'" + path + "'"; }

std::string commandLine(const std::string &command) { return command; }

int exitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
#endif

std::string readFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The program as a script runs it: its exit status and its standard output.
Result shell(const std::string &command)
{
    const std::string out = temporaryPath("roadcalc.out");
    const std::string err = temporaryPath("roadcalc.err");
    const int status = std::system(commandLine(command + " >" + quoted(out) + " 2>" + quoted(err)).c_str());
    return {exitStatus(status), readFile(out), readFile(err)};
}

TEST(Program, reads_a_file_and_standard_input_alike)
{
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
