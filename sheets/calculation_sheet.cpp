/*
 * Runs a calculator sheet and writes up the run as text: the inputs first, then the result rows,
 * then a closing remark. explain hands calculate an empty Record, and the rest is laid out from
 * what that call left in the Record and the Outcome. The heading, rows and closing are kept as
 * separate parts, and CalculationSheet::text joins them once all are filled. The time is passed in
 * as text; localTimeText gives the current one.
 */
#include "sheets/calculation_sheet.h"

#include "numeric/negative_warning.h"
#include "numeric/readnum.h"
#include "numeric/shownum.h"
#include "sheets/calculation_table.h"
#include "sheets/field_names.h"
#include "sheets/input_notes.h"
#include "sheets/sheet_number.h"

#include <algorithm>
#include <ctime>

namespace roadworks {
namespace {

// "车道面积：500m（按 500 计算）", and its line feed, appended to `text`.
void appendInputLine(std::string &text, const WindowDesign &design, const RecordedInput &input, const InputNote *note)
{
    const bool number = holdsNumber(input.text);
    std::string noted = note ? "（" + note->words() + "）" : std::string();
    // A number beyond what a double holds, or with more digits than it
    // keeps, is used as the nearest double.
    if (!note && number) {
        // An input whose text already equals what sheetNumber returns gets no remark.
        if (const std::string used = sheetNumber(input.text); used != input.text)
            noted = "（按 " + used + " 计算）";
    }
    // A text that is not a number has no unit: the number used is in the note.
    static const std::string kNoUnit;
    const std::string &unit = number ? unitAfter(design, input.field) : kNoUnit;
    text.append(quantityName(design, input.field))
        .append("：")
        .append(writtenText(input.text, unit, noted))
        .append("\n");
}

std::string joined(const std::vector<std::string_view> &items, std::string_view separator)
{
    std::string all;
    for (const std::string_view item : items)
        all.append(all.empty() ? "" : separator).append(item);
    return all;
}

// Every result that reads below zero, in the order the steps wrote them, and
// which of them the negative-result warning tests.
void appendNegatives(const CalculatorSheet &sheet, const Record &record, const Outcome &outcome, std::string &text)
{
    std::vector<std::string_view> negatives;
    std::vector<std::string_view> checked;
    for (const Slot field : record.written) {
        const std::string_view name = quantityName(sheet.window, sheet.fields[field]);
        // The sign is judged on the result's text, not on an unrounded value, and fields that
        // share a quantity name are listed once.
        if (readnum(outcome.texts[field]) >= 0.0 ||
            std::find(negatives.begin(), negatives.end(), name) != negatives.end())
            continue;
        negatives.push_back(name);
        if (std::find(record.checked.begin(), record.checked.end(), name) != record.checked.end())
            checked.push_back(name);
    }
    // Either this line or the one for the unwarned case writes the blank line, so exactly one
    // precedes the negatives.
    if (outcome.warn)
        text.append("\n").append(kNegativeResultWarning).append("\n");
    if (negatives.empty())
        return;
    if (!outcome.warn)
        text.append("\n");
    text.append("负数结果：").append(joined(negatives, "、")).append("\n");
    // Three cases: the sheet tests nothing, it tests quantities but none of them is negative, or
    // some tested ones are.
    if (record.checked.empty())
        text.append("本表不检查负数结果，没有负数提示。\n");
    else if (checked.empty())
        text.append("负数提示只检查").append(joined(record.checked, "、")).append("，都不是负数，没有提示。\n");
    else
        text.append("其中负数提示检查的：").append(joined(checked, "、")).append("\n");
}

// Appends the last two decimal digits of n, zero-padded: 7 gives "07", 123 gives "23".
void twoDigits(std::string &out, int n)
{
    out += static_cast<char>('0' + n / 10 % 10);
    out += static_cast<char>('0' + n % 10);
}

} // namespace

std::string CalculationSheet::text() const
{
    std::string text = rows.empty() ? std::string() : tableText(rows);
    // Room for all three parts is reserved first, so the insert and append need no further
    // allocation.
    text.reserve(heading.size() + text.size() + closing.size());
    return text.insert(0, heading).append(closing);
}

Explained explain(const CalculatorSheet &sheet, const Texts &given, std::string_view when)
{
    Explained explained;
    Record record(sheet.window);
    explained.outcome = calculate(sheet, given, &record);
    const Outcome &outcome = explained.outcome;
    const std::vector<InputNote> notes = InputNotes::forSheet(sheet).of(given, outcome.read);

    std::string &text = explained.sheet.heading;
    text.append(sheet.window.caption).append(" 计算书\n");
    text.append("计算时间：").append(when).append("\n\n输入\n");
    // The inputs in Tab order, each with its note.
    std::vector<const RecordedInput *> inputs(sheet.fields.size());
    // Both lists are indexed by slot, which turns the recorded order into field order. They point
    // into record.inputs and notes, so neither may change before the loop below ends.
    std::vector<const InputNote *> noted(sheet.fields.size());
    for (const RecordedInput &input : record.inputs)
        inputs[input.slot] = &input;
    // The first note for a slot wins; later ones are dropped.
    for (const InputNote &note : notes)
        noted[note.slot] = noted[note.slot] ? noted[note.slot] : &note;
    for (Slot slot = 0; slot < sheet.fields.size(); ++slot)
        if (inputs[slot])
            appendInputLine(text, sheet.window, *inputs[slot], noted[slot]);
    text.append("\n结果\n");
    if (outcome.refused()) {
        explained.sheet.closing.append(outcome.refusal).append("\n没有写入任何结果。\n");
    } else {
        // Moving the rows out is fine here because appendNegatives reads only the record's written
        // and checked lists.
        explained.sheet.rows = std::move(record.rows);
        appendNegatives(sheet, record, outcome, explained.sheet.closing);
    }
    explained.text = explained.sheet.text();
    return explained;
}

std::string localTimeText()
{
    const std::time_t now = std::time(nullptr);
    const std::tm *local = std::localtime(&now);
    std::string text;
    if (!local)
        return text;
    // tm_year counts from 1900 and tm_mon from 0: 125 becomes 2025, written as "20" and "25".
    const int year = local->tm_year + 1900;
    twoDigits(text, year / 100);
    twoDigits(text, year % 100);
    for (const auto &[separator, value] :
         {std::pair{'-', local->tm_mon + 1}, std::pair{'-', local->tm_mday}, std::pair{' ', local->tm_hour},
          std::pair{':', local->tm_min}, std::pair{':', local->tm_sec}}) {
        text += separator;
        twoDigits(text, value);
    }
    return text;
}

} // namespace roadworks
