#include "jobs/job_io.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "jobs/file_calls.h"

namespace roadworks {
namespace {

using namespace files;

// Larger than any job; a larger file is not read into memory.
constexpr std::uint64_t kMaxBytes = 256ull << 20;
// Attempts at a temporary name that no other file has.
constexpr int kTemporaryNames = 100;
// A temporary file of a save that was cut short (the program killed, the
// machine off) is removed by a later save once it is this old: a save under
// way writes its temporary file within seconds.
constexpr auto kStaleAfter = std::chrono::hours(1);
const char *const kNoRegularFile = "不是普通文件（文件夹、设备或管道）";

WriteStepHook writeStepHook = nullptr;

void reached(WriteStep step, const std::string &target)
{
    if (writeStepHook)
        writeStepHook(step, target);
}

// The file's bytes, or why not.
bool readFile(const std::string &path, std::string &bytes, Failure &failure)
{
    const Handle file = openToRead(path);
    if (file == kNoFile) {
        failure = lastError();
        return false;
    }
    if (!isRegular(file)) {
        closeFile(file);
        failure = {kNoRegularFile};
        return false;
    }
    bytes.clear();
    // Room for the whole file at once: a job file is megabytes, and growing
    // into it would copy it again and again.
    const std::uint64_t expected = sizeOf(file);
    if (expected > 0 && expected <= kMaxBytes)
        bytes.reserve(std::size_t(expected));
    char buffer[1 << 16];
    std::size_t got = 0;
    bool ok = true;
    while ((ok = readSome(file, buffer, sizeof buffer, got)) && got > 0) {
        if (bytes.size() + got > kMaxBytes) {
            closeFile(file);
            failure = {"文件太大"};
            return false;
        }
        bytes.append(buffer, got);
    }
    if (!ok)
        failure = lastError();
    closeFile(file);
    return ok;
}

// Where the file's name starts in a path: after its last separator.
std::size_t nameStart(const std::string &path)
{
    std::size_t start = path.size();
    while (start > 0 && !isSeparator(path[start - 1]))
        --start;
    return start;
}

// A new, empty file beside target under a name no other file has, open to
// write; or why not.
Handle createTemporary(const std::string &target, std::string &temporary, Failure &failure)
{
    const std::size_t start = nameStart(target);
    const std::string prefix = target.substr(0, start) + "." + target.substr(start);
    static unsigned counter = 0;
    Handle file = kNoFile;
    for (int attempt = 0; attempt < kTemporaryNames && file == kNoFile; ++attempt) {
        temporary = prefix + "." + std::to_string(processId()) + "-" + std::to_string(++counter) + ".tmp";
        file = createNew(temporary);
        if (file == kNoFile && !nameTaken())
            break;
    }
    if (file == kNoFile)
        failure = lastError();
    return file;
}

// Flushes the temporary file to the disk, closes it and renames it to target;
// `ok`: what was written so far went well. On failure nothing of it is left.
bool commitTemporary(Handle file, const std::string &temporary, const std::string &target, bool ok, Failure &failure)
{
    ok = ok && flushToDisk(file);
    if (!ok)
        failure = lastError();
    if (!closeFile(file) && ok) {
        failure = lastError();
        ok = false;
    }
    if (ok)
        reached(WriteStep::Flushed, target);
    if (ok && !replaceFile(temporary, target)) {
        failure = lastError();
        ok = false;
    }
    if (!ok) {
        removeFile(temporary);
        return false;
    }
    reached(WriteStep::Renamed, target);
    const std::size_t start = nameStart(target);
    flushFolder(start == 0 ? std::string(".") : target.substr(0, start));
    return true;
}

// The file a write at path replaces: the one a link ends in; or why it may
// not be replaced (a read-only file, no regular file).
bool replaceable(const std::string &path, Standing &standing, Failure &failure)
{
    standing = standingAt(path);
    if (standing.kind == Standing::Other)
        failure = {kNoRegularFile};
    else if (standing.readOnly)
        failure = {"文件是只读的"};
    else
        return true;
    return false;
}

// Writes the bytes all over a file that has more than one name (hard
// links), so that every name keeps it, and flushes it. Not atomic, as a
// rename would part the names: a job's save keeps its backup first. A write
// that fails puts back what the file held, as far as it can.
bool overwrite(const std::string &target, std::string_view bytes, Failure &failure)
{
    std::string before;
    if (!readFile(target, before, failure))
        return false;
    const Handle file = openToOverwrite(target);
    if (file == kNoFile || !isRegular(file)) {
        failure = file == kNoFile ? lastError() : Failure{kNoRegularFile};
        if (file != kNoFile)
            closeFile(file);
        return false;
    }
    const auto writeAll = [file](std::string_view text) {
        while (!text.empty()) {
            std::size_t put = 0;
            if (!writeSome(file, text.data(), text.size(), put) || put == 0)
                return false;
            text.remove_prefix(put);
        }
        return true;
    };
    bool ok = writeAll(bytes) && endAt(file, bytes.size());
    if (ok)
        reached(WriteStep::Written, target);
    ok = ok && flushToDisk(file);
    if (!ok) {
        failure = lastError();
        if (endAt(file, 0))
            (void)(writeAll(before) && flushToDisk(file));
    }
    closeFile(file);
    if (ok)
        reached(WriteStep::Flushed, target);
    return ok;
}

// Writes the bytes to a new file beside target, flushed to the disk, and
// renames it to target (to the file a link ends in, with its permissions).
// On failure nothing of it is left. A file of more than one name is written
// over instead.
bool replaceWith(const std::string &path, std::string_view bytes, Failure &failure)
{
    Standing standing;
    if (!replaceable(path, standing, failure))
        return false;
    const std::string &target = standing.target;
    if (standing.links > 1)
        return overwrite(target, bytes, failure);
    std::string temporary;
    const Handle file = createTemporary(target, temporary, failure);
    if (file == kNoFile)
        return false;
    takeOver(file, standing);
    reached(WriteStep::Created, target);
    bool ok = true;
    while (ok && !bytes.empty()) {
        std::size_t put = 0;
        ok = writeSome(file, bytes.data(), bytes.size(), put) && put > 0;
        bytes.remove_prefix(put);
    }
    if (ok)
        reached(WriteStep::Written, target);
    return commitTemporary(file, temporary, target, ok, failure);
}

std::filesystem::path nativePath(const std::string &utf8) { return std::u8string(utf8.begin(), utf8.end()); }

// Whether a file's name is one of replaceWith's temporary names for target:
// ".NAME.PID-N.tmp".
bool isTemporaryOf(std::u8string_view file, std::u8string_view target)
{
    if (!file.starts_with(u8".") || !file.substr(1).starts_with(target) || !file.ends_with(u8".tmp"))
        return false;
    std::u8string_view numbers = file.substr(1 + target.size());
    numbers.remove_suffix(4);
    if (!numbers.starts_with(u8"."))
        return false;
    numbers.remove_prefix(1);
    const auto digits = [](std::u8string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char8_t c) { return c >= '0' && c <= '9'; });
    };
    const std::size_t dash = numbers.find(u8'-');
    return dash != numbers.npos && digits(numbers.substr(0, dash)) && digits(numbers.substr(dash + 1));
}

// Removes the temporary files of the job file and of its backup that saves
// cut short left beside them, once they are stale. Nothing here can fail a
// save: what cannot be listed or removed stays.
void removeStaleTemporaries(const std::string &path)
{
    namespace fs = std::filesystem;
    const std::size_t start = nameStart(path);
    const std::u8string name = nativePath(path.substr(start)).u8string();
    const std::u8string backup = nativePath(backupPath(path).substr(start)).u8string();
    std::error_code error;
    fs::directory_iterator entries(start == 0 ? fs::path(u8".") : nativePath(path.substr(0, start)), error);
    if (error)
        return;
    const fs::file_time_type staleBefore = fs::file_time_type::clock::now() - kStaleAfter;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const std::u8string file = entries->path().filename().u8string();
        if (!isTemporaryOf(file, name) && !isTemporaryOf(file, backup))
            continue;
        const fs::file_time_type written = fs::last_write_time(entries->path(), error);
        if (!error && written < staleBefore && entries->is_regular_file(error))
            fs::remove(entries->path(), error);
        error.clear();
    }
}

} // namespace

std::string backupPath(const std::string &path) { return path + "~"; }

void setWriteStepHook(WriteStepHook hook) { writeStepHook = hook; }

FileMark markOf(std::string_view bytes) { return {true, bytes.size(), std::hash<std::string_view>{}(bytes)}; }

JobRead loadJob(const std::string &path, FileMark *mark)
{
    std::string bytes;
    Failure failure;
    if (!readFile(path, bytes, failure)) {
        JobRead read;
        read.refusal = "无法打开工程：" + path + "（" + failure.reason + "）";
        return read;
    }
    if (mark)
        *mark = markOf(bytes);
    return readJob(bytes, path);
}

namespace {

// The save, checked against `expected` where one is given.
Saved save(const Job &job, const std::string &path, const FileMark *expected)
{
    Saved saved;
    const auto refused = [&path, &saved](const Failure &failure) {
        saved.failure = "无法保存工程：" + path + "（" + failure.reason + "）";
        return saved;
    };
    if (path.empty() || isSeparator(path.back()))
        return refused({"不是文件名"});
    // Never a file that the reader would refuse: where the texts alone pass
    // its limit, nothing is written at all.
    const Failure tooLarge{"工程文件将超过 " + std::to_string(kMaxBytes >> 20) + " MB，本程序将不能再打开它"};
    if (writtenSizeAtLeast(job) > kMaxBytes)
        return refused(tooLarge);
    std::string bytes;
    try {
        bytes = writeJob(job);
    } catch (const std::exception &) {
        return refused({"内存不足"});
    }
    if (bytes.size() > kMaxBytes)
        return refused(tooLarge);

    // The previous version first, so that the job file is replaced only when
    // it is kept.
    std::string previous;
    Failure failure;
    if (readFile(path, previous, failure)) {
        if (expected && markOf(previous) != *expected) {
            saved.changedBehind = true;
            return refused({"文件已被其他程序修改"});
        }
        if (!replaceWith(backupPath(path), previous, failure))
            return refused(failure);
    } else if (!failure.missing) {
        return refused(failure);
    }
    // A file that has gone (deleted, or on a medium taken out and put back
    // empty) holds no one's work: it is written again.
    if (!replaceWith(path, bytes, failure))
        return refused(failure);
    removeStaleTemporaries(path);
    saved.mark = markOf(bytes);
    return saved;
}

} // namespace

std::string saveJob(const Job &job, const std::string &path) { return save(job, path, nullptr).failure; }

Saved saveJobMarked(const Job &job, const std::string &path, const std::optional<FileMark> &expected)
{
    return save(job, path, expected ? &*expected : nullptr);
}

std::string replaceThrough(const std::string &path, const std::function<std::string(const std::string &)> &write)
{
    if (path.empty() || isSeparator(path.back()))
        return "不是文件名";
    Standing standing;
    Failure failure;
    if (!replaceable(path, standing, failure))
        return failure.reason;
    const std::string &target = standing.target;
    std::string temporary;
    Handle file = createTemporary(target, temporary, failure);
    if (file == kNoFile)
        return failure.reason;
    takeOver(file, standing);
    reached(WriteStep::Created, target);
    // The writer opens the file by its name, so it is closed meanwhile (on
    // Windows no other handle may be open on it).
    closeFile(file);
    std::string reason;
    try {
        reason = write(temporary);
    } catch (...) {
        removeFile(temporary);
        throw;
    }
    if (!reason.empty()) {
        removeFile(temporary);
        return reason;
    }
    if (standing.links > 1) {
        // Every name of the file keeps what was written.
        std::string bytes;
        const bool ok = readFile(temporary, bytes, failure) && overwrite(target, bytes, failure);
        removeFile(temporary);
        return ok ? std::string() : failure.reason;
    }
    reached(WriteStep::Written, target);
    file = openToFlush(temporary);
    if (file == kNoFile) {
        failure = lastError();
        removeFile(temporary);
        return failure.reason;
    }
    if (!commitTemporary(file, temporary, target, true, failure))
        return failure.reason;
    return {};
}

} // namespace roadworks
