#include "cli/gb18030.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace roadworks {

std::size_t gb18030Length(std::string_view bytes)
{
    if (bytes.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (gb18030Single(lead))
        return 1;
    if (bytes.size() < 2)
        return 0;
    const auto second = static_cast<unsigned char>(bytes[1]);
    const std::size_t length = second >= 0x30 && second <= 0x39 ? 4 : 2;
    return bytes.size() < length ? 0 : length;
}

#ifdef _WIN32

namespace {

constexpr UINT kGb18030 = 54936;

// The UTF-8 of whole characters, or false when one of them is not GB18030.
bool convertAll(std::string_view bytes, std::string &utf8)
{
    if (bytes.empty())
        return true;
    const int size = static_cast<int>(bytes.size());
    const int wide = MultiByteToWideChar(kGb18030, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (wide <= 0)
        return false;
    std::wstring text(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(kGb18030, MB_ERR_INVALID_CHARS, bytes.data(), size, text.data(), wide);
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    const std::size_t start = utf8.size();
    utf8.resize(start + static_cast<std::size_t>(length));
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, utf8.data() + start, length, nullptr, nullptr);
    return true;
}

} // namespace

std::size_t gb18030ToUtf8(std::string_view bytes, std::string &utf8)
{
    if (convertAll(bytes, utf8))
        return bytes.size();
    // The converter does not say where it stopped: the characters one at a
    // time find the first that is not GB18030. Only a faulty file comes here.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t length = gb18030Length(bytes.substr(done));
        if (length == 0 || !convertAll(bytes.substr(done, length), utf8))
            break;
        done += length;
    }
    return done;
}

#else

namespace {

// A converter for each thread, opened once: opening one costs more than
// converting a piece of text. Every conversion starts from its initial state.
class Converter
{
public:
    Converter() : m_iconv(iconv_open("UTF-8", "GB18030")) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_iconv);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool valid() const { return m_iconv != reinterpret_cast<iconv_t>(-1); }
    iconv_t fresh()
    {
        iconv(m_iconv, nullptr, nullptr, nullptr, nullptr);
        return m_iconv;
    }

private:
    iconv_t m_iconv;
};

} // namespace

std::size_t gb18030ToUtf8(std::string_view bytes, std::string &utf8)
{
    thread_local Converter fromGb18030;
    if (!fromGb18030.valid())
        return 0;
    const iconv_t converter = fromGb18030.fresh();
    // A GB18030 character of two bytes is at most three in UTF-8, and one of
    // four at most four.
    const std::size_t start = utf8.size();
    utf8.resize(start + bytes.size() + bytes.size() / 2 + 4);
    char *in = const_cast<char *>(bytes.data());
    std::size_t inLeft = bytes.size();
    char *out = utf8.data() + start;
    std::size_t outLeft = utf8.size() - start;
    iconv(converter, &in, &inLeft, &out, &outLeft);
    utf8.resize(utf8.size() - outLeft);
    return bytes.size() - inLeft;
}

#endif

} // namespace roadworks
