#include "jobs/plain_job.h"

#include "jobs/job_file.h"
#include "sheets/catalog.h"

#include <array>
#include <utility>
#include <vector>

namespace roadworks {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Anything the one pass does not take: the general reader decides.
struct NotPlain {};

// What each byte is to the one pass: white space between tokens, a byte that
// a string holds as it is (neither a quote, a backslash nor a control
// character), or both (the space).
enum ByteKind : unsigned char { kOther = 0, kSpace = 1, kPlain = 2 };

constexpr std::array<unsigned char, 256> kKinds = [] {
    std::array<unsigned char, 256> kinds{};
    for (int byte = 0x20; byte < 256; ++byte)
        kinds[std::size_t(byte)] = kPlain;
    kinds['"'] = kinds['\\'] = kOther;
    kinds['\n'] = kinds['\r'] = kinds['\t'] = kSpace;
    kinds[' '] = kSpace | kPlain;
    return kinds;
}();

bool is(char c, ByteKind kind) { return (kKinds[static_cast<unsigned char>(c)] & kind) != 0; }

// One pass over a job as writeJob writes it: the root's keys in its order,
// every other object's keys known and each once, each section's sheet first,
// texts of the sheet's inputs only.
class PlainReader
{
public:
    explicit PlainReader(std::string_view bytes) : m_at(bytes.data()), m_end(bytes.data() + bytes.size())
    {
        if (bytes.starts_with(kByteOrderMark))
            m_at += kByteOrderMark.size();
    }

    Job job()
    {
        Job job;
        take('{');
        member("format");
        if (string() != kJobFormat)
            throw NotPlain{};
        take(',');
        member("version");
        version();
        take(',');
        member("job");
        job.header = header();
        take(',');
        member("sections");
        take('[');
        if (!next(']')) {
            do
                job.sections.push_back(section());
            while (next(','));
            take(']');
        }
        take('}');
        space();
        if (m_at != m_end)
            throw NotPlain{};
        return job;
    }

private:
    void space()
    {
        while (m_at != m_end && is(*m_at, kSpace))
            ++m_at;
    }

    // Whether the next character, after white space, is c; taken if it is.
    bool next(char c)
    {
        space();
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }

    void take(char c)
    {
        if (!next(c))
            throw NotPlain{};
    }

    // A key and its colon.
    std::string key()
    {
        space();
        std::string name = string();
        take(':');
        return name;
    }

    void member(std::string_view name)
    {
        if (key() != name)
            throw NotPlain{};
    }

    // A string, its escapes undone; one with \u is left to the general reader.
    std::string string()
    {
        space();
        if (m_at == m_end || *m_at != '"')
            throw NotPlain{};
        ++m_at;
        std::string text;
        for (;;) {
            const char *run = m_at;
            while (m_at != m_end && is(*m_at, kPlain))
                ++m_at;
            text.append(run, m_at);
            if (m_at == m_end || static_cast<unsigned char>(*m_at) < 0x20)
                throw NotPlain{};
            if (*m_at++ == '"')
                return text;
            if (m_at == m_end)
                throw NotPlain{};
            switch (*m_at++) {
            case '"':
                text += '"';
                break;
            case '\\':
                text += '\\';
                break;
            case '/':
                text += '/';
                break;
            case 'b':
                text += '\b';
                break;
            case 'f':
                text += '\f';
                break;
            case 'n':
                text += '\n';
                break;
            case 'r':
                text += '\r';
                break;
            case 't':
                text += '\t';
                break;
            default:
                throw NotPlain{};
            }
        }
    }

    // The version 1 as writeJob writes it: its digit alone.
    void version()
    {
        space();
        const char *start = m_at;
        while (m_at != m_end && ((*m_at >= '0' && *m_at <= '9') || *m_at == '.' || *m_at == 'e' || *m_at == 'E' ||
                                 *m_at == '+' || *m_at == '-'))
            ++m_at;
        if (std::string_view(start, std::size_t(m_at - start)) != "1")
            throw NotPlain{};
    }

    JobHeader header()
    {
        JobHeader header;
        std::string *const fields[] = {&header.name,    &header.number, &header.preparer,
                                       &header.checker, &header.date,   &header.note};
        constexpr std::string_view keys[] = {"name", "number", "preparer", "checker", "date", "note"};
        bool seen[std::size(keys)] = {};
        take('{');
        if (next('}'))
            return header;
        do {
            const std::string name = key();
            std::size_t i = 0;
            while (i < std::size(keys) && keys[i] != name)
                ++i;
            if (i == std::size(keys) || seen[i])
                throw NotPlain{};
            seen[i] = true;
            *fields[i] = string();
        } while (next(','));
        take('}');
        return header;
    }

    Section section()
    {
        Section section;
        take('{');
        member("sheet");
        section.sheet = string();
        const CalculatorSheet *sheet = sheetOf(section);
        if (!sheet)
            throw NotPlain{};
        bool sawLabel = false;
        bool sawTexts = false;
        while (next(',')) {
            const std::string name = key();
            if (name == "label" && !sawLabel) {
                sawLabel = true;
                section.label = string();
            } else if (name == "texts" && !sawTexts) {
                sawTexts = true;
                texts(*sheet, section.texts);
            } else {
                throw NotPlain{};
            }
        }
        take('}');
        return section;
    }

    // writeJob writes a section's texts in Tab order: each name is looked
    // for from the field after the last one first.
    void texts(const CalculatorSheet &sheet, std::map<std::string, std::string> &texts)
    {
        take('{');
        if (next('}'))
            return;
        const std::vector<bool> &inputs = inputSlots(sheet);
        Slot after = 0;
        do {
            std::string name = key();
            Slot slot = after;
            while (slot < sheet.fields.size() && sheet.fields[slot] != name)
                ++slot;
            if (slot == sheet.fields.size())
                slot = slotOf(sheet, name).value_or(slot);
            if (slot == sheet.fields.size() || !inputs[slot])
                throw NotPlain{};
            after = slot + 1;
            if (!texts.emplace(std::move(name), string()).second)
                throw NotPlain{};
        } while (next(','));
        take('}');
    }

    // Whether each slot of the sheet is an input, worked out once a read.
    const std::vector<bool> &inputSlots(const CalculatorSheet &sheet)
    {
        for (const auto &[known, inputs] : m_inputs)
            if (known == &sheet)
                return inputs;
        std::vector<bool> inputs;
        for (const std::string_view field : sheet.fields)
            inputs.push_back(isInput(sheet, field));
        return m_inputs.emplace_back(&sheet, std::move(inputs)).second;
    }

    const char *m_at;
    const char *m_end;
    std::vector<std::pair<const CalculatorSheet *, std::vector<bool>>> m_inputs;
};

} // namespace

std::optional<Job> readPlainJob(std::string_view bytes)
{
    try {
        return PlainReader(bytes).job();
    } catch (const NotPlain &) {
        return std::nullopt;
    }
}

} // namespace roadworks
