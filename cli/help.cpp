#include "cli/help.h"

#include "sheets/field_names.h"

#include "sheets/catalog.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace roadworks {
namespace {

constexpr std::string_view kUsage =
    "usage: roadcalc SHEET [FIELD=TEXT]...    one Calculate\n"
    "       roadcalc SHEET --csv FILE         one Calculate per row of a CSV file (\"-\": standard input)\n"
    "       roadcalc SHEET --explain [FIELD=TEXT]...\n"
    "                                         one Calculate, printed as its calculation sheet (计算书)\n"
    "       roadcalc --help | SHEET --help    the sheets; a sheet's fields with their captions and defaults\n";

constexpr std::string_view kRules =
    "One Calculate starts from the sheet's defaults, as a freshly opened window.\n"
    "Each FIELD=TEXT replaces that field's text: everything after the first \"=\",\n"
    "possibly nothing; when a field is given twice the later text wins. It prints\n"
    "FIELD=TEXT for every text box in Tab order, then warn=yes or warn=no. Texts\n"
    "are printed as they are; for texts with line breaks use --csv.\n"
    "A refused Calculate prints the texts as they stood, warn=no and\n"
    "error=MESSAGE, and writes the message to standard error as well.\n"
    "\n"
    "--explain prints the calculation sheet of that Calculate instead, as the\n"
    "window shows it: the inputs it read, then each result on one line with its\n"
    "formula in captions and in numbers, then the warning if it was given. Its\n"
    "exit status is that of the same Calculate.\n"
    "\n"
    "CSV mode reads RFC 4180 CSV in UTF-8: an optional byte-order mark, LF or\n"
    "CRLF line ends, fields in double quotes with \"\" for a quote and with commas\n"
    "and line breaks inside. The header names any of the sheet's fields, each\n"
    "once, in any order; columns named warn and error are ignored, so that an\n"
    "output can be read again. Each later record is one row: one Calculate\n"
    "from the defaults with the row's texts. Empty lines at the end are not rows.\n"
    "The output is CSV with LF line ends: a header of every text box in Tab\n"
    "order, then warn and error; one row per input row. A refused row keeps its\n"
    "texts as they stood, warn is no and error holds the message; the other rows\n"
    "are still computed. A field is quoted when it holds a comma, a quote, CR or\n"
    "LF, or starts or ends with a space or a tab; a quote inside is doubled.\n"
    "\n"
    "Exit status: 0 when every Calculate ran; 3 when at least one was refused;\n"
    "2 for a usage error (an unknown sheet or field, a file that cannot be read,\n"
    "malformed CSV or invalid UTF-8), with a message on standard error; in a\n"
    "file it names the line, and the rows before that line are already written.\n";

// Columns in a terminal: the CJK captions take two each.
bool wide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

std::size_t displayWidth(std::string_view utf8)
{
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        width += wide(c) ? 2 : 1;
        i += length;
    }
    return width;
}

void pad(std::string &line, std::string_view text, std::size_t width)
{
    line += text;
    line.append(width - std::min(width, displayWidth(text)) + 2, ' ');
}

struct FieldRow {
    std::string name;
    std::string defaultText;
    std::string caption;
    std::string unit;
};

FieldRow describe(const CalculatorSheet &sheet, std::string_view field)
{
    std::string quoted = "\"";
    quoted.append(sheet.window.find(field)->text).append("\"");
    FieldRow row{std::string(field), std::move(quoted), fieldName(sheet.window, field), fieldUnit(sheet.window, field)};
    if (row.caption.empty())
        row.caption = "(no caption)";
    return row;
}

template <typename Names>
std::string joined(const Names &names)
{
    std::string list;
    for (std::string_view name : names) {
        if (!list.empty())
            list += ", ";
        list += name;
    }
    return list;
}

} // namespace

void writeUsage(std::ostream &out) { out << kUsage; }

void writeSheetList(std::ostream &out)
{
    std::size_t width = 0;
    for (const CalculatorSheet *sheet : calculatorSheets())
        width = std::max(width, sheet->window.name.size());
    std::string text = "sheets:\n";
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        text += "  ";
        pad(text, sheet->window.name, width);
        text += sheet->window.caption;
        text += '\n';
    }
    out << text;
}

void writeHelp(std::ostream &out)
{
    writeUsage(out);
    out << '\n';
    writeSheetList(out);
    out << '\n' << kRules;
}

void writeSheetHelp(const CalculatorSheet &sheet, std::ostream &out)
{
    std::string text = std::string(sheet.window.name) + "  " + std::string(sheet.window.caption) + "\n\n";
    std::vector<FieldRow> rows{{"FIELD", "DEFAULT", "CAPTION", "UNIT"}};
    for (std::string_view field : textBoxes(sheet))
        rows.push_back(describe(sheet, field));
    if (rows.size() == 1) {
        out << text << "This sheet has no text boxes.\n";
        return;
    }

    std::size_t nameWidth = 0, defaultWidth = 0, captionWidth = 0;
    for (const FieldRow &row : rows) {
        nameWidth = std::max(nameWidth, displayWidth(row.name));
        defaultWidth = std::max(defaultWidth, displayWidth(row.defaultText));
        captionWidth = std::max(captionWidth, displayWidth(row.caption));
    }
    text += "Text boxes in Tab order, with their default texts in quotes:\n";
    for (const FieldRow &row : rows) {
        std::string line = "  ";
        pad(line, row.name, nameWidth);
        pad(line, row.defaultText, defaultWidth);
        if (row.unit.empty()) {
            line += row.caption;
        } else {
            pad(line, row.caption, captionWidth);
            line += row.unit;
        }
        text += line;
        text += '\n';
    }
    out << text;
}

std::string sheetNames()
{
    std::vector<std::string_view> names;
    for (const CalculatorSheet *sheet : calculatorSheets())
        names.push_back(sheet->window.name);
    return joined(names);
}

std::string fieldNames(const CalculatorSheet &sheet)
{
    const std::string names = joined(textBoxes(sheet));
    return names.empty() ? "(none)" : names;
}

} // namespace roadworks
