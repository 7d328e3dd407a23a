#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace roadworks {

// A file descriptor read by read(2), for standard input and the files that
// --csv names. std::cin synced with stdio cannot tell a read error from the
// end of the input; this buffer keeps the reason of the first error, and
// readFailure gives it.
class FileReadBuffer : public std::streambuf
{
public:
    // closes: whether the descriptor is the buffer's own, closed with it.
    FileReadBuffer(int descriptor, bool closes);
    FileReadBuffer(const FileReadBuffer &) = delete;
    FileReadBuffer &operator=(const FileReadBuffer &) = delete;
    ~FileReadBuffer() override;

    // The reason of the read that failed (strerror), empty while none did.
    const std::string &failure() const { return m_failure; }

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char_type *to, std::streamsize count) override;

private:
    // Up to count bytes, fewer only at the end of the input or after an error.
    std::streamsize readSome(char *to, std::size_t count);

    int m_descriptor;
    bool m_closes;
    bool m_ended = false;
    std::string m_failure;
    std::vector<char> m_buffer;
};

// A file descriptor written by write(2), unbuffered (its writers gather
// their own pieces). The first failed write keeps its reason and refuses
// every later one, so the stream goes bad at once; writeFailure gives it.
class FileWriteBuffer : public std::streambuf
{
public:
    explicit FileWriteBuffer(int descriptor) : m_descriptor(descriptor) {}

    const std::string &failure() const { return m_failure; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char_type *from, std::streamsize count) override;

private:
    int m_descriptor;
    std::string m_failure;
};

// The reason a stream on one of these buffers failed, empty when it did not
// or when the stream is on another kind of buffer.
std::string readFailure(const std::istream &in);
std::string writeFailure(const std::ostream &out);

// A write that failed, with its reason (strerror, or empty when the stream
// does not know it); roadcalc ends with it at once.
struct WriteError {
    std::string reason;
};

// The file a UTF-8 path names, as the system names it: on Windows its UTF-16
// name, so that the file is found whatever the ANSI code page.
std::filesystem::path systemPath(const std::string &path);

// The file at path opened for reading, or -1 with errno set.
int openToRead(const std::string &path);

} // namespace roadworks
