#include "jobs/workbook.h"

#include "jobs/file_calls.h"
#include "jobs/job_io.h"
#include "jobs/job_sheet.h"
#include "jobs/summary.h"
#include "numeric/readnum.h"
#include "sheets/calculation_sheet.h"
#include "sheets/catalog.h"
#include "sheets/field_names.h"
#include "sheets/steps.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace roadworks {
namespace {

constexpr std::string_view kItemsSheet = "汇总";
constexpr std::string_view kCalculationSheet = "计算书";
constexpr std::string_view kItemsHeader[] = {"项目", "厚度（米）", "单位", "工程量", "段数"};
constexpr std::string_view kLabelHead = "桩号/部位";
constexpr std::string_view kTotal = "合计";
constexpr std::string_view kNoteHead = "说明";
constexpr std::string_view kLeftOutHead = "未计入汇总的段";
constexpr std::size_t kMaxSheetName = 31;       // characters
constexpr std::size_t kMaxCellText = 32767;     // characters
constexpr std::uint32_t kMaxRows = LXW_ROW_MAX; // a worksheet's rows in Excel: 1048576
constexpr double kMinWidth = 8;                 // Excel's width units: about one digit each
constexpr double kMaxWidth = 60;
constexpr std::size_t kUprightColumns = 8; // a sheet of more columns prints landscape

// The code points of UTF-8 text (valid, as every text of a job is).
std::vector<std::string_view> characters(std::string_view text)
{
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

// Text cut to at most `limit` characters.
std::string cut(std::string_view text, std::size_t limit)
{
    std::string out;
    std::size_t count = 0;
    for (const std::string_view character : characters(text)) {
        if (count++ == limit)
            break;
        // A cell's text ends at a NUL: it is kept as the messages write it.
        out += character == std::string_view("\0", 1) ? std::string_view("\\x00") : character;
    }
    return out;
}

// How wide the text shows in a cell: a Chinese (full-width) character takes
// about two of Excel's width units, any other one.
double displayWidth(std::string_view text)
{
    double width = 0;
    for (const std::string_view character : characters(text))
        width += static_cast<unsigned char>(character[0]) >= 0xE1 ? 2 : 1;
    return width;
}

// Empty, or blanks alone (which readnum reads entirely, as 0).
bool blank(std::string_view text)
{
    const std::vector<std::string_view> all = characters(text);
    return std::all_of(all.begin(), all.end(),
                       [](std::string_view c) { return c == " " || c == "\t" || c == "\u3000"; });
}

// A worksheet that would have more rows than a spreadsheet holds.
struct TooManyRows {
    std::string sheet;
};

std::string tooManyRows(std::string_view sheet)
{
    return "工作表“" + std::string(sheet) + "”将超过电子表格的 " + std::to_string(kMaxRows) + " 行";
}

// One worksheet being written: its cells, and each column's width from the
// widest text written in it.
class Sheet
{
public:
    // A sheet the workbook refused (a name it has already) takes no cells
    // and fails the workbook.
    Sheet(lxw_worksheet *sheet, lxw_format *bold, std::string name)
        : m_sheet(sheet), m_bold(bold), m_name(std::move(name))
    {
        if (!m_sheet)
            m_error = LXW_ERROR_SHEETNAME_ALREADY_USED;
    }

    // A text cell, whatever the text holds.
    void text(std::uint32_t row, std::uint16_t column, std::string_view text, bool bold = false)
    {
        within(row);
        fit(column, text);
        if (m_sheet && !text.empty())
            check(
                worksheet_write_string(m_sheet, row, column, cut(text, kMaxCellText).c_str(), bold ? m_bold : nullptr));
    }

    // A number cell when readnum reads all of the text, else a text cell;
    // nothing for an empty or blank text. A result that readnum reads only in
    // part (an input's "12m" copied) is the number 合计 adds for it, so that
    // a spreadsheet's SUM comes to the same sum.
    void value(std::uint32_t row, std::uint16_t column, std::string_view text, bool result = false)
    {
        within(row);
        const NumberRead read = readnumFully(text);
        if (!read.entire && !(result && read.value != 0)) {
            this->text(row, column, text);
            return;
        }
        fit(column, text);
        if (m_sheet && !blank(text))
            check(worksheet_write_number(m_sheet, row, column, read.value, nullptr));
    }

    // A SUM over the rows of the column, carrying its value as computed.
    void sum(std::uint32_t row, std::uint16_t column, std::uint32_t first, std::uint32_t last, std::string_view shown)
    {
        if (shown.empty()) {
            text(row, column, kBeyondDoubleRange);
            return;
        }
        within(row);
        fit(column, shown);
        if (!m_sheet)
            return;
        char from[16];
        char to[16];
        lxw_rowcol_to_cell(from, first, column);
        lxw_rowcol_to_cell(to, last, column);
        const std::string formula = "=SUM(" + std::string(from) + ":" + to + ")";
        check(worksheet_write_formula_num(m_sheet, row, column, formula.c_str(), m_bold, readnum(shown)));
    }

    // The header rows and columns stay as the rest scrolls; a printed table
    // has its grid, as on screen, and prints on A4 one page wide (landscape
    // where it is wide), its header rows and label column on every page.
    void freezeTable(std::uint32_t rows, std::uint16_t columns)
    {
        if (!m_sheet)
            return;
        worksheet_freeze_panes(m_sheet, rows, columns);
        worksheet_gridlines(m_sheet, LXW_SHOW_ALL_GRIDLINES);
        printOnA4();
        if (rows > 0)
            worksheet_repeat_rows(m_sheet, 0, rows - 1);
        if (columns > 0)
            worksheet_repeat_columns(m_sheet, 0, lxw_col_t(columns - 1));
    }

    // A4, landscape where its columns would not fit upright; one page wide
    // where that keeps its print at half size or more, else as it is across
    // pages, its label column on each (a sheet of sections of many fields).
    void printOnA4()
    {
        if (!m_sheet)
            return;
        constexpr std::uint8_t kA4 = 9;
        constexpr double kLandscapeWidth = 140; // Excel's width units across a landscape A4 page
        constexpr double kLeastScale = 0.5;
        double width = 0;
        for (const double text : m_widths)
            width += columnWidth(text);
        worksheet_set_paper(m_sheet, kA4);
        if (m_widths.size() > kUprightColumns)
            worksheet_set_landscape(m_sheet);
        if (width <= kLandscapeWidth / kLeastScale)
            worksheet_fit_to_pages(m_sheet, 1, 0);
    }

    // The columns as wide as their widest text, within bounds.
    void setWidths()
    {
        for (std::uint16_t column = 0; m_sheet && column < m_widths.size(); ++column)
            worksheet_set_column(m_sheet, column, column, columnWidth(m_widths[column]), nullptr);
    }

    lxw_error error() const { return m_error; }

private:
    // A column's width for the widest text in it.
    static double columnWidth(double text) { return std::clamp(text + 2, kMinWidth, kMaxWidth); }

    // The work stops at the first row past the spreadsheet's.
    void within(std::uint32_t row) const
    {
        if (row >= kMaxRows)
            throw TooManyRows{m_name};
    }

    void fit(std::uint16_t column, std::string_view text)
    {
        if (m_widths.size() <= column)
            m_widths.resize(column + 1u, 0);
        m_widths[column] = std::max(m_widths[column], displayWidth(text));
    }

    void check(lxw_error error)
    {
        if (m_error == LXW_NO_ERROR)
            m_error = error;
    }

    lxw_worksheet *m_sheet;
    lxw_format *m_bold;
    std::string m_name;
    std::vector<double> m_widths;
    lxw_error m_error = LXW_NO_ERROR;
};

std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void writeLeftOut(Sheet &sheet, std::uint32_t row, const std::vector<LeftOut> &leftOut, const Job &job)
{
    if (leftOut.empty())
        return;
    sheet.text(row++, 0, kLeftOutHead, true);
    for (const LeftOut &left : leftOut)
        sheet.text(row++, 0, sectionHeading(left.section, job.sections[left.section]) + "：" + left.reason);
}

void writeItems(Sheet &sheet, const Job &job)
{
    for (std::uint16_t column = 0; column < std::size(kItemsHeader); ++column)
        sheet.text(0, column, kItemsHeader[column], true);
    const ItemSummary summary = itemSummary(job);
    std::uint32_t row = 1;
    for (const Item &item : summary.items) {
        sheet.text(row, 0, item.name);
        sheet.value(row, 1, item.thickness);
        sheet.text(row, 2, item.unit);
        if (item.quantity.empty())
            sheet.text(row, 3, kBeyondDoubleRange);
        else
            sheet.value(row, 3, item.quantity);
        sheet.value(row, 4, std::to_string(item.sections));
        ++row;
    }
    writeLeftOut(sheet, row + 1, summary.leftOut, job);
    sheet.freezeTable(1, 0);
}

// A calculator sheet's sections: captions and units above, a row per section,
// 合计 below. A section whose Calculate is refused keeps its inputs and says
// why in a last column, and adds nothing to the sums.
void writeSections(Sheet &sheet, const Job &job, const CalculatorSheet &calculator)
{
    const WindowDesign &design = calculator.window;
    const std::uint16_t fields = std::uint16_t(calculator.fields.size());
    sheet.text(0, 0, kLabelHead, true);
    for (std::uint16_t slot = 0; slot < fields; ++slot) {
        const std::string_view field = calculator.fields[slot];
        const std::string name = fieldName(design, field);
        sheet.text(0, slot + 1, name.empty() ? field : std::string_view(name), true);
        sheet.text(1, slot + 1, quantityUnit(design, field));
    }
    const SheetSummary summary = sheetSummary(job, calculator);
    if (!summary.leftOut.empty())
        sheet.text(0, fields + 1, kNoteHead, true);

    constexpr std::uint32_t kFirst = 2;
    std::uint32_t row = kFirst;
    for (const Section &section : job.sections) {
        if (section.sheet != design.name)
            continue;
        // A refused Calculate gives the texts as they stood.
        const Outcome outcome = calculate(calculator, *texts(section));
        sheet.text(row, 0, section.label);
        for (std::uint16_t slot = 0; slot < fields; ++slot)
            if (const bool result = design.find(calculator.fields[slot])->result; !outcome.refused() || !result)
                sheet.value(row, slot + 1, outcome.texts[slot], result);
        if (outcome.refused())
            sheet.text(row, fields + 1, outcome.refusal);
        ++row;
    }
    sheet.text(row, 0, kTotal, true);
    for (std::size_t column = 0; column < summary.fields.size(); ++column) {
        if (!summary.adds[column])
            continue; // a level or an average: no sum
        const std::uint16_t at = std::uint16_t(*slotOf(calculator, summary.fields[column]) + 1);
        sheet.sum(row, at, kFirst, row - 1, summary.total[column]);
    }
    sheet.freezeTable(kFirst, 1);
}

void writeCalculations(Sheet &sheet, const Job &job, const std::string &when)
{
    std::uint32_t row = 0;
    for (std::size_t index = 0; index < job.sections.size(); ++index) {
        const Section &section = job.sections[index];
        if (index > 0)
            ++row;
        sheet.text(row++, 0, sectionHeading(index, section), true);
        const CalculatorSheet *calculator = sheetOf(section);
        if (!calculator) {
            sheet.text(row++, 0, "本程序不认识计算表 \"" + section.sheet + "\"");
            continue;
        }
        for (const std::vector<std::string> &cells :
             calculationRows(explain(*calculator, *texts(section), when).sheet)) {
            for (std::uint16_t column = 0; column < cells.size(); ++column)
                sheet.value(row, column, cells[column]);
            ++row;
        }
    }
}

// The workbook's document properties: the job's header.
void setProperties(lxw_workbook *book, const Job &job, std::time_t created)
{
    // An empty field is left out.
    const auto text = [](const std::string &field) {
        return field.empty() ? nullptr : const_cast<char *>(field.c_str());
    };
    lxw_doc_properties properties{};
    properties.title = text(job.header.name);
    properties.author = text(job.header.preparer);
    properties.manager = text(job.header.checker);
    properties.comments = text(job.header.note);
    properties.created = created;
    workbook_set_properties(book, &properties);
}

// Rows a section's calculation sheet takes in 计算书 at the least: its label;
// the sheet's title, time, a blank line, 输入, a blank line and 结果; the
// table's head; a row or the refusal's two lines. A sheet this program does
// not know: its label and one line.
constexpr std::uint32_t kLeastCalculationRows = 10;
constexpr std::uint32_t kUnknownSheetRows = 2;

// The first worksheet that would pass the spreadsheet's rows, counted before
// any work: each calculator sheet's table exactly, 计算书 at the least.
std::optional<std::string> tooLong(const Job &job, const std::vector<const CalculatorSheet *> &used)
{
    for (const CalculatorSheet *calculator : used) {
        const auto count = std::count_if(job.sections.begin(), job.sections.end(), [&](const Section &section) {
            return section.sheet == calculator->window.name;
        });
        if (3 + std::uint64_t(count) > kMaxRows) // two rows of captions and units, 合计
            return std::string(calculator->window.caption);
    }
    std::uint64_t rows = 0;
    for (const Section &section : job.sections)
        rows += (rows == 0 ? 0 : 1) + (sheetOf(section) ? kLeastCalculationRows : kUnknownSheetRows);
    if (rows > kMaxRows)
        return std::string(kCalculationSheet);
    return std::nullopt;
}

// Why the workbook could not be written: the system's reason where the file
// failed (libxlsxwriter says only that it did), else the library's.
std::string reasonOf(lxw_error error, const files::Failure &system)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return "内存不足";
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return system.reason.empty() ? "文件写入失败" : system.reason;
    default:
        return lxw_strerror(error);
    }
}

std::string writeSheets(const Job &job, const std::string &path, const WorkbookTime &time,
                        const std::vector<const CalculatorSheet *> &used)
{
    lxw_workbook *book = workbook_new(path.c_str());
    if (!book)
        return "内存不足";
    setProperties(book, job, time.created);
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);

    std::vector<std::string> names{std::string(kItemsSheet), std::string(kCalculationSheet)};
    std::vector<Sheet> sheets;
    const auto add = [&](const std::string &name) {
        return Sheet(workbook_add_worksheet(book, name.c_str()), bold, name);
    };
    sheets.push_back(add(names[0]));
    writeItems(sheets.back(), job);
    for (const CalculatorSheet *calculator : used) {
        names.push_back(worksheetName(calculator->window.caption, names));
        sheets.push_back(add(names.back()));
        writeSections(sheets.back(), job, *calculator);
    }
    sheets.push_back(add(names[1]));
    writeCalculations(sheets.back(), job, time.when);
    sheets.back().printOnA4();

    lxw_error error = LXW_NO_ERROR;
    for (Sheet &sheet : sheets) {
        sheet.setWidths();
        if (error == LXW_NO_ERROR)
            error = sheet.error();
    }
    errno = 0;
    const lxw_error closed = workbook_close(book);
    const files::Failure system = errno == 0 ? files::Failure{} : files::errnoFailure(errno);
    if (error == LXW_NO_ERROR)
        error = closed;
    return error == LXW_NO_ERROR ? std::string() : reasonOf(error, system);
}

std::string write(const Job &job, const std::string &path, const WorkbookTime &time)
{
    std::vector<const CalculatorSheet *> used;
    for (const CalculatorSheet *calculator : calculatorSheets())
        if (std::any_of(job.sections.begin(), job.sections.end(),
                        [&](const Section &section) { return section.sheet == calculator->window.name; }))
            used.push_back(calculator);
    if (const std::optional<std::string> sheet = tooLong(job, used))
        return tooManyRows(*sheet);
    try {
        return writeSheets(job, path, time, used);
    } catch (const TooManyRows &rows) {
        return tooManyRows(rows.sheet);
    }
}

} // namespace

WorkbookTime workbookTimeNow() { return {std::time(nullptr), localTimeText()}; }

std::string worksheetName(std::string_view caption, const std::vector<std::string> &taken)
{
    std::string base;
    for (const char c : caption)
        base += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '_';
    while (!base.empty() && base.front() == '\'')
        base.erase(0, 1);
    if (base.empty())
        base = "Sheet";
    for (int number = 1;; ++number) {
        const std::string suffix = number == 1 ? "" : " (" + std::to_string(number) + ")";
        std::string name = cut(base, kMaxSheetName - suffix.size());
        while (!name.empty() && name.back() == '\'')
            name.pop_back();
        name += suffix;
        const bool clashes = std::any_of(taken.begin(), taken.end(), [&](const std::string &other) {
            return lowerAscii(other) == lowerAscii(name);
        });
        if (!clashes)
            return name;
    }
}

std::vector<std::vector<std::string>> calculationRows(const CalculationSheet &sheet)
{
    std::vector<std::vector<std::string>> rows;
    const auto lines = [&rows](std::string_view text) {
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            rows.push_back({std::string(text.substr(0, end))});
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        }
    };
    lines(sheet.heading);
    rows.push_back({"序号", "项目", "计算式", "工程量", "单位"});
    for (std::size_t i = 0; i < sheet.rows.size(); ++i) {
        const CalculationRow &row = sheet.rows[i];
        const std::string formula = row.numbers.empty() ? row.captions : row.captions + "\n" + row.numbers;
        rows.push_back({std::to_string(i + 1), row.item, formula, row.quantity, row.unit});
    }
    lines(sheet.closing);
    return rows;
}

std::string writeWorkbook(const Job &job, const std::string &path, const WorkbookTime &time)
{
    std::string reason;
    try {
        reason = replaceThrough(path, [&](const std::string &temporary) { return write(job, temporary, time); });
    } catch (const std::bad_alloc &) {
        reason = "内存不足";
    }
    return reason.empty() ? std::string() : "无法写入文件：" + path + "（" + reason + "）";
}

} // namespace roadworks
