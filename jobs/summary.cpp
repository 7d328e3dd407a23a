#include "jobs/summary.h"

#include "numeric/readnum.h"
#include "numeric/shownum.h"
#include "sheets/field_names.h"
#include "sheets/shown_sum.h"

#include <map>
#include <optional>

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

// What a result is called in a summary: its caption, without a colon.
std::string itemName(const WindowDesign &design, std::string_view field)
{
    std::string name = fieldCaption(design, field);
    if (name.ends_with(kColon))
        name.erase(name.size() - kColon.size());
    return name;
}

std::vector<Slot> resultSlots(const CalculatorSheet &sheet)
{
    std::vector<Slot> results;
    for (Slot slot = 0; slot < sheet.fields.size(); ++slot)
        if (isResult(sheet, slot))
            results.push_back(slot);
    return results;
}

} // namespace

SheetSummary sheetSummary(const Job &job, const CalculatorSheet &sheet)
{
    SheetSummary summary;
    const std::vector<Slot> results = resultSlots(sheet);
    for (const Slot slot : results) {
        summary.fields.emplace_back(sheet.fields[slot]);
        summary.captions.push_back(itemName(sheet.window, sheet.fields[slot]));
    }
    std::vector<ShownSum> sums(results.size());
    for (std::size_t index = 0; index < job.sections.size(); ++index) {
        const Section &section = job.sections[index];
        if (section.sheet != sheet.window.name)
            continue;
        const Calculated done = calculated(section);
        if (!done.reason.empty()) {
            summary.leftOut.push_back({index, section.label, done.reason});
            continue;
        }
        SheetSummary::Row row{index, section.label, {}};
        for (std::size_t column = 0; column < results.size(); ++column) {
            const std::string &shown = done.outcome.texts[results[column]];
            row.results.push_back(shown);
            sums[column].add(shown);
        }
        summary.rows.push_back(std::move(row));
    }
    for (const ShownSum &sum : sums)
        summary.total.push_back(sum.shown());
    return summary;
}

ItemSummary itemSummary(const Job &job)
{
    ItemSummary summary;
    std::map<std::string, std::size_t> indexOf; // the item's key -> its place
    std::vector<ShownSum> sums;
    std::vector<std::size_t> lastSection; // per item: the last section counted, plus 1
    for (std::size_t index = 0; index < job.sections.size(); ++index) {
        const Section &section = job.sections[index];
        const Calculated done = calculated(section);
        if (!done.reason.empty()) {
            summary.leftOut.push_back({index, section.label, done.reason});
            continue;
        }
        const CalculatorSheet &sheet = *done.sheet;
        const Texts &shown = done.outcome.texts;
        for (const Slot slot : resultSlots(sheet)) {
            Item item{.name = itemName(sheet.window, sheet.fields[slot]),
                      .unit = quantityUnit(sheet.window, sheet.fields[slot])};
            // Thicknesses are compared as numbers: 0.035 and 0.0350 are one layer.
            std::string key = item.name + '\0' + item.unit + '\0';
            if (const std::optional<Slot> thickness = thicknessOf(sheet, slot)) {
                item.thickness = shown[*thickness];
                key += "t" + shownum(readnum(item.thickness));
            }
            auto [at, added] = indexOf.emplace(key, summary.items.size());
            if (added) {
                summary.items.push_back(item);
                sums.emplace_back();
                lastSection.push_back(0);
            }
            sums[at->second].add(shown[slot]);
            if (lastSection[at->second] != index + 1) {
                lastSection[at->second] = index + 1;
                ++summary.items[at->second].sections;
            }
        }
    }
    for (std::size_t i = 0; i < summary.items.size(); ++i)
        summary.items[i].quantity = sums[i].shown();
    return summary;
}

} // namespace roadworks
