#include "run.h"

#include "cli/roadcalc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#ifndef _WIN32
#include <sys/wait.h>
#endif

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

namespace {

// A folder of this run's own in the temporary folder, made on first use and
// taken away with everything in it when the tests end.
class RunFolder
{
public:
    RunFolder() : m_path(std::filesystem::path(testing::TempDir()) / ("roadcalc-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_path);
    }
    ~RunFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string path() const { return m_path.string() + "/"; }

private:
    std::filesystem::path m_path;
};

} // namespace

std::string temporaryPath(std::string_view name)
{
    static const RunFolder folder;
    static int made = 0;
    std::string file = std::to_string(++made);
    if (const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info())
        file.append("-").append(test->test_suite_name()).append("-").append(test->name());
    file.append("-").append(name);
    std::replace(file.begin(), file.end(), '/', '_'); // parameterised tests' names hold one
    return folder.path() + file;
}

std::string writeFile(std::string_view name, std::string_view contents)
{
    const std::string path = temporaryPath(name);
    std::ofstream file(path, std::ios::binary);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return path;
}

namespace {

#ifdef _WIN32
// cmd.exe: the whole line quoted once more (cmd /c takes off the outermost
// pair), and system() gives the exit status itself.
std::string commandLine(const std::string &command) { return '"' + command + '"'; }

int exitStatus(int status) { return status; }
#else
std::string commandLine(const std::string &command) { return command; }

// A program killed by a signal, as the shell reports it: 128 + the signal.
int exitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }
#endif

} // namespace

#ifdef _WIN32
std::string quoted(const std::string &path) { return '"' + path + '"'; }
#else
std::string quoted(const std::string &path) { return "'" + path + "'"; }
#endif

std::string readFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

Result shell(const std::string &command)
{
    const std::string out = temporaryPath("roadcalc.out");
    const std::string err = temporaryPath("roadcalc.err");
    const int status = std::system(commandLine(command + " >" + quoted(out) + " 2>" + quoted(err)).c_str());
    return {exitStatus(status), readFile(out), readFile(err)};
}

} // namespace roadworks
