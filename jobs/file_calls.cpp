/*
 * Wraps the operating system's file calls twice, for Windows and for POSIX, behind one set of
 * functions, so callers see the same results on both. A call reports success by its return value
 * alone; the cause stays in the system's last-error slot (GetLastError or errno), where lastError
 * and nameTaken pick it up, so ask them before any other call overwrites it. Reads and writes may
 * move fewer bytes than asked and report the count. What standingAt records about an existing file
 * is what takeOver later gives to its replacement.
 */
#include "jobs/file_calls.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <process.h>
#else
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace roadworks::files {

// Looks the code up in a fixed table and falls back to strerror for the rest. Only ENOENT counts
// as missing: a path such as "a.txt/b", where a.txt is a file, gives ENOTDIR and is reported as an
// ordinary failure.
Failure errnoFailure(int error)
{
    struct Reason {
        int error;
        const char *text;
    };
    // The guarded codes are not defined by every C library, so each #ifdef keeps the table
    // compiling where one is absent.
    static constexpr Reason kReasons[] = {
        {ENOSPC, "磁盘空间不足"},
#ifdef EDQUOT
        {EDQUOT, "超出磁盘配额"},
#endif
        {EROFS, "只读文件系统"},
        {EACCES, "权限不够"},
        {EPERM, "不允许的操作"},
        {ENOENT, "没有那个文件或目录"},
        {ENOTDIR, "路径中有一项不是文件夹"},
        {EISDIR, "是一个文件夹"},
        {EEXIST, "文件已存在"},
        {EIO, "输入/输出错误"},
        {ENAMETOOLONG, "文件名过长"},
#ifdef ELOOP
        {ELOOP, "符号链接的层数过多"},
#endif
        {EMFILE, "打开的文件过多"},
        {ENFILE, "系统中打开的文件过多"},
        {EBUSY, "设备或资源忙"},
#ifdef ETXTBSY
        {ETXTBSY, "文件正在使用"},
#endif
        {EXDEV, "不能跨设备移动"},
        {EFBIG, "文件过大"},
        {ENXIO, "没有那个设备或地址"},
        {ENODEV, "没有那个设备"},
        {EAGAIN, "资源暂时不可用"},
        {EINVAL, "无效的参数"},
        {ENOMEM, "内存不足"},
#ifdef ESTALE
        {ESTALE, "网络文件已失效"},
#endif
#ifdef ENOTCONN
        {ENOTCONN, "连接已断开"},
#endif
    };
    for (const Reason &reason : kReasons)
        if (reason.error == error)
            return {reason.text, error == ENOENT};
    return {std::strerror(error), error == ENOENT};
}

#ifdef _WIN32

std::wstring wide(const std::string &utf8)
{
    // MultiByteToWideChar treats a length of 0 as an error, so empty text returns early.
    if (utf8.empty())
        return {};
    // The first call only measures, the second fills. With an explicit length no terminator is
    // counted: "路.txt" is 7 bytes and becomes 5 wide characters.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring text(std::size_t(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), size);
    return text;
}

// Measures and then fills, as wide does. A length of 0 never touches the pointer, which lets
// lastError pass a null buffer.
std::string narrow(const wchar_t *text, int length)
{
    const int size = length > 0 ? WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr) : 0;
    std::string utf8(std::size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

Failure lastError()
{
    // Taken first, since the calls below may set a new error.
    const DWORD error = GetLastError();
    wchar_t *buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
    // pointer; LocalFree releases it. IGNORE_INSERTS leaves placeholders such as %1 alone, as no
    // arguments are given for them. On failure the length is 0 and the buffer stays null, which
    // leads to the numbered text below.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::string reason = narrow(buffer, int(length));
    LocalFree(buffer);
    // System messages end in a line break, which would split a sentence built around the reason.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
        reason.pop_back();
    if (reason.empty())
        reason = "Windows error " + std::to_string(error);
    return {reason, error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND};
}

Handle openToRead(const std::string &path)
{
    return CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

Handle createNew(const std::string &path)
{
    return CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Meaningful only straight after createNew has failed.
bool nameTaken() { return GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS; }

// At the end of the file this succeeds with got at 0; false means a real error.
bool readSome(Handle file, char *buffer, std::size_t size, std::size_t &got)
{
    DWORD read = 0;
    const bool ok = ReadFile(file, buffer, DWORD(size), &read, nullptr);
    got = read;
    return ok;
}

bool writeSome(Handle file, const char *data, std::size_t size, std::size_t &put)
{
    DWORD written = 0;
    // The count is a 32-bit DWORD, so one call takes at most 1 GiB; a 3 GiB buffer needs at least
    // three calls, each advanced by put.
    const bool ok = WriteFile(file, data, DWORD(size < (1u << 30) ? size : (1u << 30)), &written, nullptr);
    put = written;
    return ok;
}

// A failed query also gives 0, so 0 does not prove the file empty.
std::uint64_t sizeOf(Handle file)
{
    LARGE_INTEGER size;
    return GetFileSizeEx(file, &size) && size.QuadPart > 0 ? std::uint64_t(size.QuadPart) : 0;
}

bool flushToDisk(Handle file) { return FlushFileBuffers(file); }
bool closeFile(Handle file) { return CloseHandle(file); }
void removeFile(const std::string &path) { DeleteFileW(wide(path).c_str()); }

// FlushFileBuffers needs a handle with write access, though nothing is written through this one.
Handle openToFlush(const std::string &path)
{
    return CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool replaceFile(const std::string &from, const std::string &to)
{
    // WRITE_THROUGH returns only once the move is on disk, so flushFolder has nothing to add here.
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

void flushFolder(const std::string &) {}

int processId() { return _getpid(); }

bool isSeparator(char c) { return c == '/' || c == '\\'; }

Standing standingAt(const std::string &path)
{
    Standing standing;
    standing.target = path;
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return standing;
    standing.kind = attributes & FILE_ATTRIBUTE_DIRECTORY ? Standing::Other : Standing::File;
    standing.readOnly = attributes & FILE_ATTRIBUTE_READONLY;
    if (standing.kind == Standing::File) {
        // Access 0 asks for metadata only and shares everything, so programs already using the
        // file do not get in the way. If it cannot be opened, links keeps its default of 1.
        const Handle file = CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        BY_HANDLE_FILE_INFORMATION information{};
        if (file != kNoFile && GetFileInformationByHandle(file, &information))
            standing.links = unsigned(information.nNumberOfLinks);
        if (file != kNoFile)
            CloseHandle(file);
    }
    return standing;
}

void takeOver(Handle, const Standing &) {}

bool isRegular(Handle file) { return GetFileType(file) == FILE_TYPE_DISK; }

Handle openToOverwrite(const std::string &path)
{
    return CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool endAt(Handle file, std::uint64_t size)
{
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(size);
    // SetEndOfFile cuts or extends at the current position, so the seek must come first; it also
    // leaves the next write starting there.
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

#else

Failure lastError() { return errnoFailure(errno); }

// A pipe or a device opens at once rather than waiting for a writer: the
// reader refuses what is no regular file.
Handle openToRead(const std::string &path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); }

// As the user's other files are made: the umask decides who may read it.
Handle createNew(const std::string &path)
{
    // O_EXCL makes the existence test and the creation one step, so two processes cannot both make
    // the same file.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

bool nameTaken() { return errno == EEXIST; }

bool readSome(Handle file, char *buffer, std::size_t size, std::size_t &got)
{
    ssize_t read = 0;
    // A signal arriving before any data gives EINTR, which is retried rather than reported.
    do
        read = ::read(file, buffer, size);
    while (read < 0 && errno == EINTR);
    got = read > 0 ? std::size_t(read) : 0;
    return read >= 0;
}

bool writeSome(Handle file, const char *data, std::size_t size, std::size_t &put)
{
    ssize_t written = 0;
    do
        written = ::write(file, data, size);
    while (written < 0 && errno == EINTR);
    put = written > 0 ? std::size_t(written) : 0;
    return written >= 0;
}

std::uint64_t sizeOf(Handle file)
{
    struct stat status;
    return ::fstat(file, &status) == 0 && status.st_size > 0 ? std::uint64_t(status.st_size) : 0;
}

bool flushToDisk(Handle file) { return ::fsync(file) == 0; }
bool closeFile(Handle file) { return ::close(file) == 0; }
void removeFile(const std::string &path) { ::unlink(path.c_str()); }
// fsync accepts a read-only descriptor, so a file without write permission can be flushed too.
Handle openToFlush(const std::string &path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }
bool replaceFile(const std::string &from, const std::string &to) { return ::rename(from.c_str(), to.c_str()) == 0; }

// The rename itself reaches the disk with the folder.
void flushFolder(const std::string &folder)
{
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
}

int processId() { return int(::getpid()); }

bool isSeparator(char c) { return c == '/'; }

// A path that stat cannot reach, a dangling link included, stays Nothing with the path itself as
// target.
Standing standingAt(const std::string &path)
{
    Standing standing;
    standing.target = path;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return standing;
    standing.kind = S_ISREG(status.st_mode) ? Standing::File : Standing::Other;
    standing.readOnly = !(status.st_mode & S_IWUSR);
    // Drops the file type and keeps the permission, setuid, setgid and sticky bits: 0100644
    // becomes 0644.
    standing.mode = unsigned(status.st_mode & 07777);
    standing.owner = status.st_uid;
    standing.group = status.st_gid;
    standing.links = unsigned(status.st_nlink);
    // The file a link ends in is the one replaced; the link stays.
    struct stat link {};
    // stat has already followed the link, so only lstat can reveal it. A rename onto the link's
    // own path would replace the link, hence the resolved target; if realpath fails, the path is
    // kept.
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char *resolved = ::realpath(path.c_str(), nullptr)) {
            standing.target = resolved;
            std::free(resolved);
        }
    }
    return standing;
}

// Ownership goes first because fchown may clear the setuid and setgid bits, which fchmod then
// restores. An id of -1 leaves that id unchanged. Failures are ignored, so the new file may keep
// its own owner or mode.
void takeOver(Handle file, const Standing &replaced)
{
    if (replaced.kind != Standing::File)
        return;
    // Another's file keeps its owner where the user may give it; else it
    // becomes the user's, as any file he writes.
    if (::fchown(file, uid_t(replaced.owner), gid_t(replaced.group)) != 0)
        (void)!::fchown(file, uid_t(-1), gid_t(replaced.group));
    ::fchmod(file, mode_t(replaced.mode));
}

bool isRegular(Handle file)
{
    struct stat status {};
    return ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
}

// Without O_TRUNC the old content stays until it is overwritten or endAt cuts it. O_NONBLOCK makes
// a pipe with no reader fail at once instead of waiting.
Handle openToOverwrite(const std::string &path) { return ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK); }

bool endAt(Handle file, std::uint64_t size)
{
    // ftruncate does not move the file position, so the seek is what makes writing continue at
    // size.
    return ::ftruncate(file, off_t(size)) == 0 && ::lseek(file, off_t(size), SEEK_SET) == off_t(size);
}

#endif
} // namespace roadworks::files
