/*
 * Reads an .xlsx file back into plain sheets and cells by running unzip for each XML part and
 * picking the parts apart with regular expressions. The shared strings are loaded first, because
 * text cells hold only an index into them. The sheets then follow in the order the workbook names
 * them, each with its cells, frozen panes, widths and print settings. The patterns expect
 * attributes in a fixed order, so this suits the workbooks under test and is no general XML
 * reader.
 */
#include "xlsx_reader.h"

#include <charconv>
#include <cstdio>

#ifdef _WIN32
#define popen _popen
#define pclose _pclose
#endif
#include <regex>

namespace roadworks {
namespace {

// Gives the unpacked bytes of one part of the archive. A part that is absent, a part that is empty
// and an unzip that cannot run all end as nullopt, so a caller cannot tell them apart.
std::optional<std::string> entry(const std::string &path, const std::string &name)
{
    const std::string command = "unzip -p '" + path + "' '" + name + "' 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string bytes;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        bytes.append(buffer, got);
    if (pclose(pipe) != 0 || bytes.empty())
        return std::nullopt;
    return bytes;
}

std::string unescaped(std::string text)
{
    // &amp; comes last: replaced first, it would turn "&amp;lt;" into "&lt;" and then into "<",
    // where the text meant is "&lt;".
    static const std::pair<const char *, const char *> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto &[entity, character] : kEntities)
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, std::string_view(entity).size(), character);
    return text;
}

double number(const std::string &text)
{
    // from_chars expects a decimal point whatever the locale. An empty or unreadable text leaves
    // the 0, so a formula stored without a value reads as 0.
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

const XlsxCell *XlsxSheet::at(int row, int column) const
{
    const auto found = cells.find(cellReference(row, column));
    return found == cells.end() ? nullptr : &found->second;
}

std::string cellReference(int row, int column)
{
    // Letters count from 1 with no zero digit, hence the n - 1. Column 26 is Z; 27 gives A, then
    // (27 - 1) / 26 = 1 gives another A, making AA.
    std::string letters;
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters + std::to_string(row);
}

std::optional<std::vector<XlsxSheet>> readXlsx(const std::string &path)
{
    const std::optional<std::string> book = entry(path, "xl/workbook.xml");
    if (!book)
        return std::nullopt;
    std::vector<std::string> shared;
    if (const std::optional<std::string> strings = entry(path, "xl/sharedStrings.xml")) {
        const std::regex item("<si>([\\s\\S]*?)</si>"); // a text may hold line breaks
        const std::regex run("<t[^>]*>([^<]*)</t>");
        for (std::sregex_iterator i(strings->begin(), strings->end(), item), end; i != end; ++i) {
            const std::string inner = (*i)[1];
            std::string text;
            for (std::sregex_iterator t(inner.begin(), inner.end(), run); t != end; ++t)
                text += unescaped((*t)[1]);
            // An empty text is kept too, since cells refer to these strings by position.
            shared.push_back(text);
        }
    }

    std::vector<XlsxSheet> sheets;
    const std::regex sheetName("<sheet name=\"([^\"]*)\"");
    // The attributes are matched lazily so that a self-closed cell ends at its own "/>". A greedy
    // match would take in the slash and run on to the next cell's "</c>".
    const std::regex cell("<c r=\"([A-Z]+[0-9]+)\"([^>]*?)(/>|>(.*?)</c>)");
    const std::regex value("<v>([^<]*)</v>");
    const std::regex formula("<f>([^<]*)</f>");
    const std::regex pane("<pane ([^>]*)/>");
    const std::regex split("([xy])Split=\"([0-9]+)\"");
    const std::regex column("<col min=\"([0-9]+)\" max=\"([0-9]+)\" width=\"([0-9.]+)\"");
    const std::regex pageSetup("<pageSetup ([^>]*)/>");
    for (std::sregex_iterator i(book->begin(), book->end(), sheetName), end; i != end; ++i) {
        XlsxSheet sheet;
        sheet.name = unescaped((*i)[1]);
        // The part's number counts from 1 while localSheetId below counts from 0, so the first
        // sheet is sheet1.xml with id 0. Both rely on sheets.size() before this sheet is added.
        const std::optional<std::string> xml =
            entry(path, "xl/worksheets/sheet" + std::to_string(sheets.size() + 1) + ".xml");
        if (!xml)
            return std::nullopt;
        for (std::sregex_iterator c(xml->begin(), xml->end(), cell); c != end; ++c) {
            const std::string attributes = (*c)[2];
            const std::string inner = (*c)[4];
            std::smatch found;
            XlsxCell read;
            const bool hasValue = std::regex_search(inner, found, value);
            const std::string v = hasValue ? std::string(found[1]) : std::string();
            // Formulas are tested first because they carry a stored value as well and would
            // otherwise pass for numbers. The value was copied into v beforehand, as this search
            // overwrites found.
            if (std::regex_search(inner, found, formula)) {
                read.kind = XlsxCell::Formula;
                read.text = unescaped(found[1]);
                read.number = number(v);
            } else if (attributes.find("t=\"s\"") != std::string::npos) {
                read.kind = XlsxCell::Text;
                const std::size_t index = std::size_t(number(v));
                read.text = index < shared.size() ? shared[index] : "";
            } else if (hasValue) {
                read.number = number(v);
            } else {
                continue; // formatted, but blank
            }
            sheet.cells[(*c)[1]] = read;
        }
        std::smatch found;
        if (std::regex_search(*xml, found, pane) &&
            std::string(found[1]).find("state=\"frozen\"") != std::string::npos) {
            // xSplit counts the columns held at the left, ySplit the rows held at the top; one
            // that is absent leaves its field as it was.
            const std::string attributes = found[1];
            for (std::sregex_iterator s(attributes.begin(), attributes.end(), split); s != end; ++s)
                ((*s)[1] == "x" ? sheet.frozenColumns : sheet.frozenRows) = int(number((*s)[2]));
        }
        // One col element can cover a run of columns, so its width is given to each from min to
        // max.
        for (std::sregex_iterator c(xml->begin(), xml->end(), column); c != end; ++c)
            for (int n = int(number((*c)[1])); n <= int(number((*c)[2])); ++n)
                sheet.widths[n] = number((*c)[3]);
        if (std::regex_search(*xml, found, pageSetup))
            sheet.pageSetup = found[1];
        sheet.fitToPage = xml->find("<pageSetUpPr fitToPage=\"1\"/>") != std::string::npos;
        const std::regex titles("<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"" +
                                std::to_string(sheets.size()) + "\">([^<]*)</definedName>");
        if (std::regex_search(*book, found, titles))
            sheet.printTitles = unescaped(found[1]);
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

} // namespace roadworks
