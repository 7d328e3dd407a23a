/*
 * Puts C++ streams straight on file descriptors, so that the reason of a failed read or write can
 * still be asked for after the stream has gone bad. Reading runs through underflow for single
 * characters and xsgetn for blocks, which share the get area, m_ended and m_failure; writing runs
 * through xsputn, to which overflow hands its one character. readFailure and writeFailure find the
 * buffer behind a stream by its type. openToRead gives a descriptor that a FileReadBuffer can own.
 */
#include "cli/device.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace roadworks {
namespace {

constexpr std::size_t kReadSize = std::size_t{1} << 16;

// One read(2) or write(2), never more than the platform's call takes.
long long readOnce(int descriptor, char *to, std::size_t count)
{
#ifdef _WIN32
    // The call's count is narrower than size_t, so it is capped at 1 GiB before the cast; a longer
    // request comes back short and readSome asks for the rest.
    return _read(descriptor, to, static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30)));
#else
    return ::read(descriptor, to, count);
#endif
}

long long writeOnce(int descriptor, const char *from, std::size_t count)
{
#ifdef _WIN32
    return _write(descriptor, from, static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30)));
#else
    return ::write(descriptor, from, count);
#endif
}

} // namespace

FileReadBuffer::FileReadBuffer(int descriptor, bool closes) : m_descriptor(descriptor), m_closes(closes) {}

FileReadBuffer::~FileReadBuffer()
{
    if (m_closes && m_descriptor >= 0) {
#ifdef _WIN32
        _close(m_descriptor);
#else
        ::close(m_descriptor);
#endif
    }
}

std::streamsize FileReadBuffer::readSome(char *to, std::size_t count)
{
    std::size_t done = 0;
    while (done < count && !m_ended) {
        const long long got = readOnce(m_descriptor, to + done, count - done);
        if (got > 0) {
            done += static_cast<std::size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            // A signal broke in before a byte arrived, which is neither the end nor an error.
            continue;
        } else {
            // The end of the input, or an error: either way nothing more is
            // read, so a terminal is not asked again after its end.
            m_ended = true;
            if (got < 0)
                m_failure = std::strerror(errno);
        }
    }
    return static_cast<std::streamsize>(done);
}

FileReadBuffer::int_type FileReadBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    m_buffer.resize(kReadSize);
    // One read(2) is enough here: a reader of one character at a time wants
    // what has arrived, not a full buffer.
    long long got = -1;
    // Only an interrupted read is repeated. After the end got stays -1 and the descriptor is not
    // touched.
    while (!m_ended && (got = readOnce(m_descriptor, m_buffer.data(), m_buffer.size())) < 0 && errno == EINTR) {
    }
    if (m_ended || got <= 0) {
        if (!m_ended && got < 0)
            m_failure = std::strerror(errno);
        m_ended = true;
        return traits_type::eof();
    }
    setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + got);
    return traits_type::to_int_type(*gptr());
}

std::streamsize FileReadBuffer::xsgetn(char_type *to, std::streamsize count)
{
    const auto buffered = std::min<std::streamsize>(count, egptr() - gptr());
    if (buffered > 0) {
        std::memcpy(to, gptr(), static_cast<std::size_t>(buffered));
        // gbump takes an int; the get area holds at most kReadSize characters, so the cast loses
        // nothing.
        gbump(static_cast<int>(buffered));
    }
    // Buffered characters go first to keep the order, the rest is read directly into the caller's
    // memory: of 100 wanted with 30 buffered, readSome fetches 70.
    return buffered + readSome(to + buffered, static_cast<std::size_t>(count - buffered));
}

FileWriteBuffer::int_type FileWriteBuffer::overflow(int_type c)
{
    // Without a character there is nothing to write, and returning eof would report a failure.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize FileWriteBuffer::xsputn(const char_type *from, std::streamsize count)
{
    if (!m_failure.empty())
        return 0;
    std::size_t done = 0;
    const auto total = static_cast<std::size_t>(count);
    while (done < total) {
        const long long put = writeOnce(m_descriptor, from + done, total - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else {
            // A write of 0 bytes sets no errno, and the reason must not be empty, since an empty
            // one means no failure.
            m_failure = put < 0 ? std::strerror(errno) : "nothing written";
            break;
        }
    }
    return static_cast<std::streamsize>(done);
}

std::string readFailure(const std::istream &in)
{
    const auto *buffer = dynamic_cast<const FileReadBuffer *>(in.rdbuf());
    return buffer ? buffer->failure() : std::string();
}

std::string writeFailure(const std::ostream &out)
{
    const auto *buffer = dynamic_cast<const FileWriteBuffer *>(out.rdbuf());
    return buffer ? buffer->failure() : std::string();
}

std::filesystem::path systemPath(const std::string &path)
{
    // The char8_t string makes path take the bytes as UTF-8 on every platform.
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

int openToRead(const std::string &path)
{
#ifdef _WIN32
    // Binary mode keeps CR LF pairs and a Ctrl-Z byte as they are in the file.
    return _wopen(systemPath(path).c_str(), _O_RDONLY | _O_BINARY);
#else
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
}

} // namespace roadworks
