#include "jobs/job_file.h"

#include "jobs/plain_job.h"
#include "sheets/utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>

namespace roadworks {
namespace {

// Scalars only: the reader never builds a document, nor the writer.
using Json = nlohmann::ordered_json;

// Deeper than any job file goes: a value inside more open arrays and objects
// than this is refused.
constexpr int kMaxDepth = 100;
// A note names the first few places it kept and counts the rest.
constexpr std::size_t kNamedPlaces = 5;
// The writer's indent, and the compact form of kept values.
constexpr int kIndent = 2;
constexpr int kCompact = -1;

constexpr std::string_view kHeaderKeys[] = {"name", "number", "preparer", "checker", "date", "note"};
constexpr std::string_view kRootKeys[] = {"format", "version", "job", "sections"};
constexpr std::string_view kSectionKeys[] = {"sheet", "label", "texts"};

std::string *headerField(JobHeader &header, std::string_view key)
{
    std::string *const fields[] = {&header.name,    &header.number, &header.preparer,
                                   &header.checker, &header.date,   &header.note};
    for (std::size_t i = 0; i < std::size(kHeaderKeys); ++i)
        if (kHeaderKeys[i] == key)
            return fields[i];
    return nullptr;
}

// Put together in place: GCC 12 at -O3 takes "\"" + std::string(key) for an
// overlapping copy (-Wrestrict).
std::string inQuotes(std::string_view key)
{
    std::string quoted;
    quoted.reserve(key.size() + 2);
    quoted += '"';
    quoted += key;
    quoted += '"';
    return quoted;
}

std::string sectionPlace(std::size_t index) { return "第 " + std::to_string(index + 1) + " 段"; }

// The offset of the first byte that is not valid UTF-8, or none. Between
// characters, runs of ASCII are passed over eight bytes at a time: a job file
// is mostly ASCII.
std::optional<std::size_t> badUtf8At(std::string_view bytes)
{
    Utf8Check check;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (check.complete()) {
            std::uint64_t eight = 0;
            while (i + sizeof eight <= bytes.size() &&
                   (std::memcpy(&eight, bytes.data() + i, sizeof eight), (eight & 0x8080808080808080ull) == 0))
                i += sizeof eight;
            if (i == bytes.size())
                break;
        }
        if (!check.feed(static_cast<unsigned char>(bytes[i])))
            return i;
        ++i;
    }
    return check.complete() ? std::nullopt : std::optional<std::size_t>(bytes.size());
}

// A string as JSON text, escaped as the JSON library escapes it: the quote,
// the backslash and the control characters, nothing else. Text that is not
// UTF-8 (none comes from a file or a window) has U+FFFD in its place.
void putString(std::string &out, std::string_view text)
{
    if (badUtf8At(text)) {
        out += Json(std::string(text)).dump(kCompact, ' ', false, Json::error_handler_t::replace);
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(text.data() + run, i - run);
        run = i + 1;
        out += '\\';
        switch (c) {
        case '"':
        case '\\':
            out += char(c);
            break;
        case '\b':
            out += 'b';
            break;
        case '\f':
            out += 'f';
            break;
        case '\n':
            out += 'n';
            break;
        case '\r':
            out += 'r';
            break;
        case '\t':
            out += 't';
            break;
        default:
            out += "u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    out.append(text.data() + run, text.size() - run);
    out += '"';
}

// JSON text written as it goes, compact or indented as the JSON library
// indents it, from calls or from a parser's events: nothing is held but the
// brackets still open.
class JsonOut
{
public:
    // indent: spaces a level, or kCompact; at: the indent the value starts at.
    JsonOut(std::string &out, int indent, int at = 0) : m_out(out), m_indent(indent), m_at(at) {}

    void scalar(const Json &value)
    {
        if (value.is_number_integer())
            return value.is_number_unsigned() ? integer(value.get<std::uint64_t>())
                                              : integer(value.get<std::int64_t>());
        before();
        if (value.is_string())
            putString(m_out, value.get_ref<const std::string &>());
        else
            m_out += value.dump();
    }
    template <typename Integer>
    void integer(Integer value)
    {
        before();
        char digits[24];
        m_out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }
    void string(std::string_view text)
    {
        before();
        putString(m_out, text);
    }
    void key(std::string_view name)
    {
        before();
        putString(m_out, name);
        m_out += m_indent == kCompact ? ":" : ": ";
        m_afterKey = true;
    }
    void open(char bracket)
    {
        before();
        m_out += bracket;
        m_open.push_back({bracket == '{' ? '}' : ']', false});
    }
    void close()
    {
        const Open open = m_open.back();
        m_open.pop_back();
        if (open.any)
            newLine();
        m_out += open.closing;
    }
    std::size_t depth() const { return m_open.size(); }

    // A member whose value is given as JSON text, indented as the rest; left
    // out, and false, when the text is not JSON.
    bool member(std::string_view name, std::string_view json)
    {
        const std::size_t mark = m_out.size();
        const bool any = m_open.back().any;
        key(name);
        m_afterKey = false;
        const int at = m_indent == kCompact ? 0 : m_at + m_indent * int(m_open.size());
        JsonOut value(m_out, m_indent, at);
        if (Json::sax_parse(json.begin(), json.end(), &value))
            return true;
        m_out.resize(mark);
        m_open.back().any = any;
        return false;
    }

    // A parser's events, for a value that is only passed on.
    bool null() { return scalar(Json(nullptr)), true; }
    bool boolean(bool value) { return scalar(Json(value)), true; }
    bool number_integer(std::int64_t value) { return integer(value), true; }
    bool number_unsigned(std::uint64_t value) { return integer(value), true; }
    bool number_float(double value, const std::string &) { return scalar(Json(value)), true; }
    bool string(std::string &text) { return string(std::string_view(text)), true; }
    bool binary(Json::binary_t &) { return false; }
    bool start_object(std::size_t) { return open('{'), true; }
    bool key(std::string &name) { return key(std::string_view(name)), true; }
    bool end_object() { return close(), true; }
    bool start_array(std::size_t) { return open('['), true; }
    bool end_array() { return close(), true; }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) { return false; }

private:
    struct Open {
        char closing;
        bool any; // an element written
    };

    // What goes before a value or a key: its comma and its line.
    void before()
    {
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        if (m_open.empty())
            return;
        if (m_open.back().any)
            m_out += ',';
        m_open.back().any = true;
        newLine();
    }
    void newLine()
    {
        if (m_indent == kCompact)
            return;
        m_out += '\n';
        m_out.append(std::size_t(m_at + m_indent * int(m_open.size())), ' ');
    }

    std::string &m_out;
    int m_indent;
    int m_at;
    std::vector<Open> m_open;
    bool m_afterKey = false;
};

std::string compact(const Json &scalar)
{
    std::string text;
    JsonOut(text, kCompact).scalar(scalar);
    return text;
}

// A refusal on the way: the message is made once, at the end.
struct Refused {
    std::string reason;
};

// A version newer than this program's.
struct Newer {
    std::string version;
};

// The places a reader kept without knowing them: the first few by name, all
// of them counted.
struct Places {
    std::vector<std::string> named;
    std::size_t count = 0;

    template <typename Name>
    void add(const Name &name)
    {
        if (named.size() < kNamedPlaces)
            named.push_back(name());
        ++count;
    }
    void add(Places &&more)
    {
        for (std::string &name : more.named)
            if (named.size() < kNamedPlaces)
                named.push_back(std::move(name));
        count += more.count;
    }
};

// The reader's values, at the places it reads: the root, the header, a
// section and its texts are read by their members; a scalar is taken as it
// is; any other value is held as the compact JSON text it is kept as.
struct Member;
struct SectionsRead;
struct Value {
    enum class Kind : unsigned char { Scalar, Kept, Object, Sections } kind = Kind::Scalar;
    Json json;                                   // a scalar; a kept value's text, as a string
    std::unique_ptr<std::deque<Member>> members; // in place as they grow: the frame's index points at their keys
    std::unique_ptr<SectionsRead> sections;

    bool isObject() const { return kind == Kind::Object; }
    bool isString() const { return kind == Kind::Scalar && json.is_string(); }
    // The value as the text it is kept as, taken from it.
    std::string kept() { return kind == Kind::Kept ? std::move(json.get_ref<std::string &>()) : compact(json); }
    Value *find(std::string_view key);
};

struct Member {
    std::string key;
    Value value;
};

Value *Value::find(std::string_view key)
{
    if (members)
        for (Member &member : *members)
            if (member.key == key)
                return &member.value;
    return nullptr;
}

// What the root's "sections" gave, each section made as it closed: a refused
// section ends the making, not the reading.
struct SectionsRead {
    std::vector<Section> sections;
    std::optional<std::string> refusal;
    Places places;
    std::size_t count = 0;
};

// The job's rules over the values read: what each place must hold, what is
// kept, what is refused. Each object's members come in the order of their
// first key, each with the value of its last.
class Rules
{
public:
    static Job job(Value &root, Places &places)
    {
        if (!root.isObject())
            throw Refused{"不是 JSON 对象"};
        const Value *format = root.find("format");
        if (!format || !format->isString() || format->json.get_ref<const std::string &>() != kJobFormat)
            throw Refused{"没有 \"format\": \"" + std::string(kJobFormat) + "\""};
        const Value *version = root.find("version");
        if (!version || version->kind != Value::Kind::Scalar || !version->json.is_number_integer())
            throw Refused{"\"version\" 应为整数"};
        if (version->json.is_number_unsigned() && version->json.get<std::uint64_t>() > std::uint64_t(kJobVersion))
            throw Newer{version->json.dump()};
        if (version->json.get<std::int64_t>() < 1)
            throw Refused{"版本 " + version->json.dump() + " 不存在"};

        Job job;
        job.unknown.reserve(root.members->size());
        bool sawHeader = false;
        bool sawSections = false;
        for (Member &member : *root.members) {
            const std::string &key = member.key;
            if (key == "format" || key == "version")
                continue;
            if (key == "job") {
                job.header = header(member.value, places);
                sawHeader = true;
            } else if (key == "sections") {
                job.sections = sections(member.value, places);
                sawSections = true;
            } else {
                keep(job.unknown, member, places, [&key] { return inQuotes(key); });
            }
        }
        if (!sawHeader)
            throw Refused{"缺少 \"job\""};
        if (!sawSections)
            throw Refused{"缺少 \"sections\""};
        return job;
    }

    static Section section(Value &value, std::size_t index, Places &places)
    {
        const auto place = [index] { return sectionPlace(index); };
        if (!value.isObject())
            throw Refused{place() + "应为对象"};
        Section section;
        Value *sheet = value.find("sheet");
        if (!sheet)
            throw Refused{place() + "缺少 \"sheet\""};
        section.sheet = text(*sheet, [&place] { return place() + "的 \"sheet\""; });
        const CalculatorSheet *known = sheetOf(section);
        section.unknown.reserve(value.members->size());
        if (!known)
            places.add([&] { return place() + "的计算表 " + inQuotes(section.sheet) + "（不参与计算）"; });
        for (Member &member : *value.members) {
            const std::string &key = member.key;
            if (key == "sheet")
                continue;
            if (key == "label") {
                section.label = text(member.value, [&place] { return place() + "的 \"label\""; });
            } else if (key == "texts") {
                if (!member.value.isObject())
                    throw Refused{place() + "的 \"texts\" 应为对象"};
                for (Member &typed : *member.value.members) {
                    const std::string &name = typed.key;
                    section.texts[name] =
                        text(typed.value, [&place, &name] { return place() + "的 \"texts\"." + inQuotes(name); });
                    if (known && !isInput(*known, name))
                        places.add([&] { return place() + "的字段 " + inQuotes(name); });
                }
            } else {
                keep(section.unknown, member, places, [&place, &key] { return place() + "的 " + inQuotes(key); });
            }
        }
        return section;
    }

private:
    template <typename Place>
    static void keep(UnknownKeys &unknown, Member &member, Places &places, const Place &place)
    {
        places.add(place);
        unknown.emplace_back(std::move(member.key), member.value.kept());
    }

    // The value's text, taken from it; place() names it, should it be
    // something else.
    template <typename Place>
    static std::string text(Value &value, const Place &place)
    {
        if (!value.isString())
            throw Refused{place() + " 应为字符串"};
        return std::move(value.json.get_ref<std::string &>());
    }

    static JobHeader header(Value &value, Places &places)
    {
        if (!value.isObject())
            throw Refused{"\"job\" 应为对象"};
        JobHeader header;
        header.unknown.reserve(value.members->size());
        for (Member &member : *value.members) {
            const std::string &key = member.key;
            if (std::string *known = headerField(header, key))
                *known = text(member.value, [&key] { return "\"job\"." + inQuotes(key); });
            else
                keep(header.unknown, member, places, [&key] { return "\"job\"." + inQuotes(key); });
        }
        return header;
    }

    static std::vector<Section> sections(Value &value, Places &places)
    {
        if (value.kind != Value::Kind::Sections)
            throw Refused{"\"sections\" 应为数组"};
        if (value.sections->refusal)
            throw Refused{*value.sections->refusal};
        places.add(std::move(value.sections->places));
        return std::move(value.sections->sections);
    }
};

// Where each key of an object stands among its members: a flat table of
// hashes and places, open addressing, one look into memory for most keys
// however many the object holds.
class KeyIndex
{
public:
    // The place of key among members, or none; a key not there yet is given
    // the place next.
    std::optional<std::size_t> find(const std::deque<Member> &members, std::string_view key)
    {
        if (2 * (m_used + 1) > m_slots.size())
            grow();
        const std::uint64_t hash = std::hash<std::string_view>{}(key);
        const auto tag = std::uint32_t(hash >> 32);
        std::size_t slot = hash & (m_slots.size() - 1);
        for (; m_slots[slot].place != 0; slot = (slot + 1) & (m_slots.size() - 1))
            if (m_slots[slot].tag == tag && members[m_slots[slot].place - 1].key == key)
                return m_slots[slot].place - 1;
        m_slots[slot] = {tag, std::uint32_t(members.size() + 1), std::uint32_t(hash)};
        ++m_used;
        return std::nullopt;
    }

private:
    // Half a hash to tell keys apart, half to place them again as the table
    // grows; places fit in 32 bits, as a file the reader takes is far smaller.
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t place = 0; // the member's place plus one; 0: empty
        std::uint32_t low = 0;
    };

    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(std::max<std::size_t>(16, 2 * old.size()), Slot{});
        for (const Slot &slot : old)
            if (slot.place != 0) {
                std::size_t at = slot.low & (m_slots.size() - 1);
                while (m_slots[at].place != 0)
                    at = (at + 1) & (m_slots.size() - 1);
                m_slots[at] = slot;
            }
    }

    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
};

// Why the parser stopped.
struct ParseError {
    enum class Kind { Syntax, Number, Other } kind;
    std::size_t byte = 0;
    std::string message;
};

// The parser's events made into the reader's values. The places read by
// their members are gathered in frames, one open at a time each; every value
// at another place is written through a compact JsonOut as it streams by, or
// passed over where it could not matter (after a refusal, under a root that
// is no object, past the depth allowed).
class Streamer
{
public:
    bool null() { return scalar(Json(nullptr)); }
    bool boolean(bool value) { return scalar(Json(value)); }
    bool number_integer(std::int64_t value) { return scalar(Json(value)); }
    bool number_unsigned(std::uint64_t value) { return scalar(Json(value)); }
    bool number_float(double value, const std::string &) { return scalar(Json(value)); }
    bool string(std::string &text)
    {
        if (m_kept && !passed())
            return m_kept->string(std::string_view(text)), true;
        return scalar(Json(std::move(text)));
    }
    bool binary(Json::binary_t &) { return false; }

    bool key(std::string &name)
    {
        if (passed())
            return true;
        if (m_kept)
            m_kept->key(name);
        else if (m_skipped == 0)
            m_frames.back().key = std::move(name);
        return true;
    }

    bool start_object(std::size_t) { return open('{'); }
    bool start_array(std::size_t) { return open('['); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &e)
    {
        if (const auto *syntax = dynamic_cast<const Json::parse_error *>(&e))
            m_error = ParseError{ParseError::Kind::Syntax, syntax->byte, {}};
        else if (dynamic_cast<const Json::out_of_range *>(&e))
            m_error = ParseError{ParseError::Kind::Number, 0, e.what()};
        else
            m_error = ParseError{ParseError::Kind::Other, 0, {}};
        return false;
    }

    const std::optional<ParseError> &error() const { return m_error; }
    bool tooDeep() const { return m_tooDeep; }
    Value &root() { return m_root; }
    Places &places() { return m_places; }

private:
    // The places whose values are read by their members.
    enum class Place : unsigned char { Root, Header, Sections, Section, Texts };
    struct Frame {
        Place place;
        Value value;
        KeyIndex at;
        std::string key; // the key whose value comes next
    };

    // Whether this event is past the depth allowed; from the first such
    // event on, nothing is made of the rest but its syntax.
    bool passed()
    {
        if (!m_tooDeep && m_open > kMaxDepth) {
            m_tooDeep = true;
            m_kept.reset();
            m_frames.clear();
        }
        return m_tooDeep;
    }

    bool scalar(Json value)
    {
        if (passed())
            return true;
        if (m_kept)
            m_kept->scalar(value);
        else if (m_skipped == 0)
            put(Value{Value::Kind::Scalar, std::move(value), nullptr, nullptr});
        return true;
    }

    bool open(char bracket)
    {
        if (passed())
            return true;
        ++m_open;
        if (m_kept) {
            m_kept->open(bracket);
            return true;
        }
        if (m_skipped > 0) {
            ++m_skipped;
            return true;
        }
        const std::optional<Place> read = placeOf(bracket);
        if (read) {
            Frame frame{*read, {}, {}, {}};
            if (*read == Place::Sections) {
                frame.value.kind = Value::Kind::Sections;
                frame.value.sections = std::make_unique<SectionsRead>();
            } else {
                frame.value.kind = Value::Kind::Object;
                frame.value.members = std::make_unique<std::deque<Member>>();
            }
            m_frames.push_back(std::move(frame));
        } else if (mattersHere()) {
            m_keptText.clear();
            m_kept.emplace(m_keptText, kCompact);
            m_kept->open(bracket);
        } else {
            m_skipped = 1;
        }
        return true;
    }

    bool close()
    {
        if (m_tooDeep)
            return true;
        --m_open;
        if (m_kept) {
            m_kept->close();
            if (m_kept->depth() == 0) {
                m_kept.reset();
                put(Value{Value::Kind::Kept, Json(std::move(m_keptText)), nullptr, nullptr});
            }
            return true;
        }
        if (m_skipped > 0) {
            if (--m_skipped == 0)
                put(Value{Value::Kind::Kept, Json(std::string()), nullptr, nullptr});
            return true;
        }
        Frame frame = std::move(m_frames.back());
        m_frames.pop_back();
        put(std::move(frame.value));
        return true;
    }

    // The place a value opening here is read at, if it is read by its members.
    std::optional<Place> placeOf(char bracket) const
    {
        const bool object = bracket == '{';
        if (m_frames.empty())
            return object && !m_rootDone ? std::optional(Place::Root) : std::nullopt;
        const Frame &frame = m_frames.back();
        switch (frame.place) {
        case Place::Root:
            if (object && frame.key == "job")
                return Place::Header;
            if (!object && frame.key == "sections")
                return Place::Sections;
            return std::nullopt;
        case Place::Sections:
            return object && !frame.value.sections->refusal ? std::optional(Place::Section) : std::nullopt;
        case Place::Section:
            return object && frame.key == "texts" ? std::optional(Place::Texts) : std::nullopt;
        default:
            return std::nullopt;
        }
    }

    // Whether a value opening here is kept or could be named: not so for a
    // root that is no object, nor for sections after one was refused.
    bool mattersHere() const
    {
        if (m_frames.empty())
            return false;
        const Frame &frame = m_frames.back();
        return frame.place != Place::Sections || !frame.value.sections->refusal;
    }

    // A value complete: a member of the frame open, a section, or the root.
    void put(Value value)
    {
        if (m_frames.empty()) {
            m_root = std::move(value);
            m_rootDone = true;
            return;
        }
        Frame &frame = m_frames.back();
        if (frame.place == Place::Sections) {
            SectionsRead &read = *frame.value.sections;
            const std::size_t index = read.count++;
            if (read.refusal)
                return;
            try {
                read.sections.push_back(Rules::section(value, index, read.places));
            } catch (const Refused &refused) {
                read.refusal = refused.reason;
                read.sections = {};
            }
            return;
        }
        std::deque<Member> &members = *frame.value.members;
        if (const std::optional<std::size_t> at = frame.at.find(members, frame.key))
            members[*at].value = std::move(value);
        else
            members.push_back(Member{std::move(frame.key), std::move(value)});
    }

    std::vector<Frame> m_frames;
    std::string m_keptText;
    std::optional<JsonOut> m_kept;
    int m_skipped = 0; // the depth of a value passed over
    int m_open = 0;    // arrays and objects open
    bool m_tooDeep = false;
    bool m_rootDone = false;
    Value m_root;
    Places m_places;
    std::optional<ParseError> m_error;
};

// Where the number the library's message quotes ("… parsing '1e999'")
// stands in the file: "：1e999（第 3 行）", its text cut at 40 characters.
std::string numberAt(std::string_view bytes, std::string_view message)
{
    const std::size_t open = message.find('\'');
    const std::size_t close = open == message.npos ? open : message.find('\'', open + 1);
    if (close == message.npos || close == open + 1)
        return {};
    const std::string_view number = message.substr(open + 1, close - open - 1);
    const std::size_t at = bytes.find(number);
    if (at == bytes.npos)
        return {};
    const std::size_t line = 1 + std::size_t(std::count(bytes.begin(), bytes.begin() + std::ptrdiff_t(at), '\n'));
    const std::string shown = number.size() > 40 ? std::string(number.substr(0, 40)) + "…" : std::string(number);
    return "：" + shown + "（第 " + std::to_string(line) + " 行）";
}

std::string notAJob(std::string_view where, std::string_view reason)
{
    return "不是工程文件：" + std::string(where) + "（" + std::string(reason) + "）";
}

std::vector<std::string> notesOf(const Places &places)
{
    if (places.count == 0)
        return {};
    std::string note = "本程序不认识的内容已原样保留，保存时照样写回：";
    for (std::size_t i = 0; i < places.named.size(); ++i)
        note += (i == 0 ? "" : "、") + places.named[i];
    if (places.count > kNamedPlaces)
        note += " 等 " + std::to_string(places.count) + " 处";
    return {note};
}

// What a reader kept, after the keys the object has written: each key once,
// at its first place with its first value; a text that is not JSON (none
// comes from a reader) is left out.
void putKept(JsonOut &out, const UnknownKeys &unknown, std::span<const std::string_view> written)
{
    std::unordered_set<std::string_view> put(written.begin(), written.end());
    for (const auto &[key, value] : unknown)
        if (!put.contains(key) && out.member(key, value))
            put.insert(key);
}

void putSection(JsonOut &out, const Section &section)
{
    out.open('{');
    out.key("sheet");
    out.string(section.sheet);
    out.key("label");
    out.string(section.label);
    out.key("texts");
    out.open('{');
    const CalculatorSheet *sheet = sheetOf(section);
    if (sheet)
        for (std::string_view field : sheet->fields)
            if (const auto typed = section.texts.find(std::string(field)); typed != section.texts.end()) {
                out.key(typed->first);
                out.string(typed->second);
            }
    for (const auto &[name, typed] : section.texts)
        if (!sheet || std::find(sheet->fields.begin(), sheet->fields.end(), name) == sheet->fields.end()) {
            out.key(name);
            out.string(typed);
        }
    out.close();
    putKept(out, section.unknown, kSectionKeys);
    out.close();
}

} // namespace

JobRead readJob(std::string_view bytes, std::string_view where)
{
    // The files this program writes take one pass; anything else, and any
    // refusal, is the general reader's.
    if (!badUtf8At(bytes)) {
        try {
            if (std::optional<Job> plain = readPlainJob(bytes)) {
                JobRead read;
                read.job = std::move(plain);
                return read;
            }
        } catch (const std::exception &) {
        }
    }
    return readJobGenerally(bytes, where);
}

JobRead readJobGenerally(std::string_view bytes, std::string_view where)
{
    JobRead read;
    try {
        if (const auto bad = badUtf8At(bytes))
            throw Refused{"不是 UTF-8 文本：第 " + std::to_string(*bad + 1) + " 个字节"};
        Streamer streamer;
        Json::sax_parse(bytes.begin(), bytes.end(), &streamer);
        if (const std::optional<ParseError> &error = streamer.error()) {
            switch (error->kind) {
            case ParseError::Kind::Syntax:
                throw Refused{"不是 JSON：第 " + std::to_string(error->byte) + " 个字节处出错"};
            case ParseError::Kind::Number:
                throw Refused{"数值超出范围" + numberAt(bytes, error->message)};
            case ParseError::Kind::Other:
                throw Refused{"内容无法读取"};
            }
        }
        if (streamer.tooDeep())
            throw Refused{"嵌套超过 " + std::to_string(kMaxDepth) + " 层"};
        read.job = Rules::job(streamer.root(), streamer.places());
        read.notes = notesOf(streamer.places());
    } catch (const Refused &refused) {
        read.refusal = notAJob(where, refused.reason);
    } catch (const Newer &newer) {
        read.refusal = "工程文件的版本 " + newer.version + " 比本程序新，不能打开：" + std::string(where);
    } catch (const std::bad_alloc &) {
        read.refusal = notAJob(where, "内存不足");
    } catch (const std::exception &) {
        // The library's own words are English and name its insides.
        read.refusal = notAJob(where, "内容无法读取");
    }
    if (!read.refusal.empty()) {
        read.job.reset();
        read.notes.clear();
    }
    return read;
}

std::uint64_t writtenSizeAtLeast(const Job &job)
{
    const auto kept = [](const UnknownKeys &unknown) {
        std::uint64_t size = 0;
        for (const auto &[key, value] : unknown)
            size += key.size() + value.size();
        return size;
    };
    std::uint64_t size = kept(job.unknown) + kept(job.header.unknown);
    for (const std::string_view key : kHeaderKeys)
        size += key.size();
    for (const std::string *field : {&job.header.name, &job.header.number, &job.header.preparer, &job.header.checker,
                                     &job.header.date, &job.header.note})
        size += field->size();
    for (const Section &section : job.sections) {
        size += section.sheet.size() + section.label.size() + kept(section.unknown);
        for (const auto &[name, typed] : section.texts)
            size += name.size() + typed.size();
    }
    return size;
}

std::string writeJob(const Job &job)
{
    std::string text;
    // Room for the whole at once: the text, and the keys and indents around it.
    text.reserve(std::size_t(writtenSizeAtLeast(job) + 96 * job.sections.size() + 512));
    JsonOut out(text, kIndent);
    out.open('{');
    out.key("format");
    out.string(kJobFormat);
    out.key("version");
    out.scalar(Json(kJobVersion));

    out.key("job");
    out.open('{');
    JobHeader copy = job.header;
    for (std::string_view key : kHeaderKeys) {
        out.key(key);
        out.string(*headerField(copy, key));
    }
    putKept(out, job.header.unknown, kHeaderKeys);
    out.close();

    out.key("sections");
    out.open('[');
    for (const Section &section : job.sections)
        putSection(out, section);
    out.close();

    putKept(out, job.unknown, kRootKeys);
    out.close();
    text += '\n';
    return text;
}

} // namespace roadworks
