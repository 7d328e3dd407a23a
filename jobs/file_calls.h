#pragma once

// The operating system's file calls, as the job's files use them: open,
// read, write, flush, rename and remove by a UTF-8 path, and what failed in
// the platform's words. One place for Linux and Windows alike.

#include <cstdint>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace roadworks::files {

// What failed, in the platform's words.
struct Failure {
    std::string reason;
    bool missing = false; // the file is not there
};

// The last call's failure.
Failure lastError();
// A C library call's failure (errno), in Chinese whatever the locale for the
// reasons a file call gives, any other in the library's words.
Failure errnoFailure(int error);

#ifdef _WIN32
using Handle = HANDLE;
inline const Handle kNoFile = INVALID_HANDLE_VALUE;
std::wstring wide(const std::string &utf8);
std::string narrow(const wchar_t *text, int length);
#else
using Handle = int;
inline constexpr Handle kNoFile = -1;
#endif

Handle openToRead(const std::string &path);
// A file made anew, never one that is there (nameTaken() says so), to write.
Handle createNew(const std::string &path);
bool nameTaken();
bool readSome(Handle file, char *buffer, std::size_t size, std::size_t &got);
bool writeSome(Handle file, const char *data, std::size_t size, std::size_t &put);
std::uint64_t sizeOf(Handle file);
bool flushToDisk(Handle file);
bool closeFile(Handle file);
void removeFile(const std::string &path);
Handle openToFlush(const std::string &path);
bool replaceFile(const std::string &from, const std::string &to);
// The folder's entries to the disk, where the platform asks for it.
void flushFolder(const std::string &folder);
int processId();
bool isSeparator(char c);

// What stands at a path, links followed.
struct Standing {
    enum Kind { Nothing, File, Other } kind = Nothing; // Other: a folder, a device, a pipe, a socket
    bool readOnly = false;                             // a file its owner may not write
    std::string target;                                // the path a link ends in, else the path itself
    unsigned mode = 0;                                 // a file's permission bits (Linux)
    long long owner = -1, group = -1;                  // a file's (Linux)
    unsigned links = 1;                                // the names the file has (hard links)
};
Standing standingAt(const std::string &path);
// Gives a new file the permissions, and where the user may its owner, of the file it replaces.
void takeOver(Handle file, const Standing &replaced);
// Whether an open file is a regular file, not a device or a pipe.
bool isRegular(Handle file);
// A file that is there, opened to be written over from its start; and its
// end set at size, the writing going on from there.
Handle openToOverwrite(const std::string &path);
bool endAt(Handle file, std::uint64_t size);

} // namespace roadworks::files
