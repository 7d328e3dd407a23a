/*
 * Turns a sheet and its texts into rows of group, caption, value and unit, and writes those rows
 * as tab-separated text or as an HTML page. sheetTable puts the headings first, and htmlTable
 * relies on that; both writers put an optional note above the rows.
 */
#include "sheets/sheet_table.h"

#include "numeric/readnum.h"
#include "numeric/shownum.h"
#include "sheets/field_names.h"

namespace roadworks {
namespace {

const TableRow kHeads = {"分组", "名称", "数值", "单位"};

std::string escaped(std::string_view text)
{
    std::string html;
    for (const char c : text) {
        switch (c) {
        case '&':
            html += "&amp;";
            break;
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        default:
            html += c;
        }
    }
    return html;
}

// A value cell carries its number apart from its text as LibreOffice and Excel
// read it (sdval, x:num), so that a spreadsheet set to a decimal comma does
// not take 9.475 for 9475.
std::string htmlRow(const TableRow &row, bool heads)
{
    const std::string_view cell = heads ? "th" : "td";
    std::string html = "<tr>";
    // The cells come out in the order of kHeads, so a change of columns has to be made in both
    // places and in tabSeparated.
    for (const std::string *text : {&row.group, &row.caption, &row.value, &row.unit}) {
        html.append("<").append(cell);
        // Comparing addresses picks out the value column itself, even if another cell holds the
        // same text. An empty value gets no number attributes, so a blank field does not arrive as
        // a number.
        if (!heads && text == &row.value && !text->empty())
            html.append(" sdval=\"").append(*text).append("\" sdnum=\"1033;\" x:num=\"").append(*text).append("\"");
        html.append(">").append(escaped(*text)).append("</").append(cell).append(">");
    }
    return html + "</tr>\n";
}

} // namespace

std::vector<TableRow> sheetTable(const CalculatorSheet &sheet, const Texts &texts)
{
    std::vector<TableRow> rows = {kHeads};
    for (Slot slot = 0; slot < sheet.fields.size(); ++slot) {
        const std::string_view box = sheet.fields[slot];
        // at throws std::out_of_range when there are fewer texts than fields.
        const std::string &text = texts.at(slot);
        rows.push_back({fieldGroup(sheet.window, box), fieldCaption(sheet.window, box),
                        isBlank(text) ? std::string() : shownum(readnum(text)), quantityUnit(sheet.window, box)});
    }
    return rows;
}

std::string tabSeparated(const std::vector<TableRow> &rows, std::string_view note)
{
    std::string text;
    if (!note.empty())
        text.append(note).append("\n");
    for (const TableRow &row : rows)
        text.append(row.group)
            .append("\t")
            .append(row.caption)
            .append("\t")
            .append(row.value)
            .append("\t")
            .append(row.unit)
            .append("\n");
    return text;
}

std::string htmlTable(const std::vector<TableRow> &rows, std::string_view note)
{
    std::string html =
        "<!DOCTYPE html>\n<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\">"
        "<head><meta charset=\"utf-8\"></head><body>\n<table>\n";
    // The note spans the four columns, and is escaped like the cells.
    if (!note.empty())
        html.append("<tr><td colspan=\"4\">").append(escaped(note)).append("</td></tr>\n");
    // Row 0 is written with th cells whatever it holds, so the rows have to begin with the
    // headings.
    for (std::size_t i = 0; i < rows.size(); ++i)
        html += htmlRow(rows[i], i == 0);
    return html + "</table>\n</body></html>\n";
}

} // namespace roadworks
