#include "jobs/summary.h"

#include "numeric/readnum.h"
#include "numeric/shownum.h"
#include "sheets/catalog.h"
#include "sheets/field_names.h"
#include "sheets/shown_sum.h"

#include <algorithm>
#include <optional>
#include <span>
#include <unordered_map>

namespace roadworks {
namespace {

constexpr std::string_view kThickness = "厚度";
constexpr std::string_view kColon = "：";

// The section's results, or why it has none.
struct Calculated {
    const CalculatorSheet *sheet = nullptr;
    Outcome outcome;
    std::string reason; // set when it is left out
};

Calculated calculated(const Section &section)
{
    Calculated done;
    done.sheet = sheetOf(section);
    const std::optional<Texts> given = texts(section);
    if (!done.sheet || !given) {
        done.reason = "本程序不认识计算表 \"" + section.sheet + "\"";
        return done;
    }
    done.outcome = calculate(*done.sheet, *given);
    done.reason = done.outcome.refusal;
    return done;
}

bool isResult(const CalculatorSheet &sheet, Slot slot) { return sheet.window.find(sheet.fields[slot])->result; }

// The control at the head of the result's row: the label that names it, or
// its row head.
std::string_view rowHeadOf(const WindowDesign &design, std::string_view field)
{
    for (const Control &control : design.controls)
        if (control.kind == ControlKind::Label && control.names == field)
            return control.name;
    return design.find(field)->rowHead;
}

// The input in the same table row as the result whose column is 厚度, if any.
std::optional<Slot> thicknessOf(const CalculatorSheet &sheet, Slot result)
{
    const WindowDesign &design = sheet.window;
    const std::string_view row = rowHeadOf(design, sheet.fields[result]);
    if (row.empty())
        return std::nullopt;
    for (Slot slot = 0; slot < sheet.fields.size(); ++slot) {
        const Control &box = *design.find(sheet.fields[slot]);
        if (box.result || box.rowHead != row || box.columnHead.empty())
            continue;
        if (spokenCaption(*design.find(box.columnHead)).starts_with(kThickness))
            return slot;
    }
    return std::nullopt;
}

// What a result is called on its window: its caption, without a colon.
std::string captionName(const WindowDesign &design, std::string_view field)
{
    std::string name = fieldCaption(design, field);
    if (name.ends_with(kColon))
        name.erase(name.size() - kColon.size());
    return name;
}

// The item a result adds to: the name its sheet's table gives it, else its caption.
std::string itemName(const WindowDesign &design, std::string_view field)
{
    const std::string_view item = design.find(field)->item;
    return item.empty() ? captionName(design, field) : std::string(item);
}

std::vector<Slot> resultSlots(const CalculatorSheet &sheet);

// A result's head in its sheet's summary: its caption, or, where another
// result of the sheet has the same one, its group and caption, as the
// workbook heads it (dl2's two 细粒式沥青 are 机动车道 and 非机动车道).
std::string headOf(const CalculatorSheet &sheet, Slot result)
{
    const std::string caption = captionName(sheet.window, sheet.fields[result]);
    for (const Slot other : resultSlots(sheet))
        if (other != result && captionName(sheet.window, sheet.fields[other]) == caption)
            return fieldName(sheet.window, sheet.fields[result]);
    return caption;
}

std::vector<Slot> resultSlots(const CalculatorSheet &sheet)
{
    std::vector<Slot> results;
    for (Slot slot = 0; slot < sheet.fields.size(); ++slot)
        if (isResult(sheet, slot))
            results.push_back(slot);
    return results;
}

// One sheet's summary as the sections come.
class SheetTable
{
public:
    explicit SheetTable(const CalculatorSheet &sheet) : m_results(resultSlots(sheet)), m_sums(m_results.size())
    {
        for (const Slot slot : m_results) {
            m_summary.fields.emplace_back(sheet.fields[slot]);
            m_summary.captions.push_back(headOf(sheet, slot));
            m_summary.units.push_back(quantityUnit(sheet.window, sheet.fields[slot]));
            m_summary.adds.push_back(addsUp(*sheet.window.find(sheet.fields[slot])));
        }
    }

    // A section of this sheet; its results are taken.
    void add(std::size_t index, const Section &section, Calculated &&done)
    {
        if (!done.reason.empty()) {
            m_summary.leftOut.push_back({index, section.label, done.reason});
            return;
        }
        SheetSummary::Row row{index, section.label, {}};
        row.results.reserve(m_results.size());
        for (std::size_t column = 0; column < m_results.size(); ++column) {
            std::string &shown = done.outcome.texts[m_results[column]];
            if (m_summary.adds[column])
                m_sums[column].add(shown);
            row.results.push_back(std::move(shown));
        }
        m_summary.rows.push_back(std::move(row));
    }

    SheetSummary finish()
    {
        for (std::size_t column = 0; column < m_sums.size(); ++column)
            m_summary.total.push_back(m_summary.adds[column] ? m_sums[column].shown() : std::string());
        return std::move(m_summary);
    }

private:
    std::vector<Slot> m_results;
    std::vector<ShownSum> m_sums;
    SheetSummary m_summary;
};

// A result as the items see it: which item it adds to, apart from its layer's
// thickness, worked out once for the whole job.
struct ItemColumn {
    Slot slot;
    std::string name;
    std::string unit;
    std::optional<Slot> thickness;                            // the input that says its layer's thickness
    std::string key;                                          // its item's key, the thickness not yet in it
    std::optional<std::size_t> item;                          // without a thickness: its item, once it has one
    std::unordered_map<std::string, std::size_t> byThickness; // with one: its items by the thickness as typed
};

std::vector<ItemColumn> itemColumns(const CalculatorSheet &sheet)
{
    std::vector<ItemColumn> columns;
    for (const Slot slot : resultSlots(sheet)) {
        if (!addsUp(*sheet.window.find(sheet.fields[slot])))
            continue;
        ItemColumn column{.slot = slot,
                          .name = itemName(sheet.window, sheet.fields[slot]),
                          .unit = quantityUnit(sheet.window, sheet.fields[slot]),
                          .thickness = thicknessOf(sheet, slot)};
        column.key = column.name + '\0' + column.unit + '\0';
        columns.push_back(std::move(column));
    }
    return columns;
}

// The items of the whole job as the sections come.
class ItemTable
{
public:
    // Any section of the job, in the job's order.
    void add(std::size_t index, const Section &section, const Calculated &done)
    {
        if (!done.reason.empty()) {
            m_summary.leftOut.push_back({index, section.label, done.reason});
            return;
        }
        const Texts &shown = done.outcome.texts;
        for (ItemColumn &column : columnsOf(*done.sheet)) {
            const std::size_t at = itemOf(column, shown);
            m_sums[at].add(shown[column.slot]);
            if (m_lastSection[at] != index + 1) {
                m_lastSection[at] = index + 1;
                ++m_summary.items[at].sections;
            }
        }
    }

    ItemSummary finish()
    {
        for (std::size_t i = 0; i < m_summary.items.size(); ++i)
            m_summary.items[i].quantity = m_sums[i].shown();
        return std::move(m_summary);
    }

private:
    std::vector<ItemColumn> &columnsOf(const CalculatorSheet &sheet)
    {
        auto known = std::find_if(m_columns.begin(), m_columns.end(),
                                  [&sheet](const auto &entry) { return entry.first == &sheet; });
        if (known == m_columns.end())
            known = m_columns.insert(m_columns.end(), {&sheet, itemColumns(sheet)});
        return known->second;
    }

    // The place of the column's item in this section, the item added when it
    // first appears.
    std::size_t itemOf(ItemColumn &column, const Texts &shown)
    {
        if (!column.thickness) {
            if (!column.item)
                column.item = place(column.key, {.name = column.name, .unit = column.unit});
            return *column.item;
        }
        const std::string &thickness = shown[*column.thickness];
        if (const auto seen = column.byThickness.find(thickness); seen != column.byThickness.end())
            return seen->second;
        // Thicknesses are compared as numbers: 0.035 and 0.0350 are one layer.
        const std::size_t at = place(column.key + "t" + shownum(readnum(thickness)),
                                     {.name = column.name, .thickness = thickness, .unit = column.unit});
        column.byThickness.emplace(thickness, at);
        return at;
    }

    std::size_t place(std::string key, Item item)
    {
        const auto [at, added] = m_indexOf.emplace(std::move(key), m_summary.items.size());
        if (added) {
            m_summary.items.push_back(std::move(item));
            m_sums.emplace_back();
            m_lastSection.push_back(0);
        }
        return at->second;
    }

    ItemSummary m_summary;
    std::vector<std::pair<const CalculatorSheet *, std::vector<ItemColumn>>> m_columns;
    std::unordered_map<std::string, std::size_t> m_indexOf; // the item's key -> its place
    std::vector<ShownSum> m_sums;
    std::vector<std::size_t> m_lastSection; // per item: the last section counted, plus 1
};

} // namespace

SheetSummary sheetSummary(const Job &job, const CalculatorSheet &sheet)
{
    SheetTable table(sheet);
    for (std::size_t index = 0; index < job.sections.size(); ++index)
        if (job.sections[index].sheet == sheet.window.name)
            table.add(index, job.sections[index], calculated(job.sections[index]));
    return table.finish();
}

ItemSummary itemSummary(const Job &job)
{
    ItemTable table;
    for (std::size_t index = 0; index < job.sections.size(); ++index)
        table.add(index, job.sections[index], calculated(job.sections[index]));
    return table.finish();
}

JobSummary summarize(const Job &job)
{
    const std::span<const CalculatorSheet *const> sheets = calculatorSheets();
    std::vector<SheetTable> tables;
    for (const CalculatorSheet *sheet : sheets)
        tables.emplace_back(*sheet);
    ItemTable items;
    for (std::size_t index = 0; index < job.sections.size(); ++index) {
        const Section &section = job.sections[index];
        Calculated done = calculated(section);
        items.add(index, section, done);
        if (done.sheet)
            tables[std::size_t(std::find(sheets.begin(), sheets.end(), done.sheet) - sheets.begin())].add(
                index, section, std::move(done));
    }
    JobSummary summary;
    for (SheetTable &table : tables)
        summary.sheets.push_back(table.finish());
    summary.items = items.finish();
    return summary;
}

} // namespace roadworks
