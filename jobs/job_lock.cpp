#include "jobs/job_lock.h"

#include "jobs/file_calls.h"

#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace roadworks {
namespace {

using namespace files;

// How often a lock held by another program is tried again while waiting.
constexpr auto kRetry = std::chrono::milliseconds(50);

std::string hostName()
{
#ifdef _WIN32
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    return GetComputerNameW(name, &size) ? narrow(name, int(size)) : std::string();
#else
    char name[256] = {};
    return ::gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string();
#endif
}

// The program's file, as Qt's lock compares it with the process's.
std::string programPath()
{
#ifdef _WIN32
    wchar_t path[MAX_PATH];
    return narrow(path, int(GetModuleFileNameW(nullptr, path, MAX_PATH)));
#else
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    return length > 0 ? std::string(path, std::size_t(length)) : std::string();
#endif
}

// Why a lock file whose program has gone stays: it cannot be removed (a
// read-only medium, a folder the user may not change).
std::string staleStays(const std::string &reason) { return "打开它的程序已退出，但它留下的锁文件无法删除：" + reason; }

// What a lock file says: its program's id and file, and the host it runs on.
std::string contents() { return std::to_string(processId()) + "\n" + programPath() + "\n" + hostName() + "\n"; }

#ifndef _WIN32

// Whether the process the lock file names, on this host, is gone.
bool ownerGone(int lock)
{
    std::string text;
    char buffer[512];
    std::size_t got = 0;
    while (text.size() < 4096 && readSome(lock, buffer, sizeof buffer, got) && got > 0)
        text.append(buffer, got);
    const std::size_t first = text.find('\n');
    const std::size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
    const std::size_t third = second == std::string::npos ? second : text.find('\n', second + 1);
    if (third == std::string::npos)
        return false; // being written, or not one of ours: left alone
    const std::string host = text.substr(second + 1, third - second - 1);
    if (!host.empty() && host != hostName())
        return false;
    long long pid = 0;
    for (std::size_t i = 0; i < first; ++i) {
        if (text[i] < '0' || text[i] > '9' || pid > 1'000'000'000)
            return false;
        pid = pid * 10 + (text[i] - '0');
    }
    return pid > 0 && ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
}

#endif

} // namespace

JobLock::JobLock(const std::string &path, std::chrono::milliseconds wait) : m_path(pathOf(path))
{
    const auto until = std::chrono::steady_clock::now() + wait;
    while ((m_state = tryOnce()) == State::Busy && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(kRetry);
}

JobLock::~JobLock()
{
    if (m_state != State::Held)
        return;
#ifdef _WIN32
    // An open file cannot be removed there; once closed, another program
    // that takes it in between holds it open, and this removal then fails.
    closeFile(Handle(m_handle));
    removeFile(m_path);
#else
    // Removed while still open, so that no other program takes it in between.
    removeFile(m_path);
    closeFile(Handle(m_handle));
#endif
}

#ifdef _WIN32

JobLock::State JobLock::tryOnce()
{
    // Shared for reading only: no other program may remove it while it is held.
    const HANDLE file = CreateFileW(wide(m_path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (!nameTaken()) {
            m_reason = lastError().reason;
            return State::Failed;
        }
        // A lock file no program holds open is one whose program has gone.
        if (DeleteFileW(wide(m_path).c_str()))
            return tryOnce();
        const Failure failure = lastError();
        if (GetLastError() == ERROR_SHARING_VIOLATION)
            return State::Busy;
        // Held, a lock file is open for writing: it then opens for reading
        // only with others' writing allowed.
        const HANDLE other = CreateFileW(wide(m_path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
        if (other == INVALID_HANDLE_VALUE)
            return GetLastError() == ERROR_FILE_NOT_FOUND ? tryOnce() : State::Busy;
        CloseHandle(other);
        m_reason = staleStays(failure.reason);
        return State::Failed;
    }
    const std::string text = contents();
    std::size_t put = 0;
    if (!writeSome(file, text.data(), text.size(), put) || put != text.size()) {
        m_reason = lastError().reason;
        CloseHandle(file);
        DeleteFileW(wide(m_path).c_str());
        return State::Failed;
    }
    m_handle = std::intptr_t(file);
    return State::Held;
}

#else

JobLock::State JobLock::tryOnce()
{
    const int file = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0) {
        if (errno != EEXIST) {
            m_reason = lastError().reason;
            return State::Failed;
        }
        // Another's lock: held while its program keeps it under flock, or
        // while the process it names runs; else stale, and taken over.
        const int other = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (other < 0)
            return errno == ENOENT ? tryOnce() : State::Busy;
        // Stale only while it is still the file of that name: another
        // program may have taken the stale one over meanwhile.
        struct stat opened {
        }, named{};
        const bool stale = ::flock(other, LOCK_EX | LOCK_NB) == 0 && ownerGone(other) && ::fstat(other, &opened) == 0 &&
                           ::stat(m_path.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
                           opened.st_dev == named.st_dev;
        if (stale && ::unlink(m_path.c_str()) != 0) {
            m_reason = staleStays(lastError().reason);
            ::close(other);
            return State::Failed;
        }
        ::close(other);
        return stale ? tryOnce() : State::Busy;
    }
    ::flock(file, LOCK_EX | LOCK_NB);
    const std::string text = contents();
    std::size_t put = 0;
    if (!writeSome(file, text.data(), text.size(), put) || put != text.size()) {
        m_reason = lastError().reason;
        ::close(file);
        ::unlink(m_path.c_str());
        return State::Failed;
    }
    m_handle = file;
    return State::Held;
}

#endif

} // namespace roadworks
