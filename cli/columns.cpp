#include "cli/columns.h"

#include "cli/help.h"
#include "cli/message_text.h"
#include "cli/usage_error.h"
#include "sheets/field_names.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace roadworks {
namespace {

// The columns that our own output adds to the fields; an input that has them
// was most likely written by roadcalc, so they are read and set aside.
constexpr std::string_view kSetAside[] = {"warn", "error"};

// A caption as a header cell may give it: blanks left out, full-width ASCII
// forms (U+FF01..U+FF5E) as their ASCII twins, and without the colon the
// window's label ends in ("标线面积共计："). Takes valid UTF-8.
std::string loose(std::string_view text)
{
    std::string key;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
        const std::size_t left = text.size() - i;
        if (text[i] == ' ' || text[i] == '\t') {
            continue;
        } else if (left >= 3 && byte(0) == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) {
            i += 2; // U+3000, the ideographic space
        } else if (left >= 3 && byte(0) == 0xEF &&
                   ((byte(1) == 0xBC && byte(2) >= 0x81) || (byte(1) == 0xBD && byte(2) <= 0x9E))) {
            // U+FF01..U+FF5E: EF BC 81..BF and EF BD 80..9E, the twins of 0x21..0x7E.
            key += static_cast<char>(byte(1) == 0xBC ? byte(2) - 0x60 : byte(2) - 0x20);
            i += 2;
        } else {
            key += text[i];
        }
    }
    if (key.ends_with(':'))
        key.pop_back();
    return key;
}

// What a header cell may name in a sheet, looked up at once: a text box by
// its name, and by a loose caption the text boxes it names (more than one:
// ambiguous), in the order of the sheet's fields.
struct HeaderNames {
    std::unordered_map<std::string_view, std::size_t> byName;
    std::unordered_map<std::string, std::vector<std::size_t>> byCaption;
};

// Worked out once for each sheet of the catalog, which lives as long as the
// program: every run of a CSV file binds its header against the same table.
const HeaderNames &headerNames(const CalculatorSheet &sheet)
{
    static std::mutex mutex;
    static std::map<const CalculatorSheet *, HeaderNames> tables;
    const std::lock_guard lock(mutex);
    const auto [entry, added] = tables.try_emplace(&sheet);
    HeaderNames &names = entry->second;
    if (!added)
        return names;
    const std::span<const std::string_view> boxes = sheet.fields;
    const auto add = [&](const std::string &caption, std::size_t box) {
        if (caption.empty())
            return;
        std::vector<std::size_t> &named = names.byCaption[loose(caption)];
        if (std::find(named.begin(), named.end(), box) == named.end())
            named.push_back(box);
    };
    for (std::size_t box = 0; box < boxes.size(); ++box) {
        names.byName.emplace(boxes[box], box);
        add(fieldName(sheet.window, boxes[box]), box);
        add(fieldCaption(sheet.window, boxes[box]), box);
    }
    return names;
}

} // namespace

Header bindHeader(const CalculatorSheet &sheet, std::span<const std::string> cells, bool strict,
                  const std::string &where)
{
    const std::string sheetName(sheet.window.name);
    const std::span<const std::string_view> boxes = sheet.fields;
    const HeaderNames &names = headerNames(sheet);
    Header header;
    std::vector<std::size_t> namedBy(boxes.size(), cells.size()); // the column that names each box
    std::vector<std::string_view> setAside;
    header.columns.reserve(cells.size());
    for (std::size_t column = 0; column < cells.size(); ++column) {
        const std::string &cell = cells[column];
        Column bound;
        const auto byName = names.byName.find(cell);
        const auto byCaption = byName == names.byName.end() ? names.byCaption.find(loose(cell)) : names.byCaption.end();
        if (byName != names.byName.end()) {
            bound = {Column::Kind::Field, byName->second};
        } else if (byCaption != names.byCaption.end() && byCaption->second.size() == 1) {
            bound = {Column::Kind::Field, byCaption->second.front()};
        } else if (byCaption != names.byCaption.end()) {
            std::string fields;
            for (const std::size_t box : byCaption->second)
                fields += (fields.empty() ? "" : ", ") + fieldName(sheet.window, boxes[box]) + " (" +
                          std::string(boxes[box]) + ")";
            throw UsageError{where + ": '" + messageText(cell) + "' names more than one field of " + sheetName + ": " +
                             fields + "; give the group before the caption"};
        } else if (std::find(std::begin(kSetAside), std::end(kSetAside), cell) != std::end(kSetAside)) {
            if (std::find(setAside.begin(), setAside.end(), cell) != setAside.end())
                throw UsageError{where + ": the header names '" + messageText(cell) + "' twice"};
            setAside.push_back(cell);
            bound.kind = Column::Kind::SetAside;
        } else if (strict) {
            throw UsageError{where + ": " + sheetName + " has no field '" + messageText(cell) + "'; its fields are " +
                             fieldNames(sheet) + " (or their captions: roadcalc " + sheetName + " --help)"};
        } else {
            header.labels.push_back(column);
        }

        if (bound.kind == Column::Kind::Field) {
            const std::size_t before = namedBy[bound.box];
            if (before != cells.size() && cells[before] == cell)
                throw UsageError{where + ": the header names '" + messageText(cell) + "' twice"};
            if (before != cells.size())
                throw UsageError{where + ": the header names the field " + std::string(boxes[bound.box]) +
                                 " twice, as '" + messageText(cells[before]) + "' and as '" + messageText(cell) + "'"};
            namedBy[bound.box] = column;
        }
        header.columns.push_back(bound);
    }
    return header;
}

std::string columnName(const CalculatorSheet &sheet, std::string_view box, bool captions)
{
    std::string name = captions ? fieldName(sheet.window, box) : std::string();
    return name.empty() ? std::string(box) : name;
}

} // namespace roadworks
