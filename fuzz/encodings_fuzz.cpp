// The encodings a CSV file may come in, on any bytes: GB18030 and UTF-16
// decoding, and the choice TextInput makes among them.
//
// Decoding converts whole characters, as many as are valid, and gives valid
// UTF-8 after what its string held already; it stops only at a character that
// does not convert on its own, and its text is the characters' texts one
// after another. UTF-16 decodes as an independent decoder written here does,
// and a valid UTF-8 text comes back from UTF-16 and from GB18030 (by the C
// library's encoder) as it was. TextInput, in every mode, gives the decoders'
// text without its byte-order mark, and an error exactly where they stop;
// detection follows the marks, and otherwise chooses UTF-8 only for valid
// UTF-8 and GB18030 only for text that is not UTF-8 or that GB18030 reads too.

#include "cli/gb18030.h"
#include "cli/text_input.h"
#include "cli/utf16.h"
#include "fuzz/expect.h"
#include "fuzz/gb18030_reference.h"
#include "sheets/utf8.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using namespace roadworks;
using roadworks::fuzz::inGb18030;
using roadworks::fuzz::quoted;

// What a decoder's string held before: kept as it was, the text after it.
const std::string kBefore = "before";

struct Decoded {
    std::size_t done = 0;
    std::string text;
};

// UTF-16 as the standard defines it, sharing nothing with utf16ToUtf8: code
// units, a high surrogate with a low one after it, nothing lone.
Decoded utf16Reference(std::string_view bytes, bool bigEndian)
{
    Decoded decoded;
    const auto unit = [&](std::size_t at) {
        const auto a = static_cast<unsigned char>(bytes[at]);
        const auto b = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? char32_t(a << 8 | b) : char32_t(b << 8 | a);
    };
    while (decoded.done + 2 <= bytes.size()) {
        char32_t c = unit(decoded.done);
        std::size_t length = 2;
        if (c >= 0xDC00 && c <= 0xDFFF)
            break;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (decoded.done + 4 > bytes.size())
                break;
            const char32_t low = unit(decoded.done + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                break;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            length = 4;
        }
        std::string &out = decoded.text;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        decoded.done += length;
    }
    return decoded;
}

// Valid UTF-8 in UTF-16, by the same definition.
std::string inUtf16(std::string_view utf8, bool bigEndian)
{
    std::string out;
    const auto put = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (c < 0x10000) {
            put(c);
        } else {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

Decoded gb18030(std::string_view bytes)
{
    Decoded decoded{.text = kBefore};
    decoded.done = gb18030ToUtf8(bytes, decoded.text);
    return decoded;
}

Decoded utf16(std::string_view bytes, bool bigEndian)
{
    Decoded decoded{.text = kBefore};
    decoded.done = utf16ToUtf8(bytes, bigEndian, decoded.text);
    return decoded;
}

// What any decoder gives: what its string held, then valid UTF-8, from whole
// characters, stopping only at one that does not convert alone.
template <typename Length, typename Decode>
void checkDecoder(const char *name, std::string_view bytes, const Decoded &decoded, Length length, Decode decode)
{
    const std::string context = std::string(name) + " of " + quoted(bytes) + " converts " +
                                std::to_string(decoded.done) + " bytes to " + quoted(decoded.text);
    FUZZ_EXPECT(decoded.done <= bytes.size() && decoded.text.starts_with(kBefore), context);
    const std::string_view text = std::string_view(decoded.text).substr(kBefore.size());
    FUZZ_EXPECT(validUtf8(text), context);

    // Character by character: each converts on its own, and their texts make
    // the whole one. Only the first few, which a mutation reaches as well.
    std::size_t at = 0;
    std::string pieces;
    for (std::size_t count = 0; at < decoded.done && count < 16; ++count) {
        const std::size_t size = length(bytes.substr(at));
        FUZZ_EXPECT(size > 0 && at + size <= decoded.done, context + "; a character at " + std::to_string(at));
        const Decoded one = decode(bytes.substr(at, size));
        FUZZ_EXPECT(one.done == size, context + "; the character at " + std::to_string(at) + " alone converts " +
                                          std::to_string(one.done) + " bytes");
        pieces += std::string_view(one.text).substr(kBefore.size());
        at += size;
    }
    if (at == decoded.done) {
        FUZZ_EXPECT(pieces == text, context + "; character by character " + quoted(pieces));
        // It stopped at a character that does not convert alone, or that is cut short.
        if (at < bytes.size()) {
            const std::size_t size = length(bytes.substr(at));
            FUZZ_EXPECT(size == 0 || decode(bytes.substr(at, size)).done == 0,
                        context + "; it stopped before a character that converts");
        }
    } else {
        FUZZ_EXPECT(text.starts_with(pieces), context + "; character by character " + quoted(pieces));
    }
    // The converted part alone gives the same.
    const Decoded part = decode(bytes.substr(0, decoded.done));
    FUZZ_EXPECT(part.done == decoded.done && part.text == decoded.text,
                context + "; its first " + std::to_string(decoded.done) + " bytes alone give " + quoted(part.text));
}

// All that TextInput gives, and whether it ended in an error.
struct Read {
    std::string text;
    bool failed = false;
    bool cutShort = false;
    Encoding encoding = Encoding::Detect;
    bool detected = false;
    bool byteOrderMark = false;
    long long notUtf8Line = 0;
    bool nonAscii = false;
    bool validBoth = false;
};

Read readAll(const std::string &bytes, Encoding encoding)
{
    std::istringstream in(bytes);
    TextInput input(in, encoding);
    Read read;
    try {
        for (std::string_view piece; !(piece = input.next()).empty();)
            read.text += piece;
    } catch (const InputError &e) {
        FUZZ_EXPECT(!e.readFailure, quoted(bytes) + " fails as a stream: " + e.what);
        read.failed = true;
        read.cutShort = e.cutShort;
    }
    read.encoding = input.encoding();
    read.detected = input.detected();
    read.byteOrderMark = input.byteOrderMark();
    read.notUtf8Line = input.notUtf8Line();
    read.nonAscii = input.nonAscii();
    read.validBoth = input.validBoth();
    return read;
}

// What TextInput gives in a mode that converts: the decoder's text without
// the byte-order mark it converts to, and an error where the decoder stops.
void checkConverted(const std::string &bytes, const Read &read, const Decoded &decoded, const char *name)
{
    std::string_view text = std::string_view(decoded.text).substr(kBefore.size());
    const bool mark = text.starts_with("\xEF\xBB\xBF");
    if (mark)
        text.remove_prefix(3);
    FUZZ_EXPECT(
        read.text == text && read.failed == (decoded.done < bytes.size()) &&
            (read.byteOrderMark == mark || read.encoding == Encoding::Utf16Le || read.encoding == Encoding::Utf16Be),
        quoted(bytes) + " as " + name + " reads as " + quoted(read.text) + (read.failed ? ", failing" : "") +
            "; the decoder gives " + quoted(text) + " of " + std::to_string(decoded.done) + " bytes");
}

bool isAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

void checkTextInput(const std::string &bytes)
{
    const std::string_view view = bytes;
    const bool utf16Le = view.starts_with("\xFF\xFE");
    const bool utf16Be = view.starts_with("\xFE\xFF");
    const bool utf8Mark = view.starts_with("\xEF\xBB\xBF");

    const Read detected = readAll(bytes, Encoding::Detect);
    const Read asUtf8 = readAll(bytes, Encoding::Utf8);
    const Read asGb18030 = readAll(bytes, Encoding::Gb18030);
    const std::string context = quoted(bytes) + " detected as " + std::to_string(static_cast<int>(detected.encoding));

    // A UTF-16 mark reads UTF-16 in every mode.
    if (utf16Le || utf16Be) {
        const Encoding encoding = utf16Le ? Encoding::Utf16Le : Encoding::Utf16Be;
        for (const Read *read : {&detected, &asUtf8, &asGb18030})
            FUZZ_EXPECT(read->encoding == encoding && read->byteOrderMark && !read->detected &&
                            read->text == detected.text && read->failed == detected.failed,
                        context);
        checkConverted(bytes, detected, utf16(bytes, utf16Be), "UTF-16");
        return;
    }
    FUZZ_EXPECT(asUtf8.encoding == Encoding::Utf8 && asGb18030.encoding == Encoding::Gb18030, context);
    // UTF-8 passes as it is: the CSV reader checks it.
    FUZZ_EXPECT(!asUtf8.failed && asUtf8.text == (utf8Mark ? view.substr(3) : view), context);
    checkConverted(bytes, asGb18030, gb18030(bytes), "GB18030");

    // Detection: a UTF-8 mark says UTF-8; otherwise UTF-8 only for valid
    // UTF-8, GB18030 for what is not, and for text valid both ways only when
    // GB18030 reads it whole.
    const bool valid = validUtf8(bytes);
    FUZZ_EXPECT(detected.detected == !utf8Mark, context);
    if (utf8Mark) {
        FUZZ_EXPECT(detected.encoding == Encoding::Utf8, context);
    } else {
        FUZZ_EXPECT(detected.nonAscii == !isAscii(bytes), context);
        FUZZ_EXPECT(detected.encoding == Encoding::Gb18030 || valid, context);
        FUZZ_EXPECT((detected.notUtf8Line > 0) == !valid, context);
        // Both ways: valid UTF-8 beyond ASCII that GB18030 reads whole.
        FUZZ_EXPECT(detected.validBoth == (valid && !isAscii(bytes) && !asGb18030.failed), context);
        FUZZ_EXPECT(detected.encoding == Encoding::Utf8 || !valid || detected.validBoth, context);
        if (!valid) {
            // The line of the first byte that is not UTF-8.
            std::size_t at = 0;
            Utf8Check check;
            while (at < bytes.size() && check.feed(static_cast<unsigned char>(bytes[at])))
                ++at;
            const long long line = 1 + std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n');
            FUZZ_EXPECT(detected.notUtf8Line == line, context + ", line " + std::to_string(detected.notUtf8Line));
        }
    }
    const Read &chosen = detected.encoding == Encoding::Utf8 ? asUtf8 : asGb18030;
    FUZZ_EXPECT(detected.text == chosen.text && detected.failed == chosen.failed &&
                    detected.byteOrderMark == chosen.byteOrderMark,
                context);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);

    checkDecoder("GB18030", bytes, gb18030(bytes), gb18030Length, gb18030);
    for (const bool bigEndian : {false, true}) {
        const Decoded decoded = utf16(bytes, bigEndian);
        const auto length = [&](std::string_view b) { return utf16Length(b, bigEndian); };
        const auto decode = [&](std::string_view b) { return utf16(b, bigEndian); };
        checkDecoder(bigEndian ? "UTF-16BE" : "UTF-16LE", bytes, decoded, length, decode);
        const Decoded reference = utf16Reference(bytes, bigEndian);
        FUZZ_EXPECT(decoded.done == reference.done && decoded.text == kBefore + reference.text,
                    quoted(bytes) + " in UTF-16 gives " + quoted(decoded.text) + " of " + std::to_string(decoded.done) +
                        " bytes, not " + quoted(reference.text) + " of " + std::to_string(reference.done));
    }

    // Valid text comes back from either encoding as it was.
    if (validUtf8(bytes)) {
        for (const bool bigEndian : {false, true}) {
            const std::string encoded = inUtf16(bytes, bigEndian);
            const Decoded back = utf16(encoded, bigEndian);
            FUZZ_EXPECT(back.done == encoded.size() && back.text == kBefore + bytes,
                        quoted(bytes) + " in UTF-16 " + quoted(encoded) + " reads back as " + quoted(back.text));
        }
        if (const std::optional<std::string> encoded = inGb18030(bytes)) {
            const Decoded back = gb18030(*encoded);
            FUZZ_EXPECT(back.done == encoded->size() && back.text == kBefore + bytes,
                        quoted(bytes) + " in GB18030 " + quoted(*encoded) + " reads back as " + quoted(back.text));
        }
    }

    checkTextInput(bytes);
    return 0;
}
