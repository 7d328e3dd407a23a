// The program on failing devices and hostile input, as a script meets them:
// a read error ends with its reason after the rows before it, a failed write
// ends the run at once with its reason, and no input makes it use memory
// without bound. Linux only: the faults are made by the shell, sockets and
// resource limits.

#include "run.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

extern char **environ;

namespace roadworks {
namespace {

const std::string kProgram = quoted(ROADCALC_PROGRAM);
const std::string kTryHelp = "Try 'roadcalc --help'.\n";

// roadcalc with the descriptor `in` as its standard input.
Result withInput(std::vector<std::string> args, int in)
{
    const std::string out = temporaryPath("roadcalc.out");
    const std::string err = temporaryPath("roadcalc.err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    args.insert(args.begin(), ROADCALC_PROGRAM);
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    Result run;
    if (posix_spawn(&child, ROADCALC_PROGRAM, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

// The receiving end of a loopback connection that has delivered `bytes` and
// then been reset by its sender (SO_LINGER 0): reading it gives the bytes,
// then ECONNRESET.
int resetAfter(const std::string &bytes)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(listener, reinterpret_cast<sockaddr *>(&address), length);
    listen(listener, 1);
    getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    const int sender = socket(AF_INET, SOCK_STREAM, 0);
    connect(sender, reinterpret_cast<sockaddr *>(&address), length);
    const int receiver = accept(listener, nullptr, nullptr);
    close(listener);
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t put = send(sender, bytes.data() + sent, bytes.size() - sent, 0);
        if (put <= 0)
            break;
        sent += static_cast<std::size_t>(put);
    }
    // Every byte acknowledged, so it waits at the receiver when the reset comes.
    for (int unacknowledged = 1; ioctl(sender, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0;)
        usleep(1000);
    const linger abort{1, 0};
    setsockopt(sender, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(sender);
    return receiver;
}

std::string folder(std::string_view name)
{
    const std::string path = temporaryPath(name);
    mkdir(path.c_str(), 0700);
    return path;
}

const std::string kRows = "cdmj,cscd\n1000,200\n50,20\n1,2\n";

TEST(ReadError, of_standard_input_ends_with_its_reason_after_the_rows_before_it)
{
    const Result expected = roadcalc({"cjsl", "--csv", "-"}, kRows);
    ASSERT_EQ(expected.status, 0) << expected.err;

    const int socket = resetAfter(kRows);
    const Result reset = withInput({"cjsl", "--csv", "-"}, socket);
    close(socket);
    EXPECT_EQ(reset.status, 2);
    EXPECT_EQ(reset.out, expected.out);
    EXPECT_EQ(reset.err, "roadcalc: cannot read standard input, line 5: Connection reset by peer\n" + kTryHelp);

    // Past the first 64 KiB, which the encoding is told from, and past the
    // first piece of output: every row before the fault is written.
    std::string many = "cdmj,cscd\n";
    for (int row = 0; row < 10000; ++row)
        many += std::to_string(row) + ",200\n";
    const Result all = roadcalc({"cjsl", "--csv", "-"}, many);
    const int later = resetAfter(many);
    const Result resetLater = withInput({"cjsl", "--csv", "-"}, later);
    close(later);
    EXPECT_EQ(resetLater.status, 2);
    EXPECT_EQ(resetLater.out, all.out);
    EXPECT_EQ(resetLater.err,
              "roadcalc: cannot read standard input, line 10002: Connection reset by peer\n" + kTryHelp);
}

TEST(ReadError, of_a_folder_given_for_the_input_says_why)
{
    const std::string path = folder("folder");
    for (const auto &[command, where] : std::vector<std::pair<std::string, std::string>>{
             {kProgram + " cjsl --csv - <" + quoted(path), "standard input"},
             {kProgram + " cjsl --csv " + quoted(path), path},
             {kProgram + " cjsl --csv " + quoted(path) + " --encoding gb18030", path}}) {
        const Result run = shell(command);
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_EQ(run.out, "") << command;
        EXPECT_EQ(run.err, "roadcalc: cannot read " + where + ": Is a directory\n" + kTryHelp) << command;
    }
}

// Rows whose every row notes a thickness above a metre on standard error,
// so that the notes show how far the run went.
std::string thickRows(int count)
{
    std::string rows = "cdmj,xlsdw\n";
    for (int row = 0; row < count; ++row)
        rows += "1000,3.5\n";
    return rows;
}

const std::string kNoSpace = "roadcalc: cannot write the output: No space left on device\n";

TEST(WriteError, ends_the_run_at_the_first_write_that_fails_with_its_reason)
{
    const std::string path = writeFile("thick.csv", thickRows(5000));
    const Result full = shell("(" + kProgram + " cjsl --csv " + quoted(path) + " >/dev/full)");
    EXPECT_EQ(full.status, 2);
    ASSERT_GE(full.err.size(), kNoSpace.size());
    EXPECT_EQ(full.err.substr(full.err.size() - kNoSpace.size()), kNoSpace);
    EXPECT_NE(full.err.find(", line 2, column xlsdw"), std::string::npos) << full.err.substr(0, 300);
    EXPECT_EQ(full.err.find(", line 5001, column xlsdw"), std::string::npos) << "the run went on after the failure";

    for (const std::string &args : {std::string(" cjsl cdmj=1000"), std::string(" --help"),
                                    std::string(" cjsl --template"), std::string(" cjsl --explain cdmj=1000")}) {
        const Result once = shell("(" + kProgram + args + " >/dev/full)");
        EXPECT_EQ(once.status, 2) << args;
        EXPECT_EQ(once.err, kNoSpace) << args;
    }
}

TEST(WriteError, leaves_what_the_device_took)
{
    std::string rows = "cdmj,cscd\n";
    for (int row = 0; row < 5000; ++row)
        rows += std::to_string(row) + ",200\n";
    const std::string path = writeFile("rows.csv", rows);
    const Result expected = roadcalc({"cjsl", "--csv", path});
    ASSERT_GT(expected.out.size(), 4 * 65536u);

    // Files that may not grow beyond 128 KiB: the write that would go
    // beyond fails with EFBIG (its signal ignored), after the bytes before.
    const Result limited =
        shell("(trap '' XFSZ; ulimit -f 256; exec " + kProgram + " cjsl --csv " + quoted(path) + ")");
    EXPECT_EQ(limited.status, 2);
    EXPECT_EQ(limited.out, expected.out.substr(0, 131072));
    EXPECT_EQ(limited.err, "roadcalc: cannot write the output: File too large\n");
}

// Input made by the shell, to roadcalc under a limit of its address space;
// the message on standard error and the rows written before it.
struct BoundCase {
    const char *tag;
    std::string input; // a shell command that writes the input
    std::string args;
    std::string message;
    std::string rows;          // the input of the rows written before the message, read alone
    long long limit = 1 << 20; // KiB
};

void PrintTo(const BoundCase &c, std::ostream *os) { *os << c.tag; }

class Bounded : public testing::TestWithParam<BoundCase>
{};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

TEST_P(Bounded, ends_with_one_message_and_exit_status_2_never_an_abort)
{
    const BoundCase &c = GetParam();
    // AddressSanitizer reserves far more address space than any limit
    // leaves: there the bounds run without one, and memory cannot run out.
    if (kSanitized && c.message == "out of memory")
        GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
    const std::string limit = kSanitized ? "" : "ulimit -v " + std::to_string(c.limit) + "; ";
    const Result run = shell(c.input + " | (" + limit + "exec " + kProgram + " cjsl " + c.args + ")");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "roadcalc: " + c.message + (c.message == "out of memory" ? "\n" : "\n" + kTryHelp))
        << run.err.substr(0, 300);
    EXPECT_EQ(run.out, c.rows.empty() ? "" : roadcalc({"cjsl", "--csv", "-"}, c.rows).out);
}

const std::string kCommas = "head -c 400000000 /dev/zero | tr '\\0' ,";
const std::string kSevens = "head -c 200000000 /dev/zero | tr '\\0' 7";
const std::string kFortyChars = std::string(40, '7') + "…\"";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Bounded, testing::Values(
    BoundCase{"a_row_of_400_mb_of_commas", "{ printf 'cdmj,cscd\\n1000,200\\n'; " + kCommas + "; }", "--csv -",
              "standard input, line 3: 3 cells or more, but the header has 2", "cdmj,cscd\n1000,200\n"},
    BoundCase{"a_header_of_400_mb_of_commas", kCommas, "--csv -",
              "standard input, line 1: more than 1024 cells; a header has at most 1024", ""},
    BoundCase{"the_endless_zeros_of_dev_zero", "true", "--csv /dev/zero",
              "/dev/zero, line 1: cell 1 is longer than 131072 bytes, more than any field or label needs: \"" +
                  [] { std::string zeros; for (int i = 0; i < 40; ++i) zeros += "\\x00"; return zeros; }() + "…\"", ""},
    BoundCase{"a_cell_of_200_mb", "{ printf 'cdmj,cscd\\n1000,200\\n1,'; " + kSevens + "; }", "--csv -",
              "standard input, line 3: cell 2 is longer than 131072 bytes, more than any field or label needs: \"" +
                  kFortyChars, "cdmj,cscd\n1000,200\n"},
    BoundCase{"a_quoted_cell_of_200_mb_in_the_header", "{ printf 'cdmj,\"'; " + kSevens + "; }", "--csv -",
              "standard input, line 1: cell 2 is longer than 131072 bytes, more than any field or label needs: \"" +
                  kFortyChars, ""},
    // Within the bounds, yet more than 64 MiB leave room for: the header's
    // thousand cells of 100 000 bytes.
    BoundCase{"a_header_larger_than_the_memory_left", "yes \"$(head -c 100000 /dev/zero | tr '\\0' a)\" | head -n 1000 | tr '\\n' ,",
              "--csv -", "out of memory", "", 1 << 16}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

} // namespace
} // namespace roadworks
#endif
