/*
 * Prints the help texts and makes the name lists that usage errors quote. The general help is two
 * fixed texts with a list drawn from the sheet catalog between them. A sheet's own help turns each
 * field into a row of texts, measures the columns over all rows, and only then pads and prints
 * them. The name lists come back as strings, so that a caller can put them in the middle of a
 * message. Nothing is kept between calls, and the stream is the caller's choice: the usage and the
 * sheet list also go to standard error when no sheet is given.
 */
#include "cli/help.h"

#include "sheets/field_names.h"

#include "sheets/catalog.h"
#include "sheets/text_width.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace roadworks {
namespace {

// The literals join into one text, so each line carries its own line end, and the last one closes
// the text; writeHelp() relies on that and adds just the blank line that follows. Nothing ties
// these lines to the parser in cli/roadcalc.cpp: an option added, renamed or moved there has to be
// changed here by hand, and in the option lists of that file's messages too. The descriptions are
// lined up with spaces, so a longer form means moving its description.
constexpr std::string_view kUsage =
    "usage: roadcalc SHEET [FIELD=TEXT]...    one Calculate\n"
    "       roadcalc SHEET --csv FILE         one Calculate per row of a CSV file (\"-\": standard input)\n"
    "                [--strict] [--total] [--captions] [--partial]\n"
    "                [--encoding utf-8|gb18030] [--bom | --no-bom] [--job OUT.rwjob]\n"
    "       roadcalc SHEET --template         a header of the sheet's inputs and a row of defaults [--no-bom]\n"
    "       roadcalc SHEET --explain [FIELD=TEXT]...\n"
    "                                         one Calculate, printed as its calculation sheet (计算书)\n"
    "       roadcalc --job FILE --sheet SHEET [--bom]\n"
    "                                         a job's sections of one sheet, as --csv --total writes rows\n"
    "       roadcalc --job FILE --items       the job's quantities over all sheets, as CSV [--bom]\n"
    "       roadcalc --job FILE --explain     the job's calculation sheet (计算书): cover, 汇总, sections\n"
    "       roadcalc --job FILE --xlsx OUT.xlsx\n"
    "                                         the job as an Excel workbook\n"
    "       roadcalc --help | SHEET --help    the sheets; a sheet's fields with their captions and defaults\n";

// This text repeats facts that live elsewhere in the code and follows none of them by itself. For
// example, "cut after 40 characters" is kMessageCharacters written out, and "FIELD=TEXT for every
// text box, then warn, then error" is the order in which runOnce() appends its lines. Whoever
// changes such a value or order must edit the sentence as well. An escape that the reader should
// see, such as the one for a tab, has its backslash doubled in the literal.
constexpr std::string_view kRules =
    "One Calculate starts from the sheet's defaults, as a freshly opened window.\n"
    "Each FIELD=TEXT replaces that field's text: everything after the first \"=\",\n"
    "possibly nothing; when a field is given twice the later text wins. It prints\n"
    "FIELD=TEXT for every text box in Tab order, then warn=yes or warn=no. Texts\n"
    "are printed as they are; for texts with line breaks use --csv.\n"
    "A refused Calculate prints the texts as they stood, warn=no and\n"
    "error=MESSAGE, and writes the message to standard error as well.\n"
    "Standard error also names, a line each, an input that is read only in part\n"
    "(\"1,835.60\" reads as 1) and a thickness in metres above 1 m (typed in\n"
    "centimetres?); the Calculate runs as the window runs it.\n"
    "\n"
    "--explain prints the calculation sheet of that Calculate instead, as the\n"
    "window shows it: the inputs it read, then a table 序号 | 项目 | 计算式 |\n"
    "工程量 | 单位 in aligned columns (a CJK character two columns wide), each\n"
    "result's formula in captions and below it in numbers, with every rounding\n"
    "said, then the warning if it was given. Its exit status is that of the same\n"
    "Calculate.\n"
    "\n"
    "CSV mode reads RFC 4180 CSV: an optional byte-order mark, LF or CRLF line\n"
    "ends, fields in double quotes with \"\" for a quote and with commas and line\n"
    "breaks inside; a header with tabs between its cells and no comma makes the\n"
    "fields tab-separated. A file without a byte-order mark is read as UTF-8\n"
    "when its first 64 KiB are UTF-8, else as GB18030, as Excel and WPS save CSV\n"
    "on a Chinese Windows; bytes valid both ways are read the way that gives\n"
    "Chinese text. Standard error says which, once, unless the file is ASCII;\n"
    "--encoding utf-8 or --encoding gb18030 says which it is. UTF-16 with its\n"
    "byte-order mark, as Excel saves \"Unicode 文本\", is read whatever it says.\n"
    "The header names the sheet's fields, each once, in any order: by the name\n"
    "(cdmj), by the name SHEET --help gives (group, then caption: \"机动车道 细粒式沥青\n"
    "厚度（米）\"), or by the caption alone where no other field of the sheet has it;\n"
    "in a caption, blanks do not count and full-width forms match their ASCII\n"
    "twins (（米） and (米)). Any other column is a label (桩号, 名称): it passes\n"
    "through unchanged, before the fields, and standard error names the labels\n"
    "once; --strict makes such a column an error. Columns named warn and error\n"
    "are ignored, so that an output can be read again. Each later record is one\n"
    "row: one Calculate from the defaults with the row's texts (an empty cell is\n"
    "an empty text; leave a column out to keep its default). Empty lines at the\n"
    "end are not rows.\n"
    "A cell that the Calculate reads and that is a number only in part, as a\n"
    "spreadsheet writes \"1,835.60\" (read as 1) or \"12m\", refuses its row: its\n"
    "error says which cells, and how each would be read. --partial computes such\n"
    "rows as the window does, with the number read, and names each such cell on\n"
    "standard error: line, column, text and the number used. A column the\n"
    "Calculate does not read never refuses. Standard error also names each\n"
    "thickness above 1 m (the row is computed) and, once per column, the first\n"
    "empty cell of a field whose default is not 0 (read as 0, not as the default).\n"
    "Messages show a text with its control characters escaped (\\n, \\t, \\x1B)\n"
    "and cut after 40 characters.\n"
    "The output is CSV in UTF-8 with LF line ends: a header of the labels, every\n"
    "text box in Tab order (by name, or with --captions as SHEET --help names\n"
    "them), then warn and error; one row per input row. It starts with a\n"
    "byte-order mark, by which Excel knows UTF-8, when the input had one or was\n"
    "GB18030, or was taken for UTF-8 though it holds letters that are not East\n"
    "Asian (so that it is never taken for GB18030 when read again); --bom or\n"
    "--no-bom chooses. A refused row keeps its texts as they\n"
    "stood, warn is no and error holds the message; the other rows are still\n"
    "computed. --total adds a last row: 合计 in the first label column (in a\n"
    "column named label of its own when there is none) and in every result column\n"
    "the sum of the rows that were not refused; standard error says how many were\n"
    "left out. A field is quoted when it holds a comma, a quote, CR or LF, or\n"
    "starts or ends with a space or a tab; a quote inside is doubled.\n"
    "--template writes the header of the sheet's inputs in Tab order, named as\n"
    "SHEET --help names them, and a row of the window's defaults (empty where\n"
    "the window has none), with a byte-order mark unless --no-bom: copy the row\n"
    "down, one per road section, fill in the quantities, save it as CSV, and run\n"
    "--csv on it.\n"
    "\n"
    "--job OUT.rwjob with --csv stores each row that ran as a section of the job\n"
    "file OUT (工程), created when it is missing, appended to when it is there: its\n"
    "sheet, the text of its first label column as its label (empty when there is\n"
    "none) and its inputs' texts as given. A refused row is not stored; standard\n"
    "error names its line and label. The file is saved at the end, atomically,\n"
    "the previous one kept as OUT.rwjob~; after a usage error nothing is saved. A\n"
    "file that is no job file, or of a newer version, is refused before any row\n"
    "runs and never overwritten.\n"
    "--job FILE --sheet SHEET writes the job's sections of that sheet, in file\n"
    "order, as --csv --total writes its rows: a column label with each section's\n"
    "label, every text box, warn, error, and the last row 合计. The texts are\n"
    "read as the window reads them (as with --partial). --job FILE --items writes\n"
    "the quantities of the whole job: 项目,厚度（米）,单位,工程量,段数, one row per\n"
    "layer of one thickness (or item) in one unit, summed over every sheet.\n"
    "--job FILE --explain writes the job's calculation sheet: a cover with the\n"
    "header and the lines to sign, \"=== 汇总 ===\" with each sheet's sections and\n"
    "合计 and the items, then each section's calculation sheet in file order under\n"
    "a line \"=== N. LABEL （CAPTION） ===\". A section refused, or of a sheet this\n"
    "program does not know, is named on standard error (file, section number,\n"
    "label) and left out of the sums.\n"
    "--job FILE --xlsx OUT.xlsx writes the job as one workbook: a sheet 汇总 of\n"
    "the items, a sheet per calculator sheet with sections (its label, every text\n"
    "box, the last row 合计 of SUM formulas), and 计算书. Numbers are number cells,\n"
    "labels and other texts text cells. OUT is written atomically; where\n"
    "SOURCE_DATE_EPOCH gives a time, the workbook is dated then (UTC).\n"
    "\n"
    "Exit status: 0 when every Calculate ran (notes on standard error do not\n"
    "change it); 3 when at least one was refused, by the Calculate or, in CSV\n"
    "mode without --partial, for a cell read only in part, or a job's section was\n"
    "left out;\n"
    "2 for a usage error (an unknown sheet or field, a file that cannot be read,\n"
    "a job file that cannot be read or saved, a workbook that cannot be written,\n"
    "malformed CSV, text that is neither UTF-8 nor GB18030, a caption that names\n"
    "more than one field) and for input or output that fails (a read or write\n"
    "error, a cell longer than 128 KiB, a row with more cells than the header,\n"
    "memory exhausted), with a message on standard error and its reason; in a\n"
    "file it names the line, and the rows before that line are already written.\n";

// Appends a cell and fills it up to its column, plus two spaces that keep it apart from the next
// one. The fill is counted in display columns, not bytes, since captions may hold Chinese text.
// With width 6 and a text 4 columns wide it adds 6 - 4 + 2 = 4 spaces. A text 9 columns wide still
// gets 2: std::min holds the subtraction at zero, where the unsigned 6 - 9 + 2 would wrap round to
// a huge count.
void pad(std::string &line, std::string_view text, std::size_t width)
{
    line += text;
    line.append(width - std::min(width, displayWidth(text)) + 2, ' ');
}

// One line of the table in a sheet's help. The cells own their text, because describe() makes some
// of it up, and the table's headings are kept as a row of this type too.
struct FieldRow {
    std::string name;
    std::string defaultText;
    std::string caption;
    std::string unit;
};

// The field must be one of the sheet's own: the result of find() is used without a check for null.
// writeSheetHelp() keeps to this by passing the names in sheet.fields.
FieldRow describe(const CalculatorSheet &sheet, std::string_view field)
{
    std::string quoted = "\"";
    // The quotes make an empty default visible as "" and show where a text with blanks at its ends
    // starts and stops.
    quoted.append(sheet.window.find(field)->text).append("\"");
    FieldRow row{std::string(field), std::move(quoted), fieldName(sheet.window, field),
                 quantityUnit(sheet.window, field)};
    // An empty cell in the middle of a line would read as a gap in the table, so a field without a
    // caption says so. The replacement comes before the widths are measured and is counted in
    // them.
    if (row.caption.empty())
        row.caption = "(no caption)";
    return row;
}

// Takes any range whose elements convert to a string_view, which lets it serve both the vector
// built in sheetNames() and a sheet's own field list. No names give an empty string.
template <typename Names>
std::string joined(const Names &names)
{
    std::string list;
    for (std::string_view name : names) {
        // The separator goes before each name once the list holds something, so none is left over
        // at the end: cjsl and dl2 become "cjsl, dl2".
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
    // The captions can line up only when the longest name is known, hence one pass over the
    // catalog to measure and a second one to write.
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

// The usage and the sheet list each end with a line end, so the single one written between the
// parts makes a blank line.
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
    // The headings go in as the first row, so they are measured and padded like the fields. A
    // column whose texts are all shorter than its heading is then as wide as the heading.
    std::vector<FieldRow> rows{{"FIELD", "DEFAULT", "CAPTION", "UNIT"}};
    for (std::string_view field : sheet.fields)
        rows.push_back(describe(sheet, field));
    // One row means the headings alone: the sheet has no fields, and a sentence replaces the empty
    // table.
    if (rows.size() == 1) {
        out << text << "This sheet has no text boxes.\n";
        return;
    }

    // There is no width for the unit, as it is the last column and nothing has to line up after
    // it.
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
        // The caption is padded only when a unit follows. Without one the line ends at the caption
        // and carries no trailing spaces.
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

// The names stand in catalog order, the same order in which writeSheetList() prints them.
std::string sheetNames()
{
    std::vector<std::string_view> names;
    for (const CalculatorSheet *sheet : calculatorSheets())
        names.push_back(sheet->window.name);
    return joined(names);
}

// Usage errors put this right after words such as "its fields are", so a sheet without fields
// gives "(none)" rather than a sentence that breaks off.
std::string fieldNames(const CalculatorSheet &sheet)
{
    const std::string names = joined(sheet.fields);
    return names.empty() ? "(none)" : names;
}

} // namespace roadworks
