#include "cli/device.h"
#include "cli/roadcalc.h"
#include "cli/usage_error.h"

#include <iostream>
#include <new>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

namespace {

// One argument from UTF-16 to UTF-8. A lone surrogate has no UTF-8 form: it
// becomes a byte that is never UTF-8, so the argument is refused as invalid
// text, as it is on Linux.
std::string utf8(const wchar_t *wide)
{
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return "\xFF";
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, text.data(), size, nullptr, nullptr);
    text.pop_back();
    return text;
}

// Windows hands main() its arguments in the ANSI code page, where full-width
// digits are lost or are not UTF-8: the command line is read as UTF-16 instead.
// The streams are binary, so every line ends in LF as on Linux, and a console
// shows the UTF-8 output as the characters it is.
std::vector<std::string> arguments(int, char **)
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; wide && i < count; ++i)
        args.push_back(utf8(wide[i]));
    LocalFree(wide);
    return args;
}

} // namespace
#else
namespace {

std::vector<std::string> arguments(int argc, char **argv) { return {argv + (argc > 0 ? 1 : 0), argv + argc}; }

} // namespace
#endif

int main(int argc, char **argv)
{
    // Standard input and output by read(2) and write(2), so that a read or a
    // write that fails says why, rather than ending like the input or passing
    // for done.
    roadworks::FileReadBuffer inBuffer(0, false);
    roadworks::FileWriteBuffer outBuffer(1);
    std::istream in(&inBuffer);
    std::ostream out(&outBuffer);
    try {
        const std::vector<std::string> args = arguments(argc, argv);
        return roadworks::runRoadcalc(args, in, out, std::cerr);
    } catch (const std::bad_alloc &) {
        // The rows done are written already; the message needs no memory.
        std::cerr << "roadcalc: out of memory\n";
        return roadworks::kExitUsage;
    }
}
