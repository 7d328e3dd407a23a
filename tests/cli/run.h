#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace roadworks {

// What one run of roadcalc gave.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// runRoadcalc on string streams; input serves "--csv -".
Result roadcalc(const std::vector<std::string> &args, const std::string &input = {});

// roadcalc cjsl --csv - with the options after it, reading the input.
Result cjslCsv(const std::string &input, const std::vector<std::string> &options = {});

// The program as a script runs it, through the shell (cmd.exe on Windows):
// its exit status and both its streams, each gathered in a file.
Result shell(const std::string &command);

// A path as the shell takes it, quoted.
std::string quoted(const std::string &path);

// The bytes of a file; empty when there is none.
std::string readFile(const std::string &path);

// A path that no other test and no other run of the same test uses, in a
// folder of this run's own that is taken away when its tests end: ctest runs
// the cases side by side, and two builds' tests may run at once. The name
// ends the file's name.
std::string temporaryPath(std::string_view name);

// The text of a file written at temporaryPath(name); returns its path.
std::string writeFile(std::string_view name, std::string_view contents);

// What roadcalc says first when it reads the input from standard input as
// UTF-8 because it is valid UTF-8, without a byte-order mark: nothing for
// ASCII, else a line that it was read so.
std::string utf8Note(std::string_view input);

// cjsl's text boxes in Tab order, as its window has them.
// clang-format off
inline const std::vector<std::string> kCjslTabOrder = {
    "cdmj", "cscd", "rxdmj", "zbpscd",
    "xlsdw", "xlslqsl", "zlsdw", "zlslqsl", "xfcdw", "xfcsl", "ehssdw", "ehsssl", "htdw", "htsl",
    "dbdw", "dbmjsl", "sjdw", "sjsl", "xshntdw", "xshntsl", "shtdw", "shtsl",
    "pssl", "cssl", "zbpssl", "hnthjsl",
};
// clang-format on

inline constexpr std::string_view kBeyondRefusal = "计算结果超出数值范围，请检查输入！";

} // namespace roadworks
