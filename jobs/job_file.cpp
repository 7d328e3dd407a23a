#include "jobs/job_file.h"

#include "jobs/plain_job.h"
#include "sheets/utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>

namespace roadworks {
namespace {

using Json = nlohmann::ordered_json;

// Deeper than any job file goes; a deeper value is refused before it is built,
// so that nothing recursive ever meets it.
constexpr int kMaxDepth = 100;
// A note names the first few places it kept and counts the rest.
constexpr std::size_t kNamedPlaces = 5;

constexpr std::string_view kHeaderKeys[] = {"name", "number", "preparer", "checker", "date", "note"};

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

// A refusal on the way: the message is made once, at the end.
struct Refused {
    std::string reason;
};

// The file as the reader walks it: the places it keeps without knowing them.
class Reader
{
public:
    explicit Reader(std::string_view where) : m_where(where) {}

    Job job(const Json &root)
    {
        if (!root.is_object())
            throw Refused{"不是 JSON 对象"};
        const auto format = root.find("format");
        if (format == root.end() || !format->is_string() || format->get_ref<const std::string &>() != kJobFormat)
            throw Refused{"没有 \"format\": \"" + std::string(kJobFormat) + "\""};
        const auto version = root.find("version");
        if (version == root.end() || !version->is_number_integer())
            throw Refused{"\"version\" 应为整数"};
        if (version->is_number_unsigned() && version->get<std::uint64_t>() > std::uint64_t(kJobVersion))
            throw Newer{version->dump()};
        if (version->get<std::int64_t>() < 1)
            throw Refused{"版本 " + version->dump() + " 不存在"};

        Job job;
        bool sawHeader = false;
        bool sawSections = false;
        for (const auto &[key, value] : root.items()) {
            if (key == "format" || key == "version")
                continue;
            if (key == "job") {
                job.header = header(value);
                sawHeader = true;
            } else if (key == "sections") {
                job.sections = sections(value);
                sawSections = true;
            } else {
                keep(job.unknown, key, value, inQuotes(key));
            }
        }
        if (!sawHeader)
            throw Refused{"缺少 \"job\""};
        if (!sawSections)
            throw Refused{"缺少 \"sections\""};
        return job;
    }

    // One note for all that was kept, or none.
    std::vector<std::string> notes() const
    {
        if (m_kept.empty())
            return {};
        std::string note = "本程序不认识的内容已原样保留，保存时照样写回：";
        for (std::size_t i = 0; i < m_kept.size() && i < kNamedPlaces; ++i)
            note += (i == 0 ? "" : "、") + m_kept[i];
        if (m_kept.size() > kNamedPlaces)
            note += " 等 " + std::to_string(m_kept.size()) + " 处";
        return {note};
    }

    // A version newer than this program's.
    struct Newer {
        std::string version;
    };

private:
    void keep(UnknownKeys &unknown, const std::string &key, const Json &value, std::string place)
    {
        unknown.emplace_back(key, value.dump());
        m_kept.push_back(std::move(place));
    }

    // The value's text; place() names it, should it be something else.
    template <typename Place>
    static const std::string &text(const Json &value, const Place &place)
    {
        if (!value.is_string())
            throw Refused{place() + " 应为字符串"};
        return value.get_ref<const std::string &>();
    }

    JobHeader header(const Json &value)
    {
        if (!value.is_object())
            throw Refused{"\"job\" 应为对象"};
        JobHeader header;
        for (const auto &[key, field] : value.items()) {
            if (std::string *known = headerField(header, key))
                *known = text(field, [&name = key] { return "\"job\"." + inQuotes(name); });
            else
                keep(header.unknown, key, field, "\"job\"." + inQuotes(key));
        }
        return header;
    }

    std::vector<Section> sections(const Json &value)
    {
        if (!value.is_array())
            throw Refused{"\"sections\" 应为数组"};
        std::vector<Section> sections;
        for (std::size_t index = 0; index < value.size(); ++index)
            sections.push_back(section(value[index], index));
        return sections;
    }

    Section section(const Json &value, std::size_t index)
    {
        const auto place = [index] { return sectionPlace(index); };
        if (!value.is_object())
            throw Refused{place() + "应为对象"};
        Section section;
        const auto sheet = value.find("sheet");
        if (sheet == value.end())
            throw Refused{place() + "缺少 \"sheet\""};
        section.sheet = text(*sheet, [&place] { return place() + "的 \"sheet\""; });
        const CalculatorSheet *known = sheetOf(section);
        if (!known)
            m_kept.push_back(place() + "的计算表 " + inQuotes(section.sheet) + "（不参与计算）");
        for (const auto &[key, field] : value.items()) {
            if (key == "sheet")
                continue;
            if (key == "label") {
                section.label = text(field, [&place] { return place() + "的 \"label\""; });
            } else if (key == "texts") {
                if (!field.is_object())
                    throw Refused{place() + "的 \"texts\" 应为对象"};
                for (const auto &[name, typed] : field.items()) {
                    section.texts[name] = text(
                        typed, [&place, &textName = name] { return place() + "的 \"texts\"." + inQuotes(textName); });
                    if (known && !isInput(*known, name))
                        m_kept.push_back(place() + "的字段 " + inQuotes(name));
                }
            } else {
                keep(section.unknown, key, field, place() + "的 " + inQuotes(key));
            }
        }
        return section;
    }

    std::string m_where;
    std::vector<std::string> m_kept;
};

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

// Whether the bytes open as many arrays and objects at once as the reader
// allows: brackets outside strings, counted as the parser counts them over
// whatever part of the bytes it accepts. Shallower bytes never meet the limit.
bool mayNestTooDeep(std::string_view bytes)
{
    int open = 0;
    bool inString = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++open >= kMaxDepth)
                return true;
        } else if (c == ']' || c == '}') {
            --open;
        }
    }
    return false;
}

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

// A value as the writer writes a kept one: the text it was read as.
void putKept(Json &object, const UnknownKeys &unknown)
{
    for (const auto &[key, text] : unknown) {
        if (object.contains(key))
            continue;
        Json value = Json::parse(text, nullptr, false);
        if (!value.is_discarded())
            object[key] = std::move(value);
    }
}

Json sectionJson(const Section &section)
{
    Json texts = Json::object();
    if (const CalculatorSheet *sheet = sheetOf(section))
        for (std::string_view field : sheet->fields)
            if (const auto typed = section.texts.find(std::string(field)); typed != section.texts.end())
                texts[typed->first] = typed->second;
    for (const auto &[name, typed] : section.texts)
        if (!texts.contains(name))
            texts[name] = typed;

    Json object = Json::object();
    object["sheet"] = section.sheet;
    object["label"] = section.label;
    object["texts"] = std::move(texts);
    putKept(object, section.unknown);
    return object;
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
        bool tooDeep = false;
        const auto depth = [&tooDeep](int level, Json::parse_event_t, Json &) {
            tooDeep = tooDeep || level > kMaxDepth;
            return !tooDeep;
        };
        Json root;
        try {
            // The parser asks at every value how deep it is only where it may
            // have to refuse; a job file goes a few levels deep.
            if (mayNestTooDeep(bytes))
                root = Json::parse(bytes.begin(), bytes.end(), depth);
            else
                root = Json::parse(bytes.begin(), bytes.end());
        } catch (const Json::parse_error &e) {
            throw Refused{"不是 JSON：第 " + std::to_string(e.byte) + " 个字节处出错"};
        }
        if (tooDeep)
            throw Refused{"嵌套超过 " + std::to_string(kMaxDepth) + " 层"};
        Reader reader(where);
        read.job = reader.job(root);
        read.notes = reader.notes();
    } catch (const Refused &refused) {
        read.refusal = notAJob(where, refused.reason);
    } catch (const Reader::Newer &newer) {
        read.refusal = "工程文件的版本 " + newer.version + " 比本程序新，不能打开：" + std::string(where);
    } catch (const std::bad_alloc &) {
        read.refusal = notAJob(where, "内存不足");
    } catch (const Json::out_of_range &e) {
        read.refusal = notAJob(where, "数值超出范围" + numberAt(bytes, e.what()));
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

std::string writeJob(const Job &job)
{
    Json header = Json::object();
    JobHeader copy = job.header;
    for (std::string_view key : kHeaderKeys)
        header[std::string(key)] = *headerField(copy, key);
    putKept(header, job.header.unknown);

    Json sections = Json::array();
    for (const Section &section : job.sections)
        sections.push_back(sectionJson(section));

    Json root = Json::object();
    root["format"] = kJobFormat;
    root["version"] = kJobVersion;
    root["job"] = std::move(header);
    root["sections"] = std::move(sections);
    putKept(root, job.unknown);
    // A text that is not UTF-8 (none comes from a window) is written with
    // U+FFFD in its place rather than not at all.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace roadworks
