#include "sheets/calculation_sheet.h"

#include "numeric/negative_warning.h"
#include "numeric/readnum.h"
#include "numeric/shownum.h"
#include "sheets/field_names.h"

#include <algorithm>
#include <ctime>

namespace roadworks {
namespace {

// "车道面积：500m（按 500 计算）"
std::string inputLine(const WindowDesign &design, const RecordedInput &input)
{
    std::string text = input.text;
    if (!readsEntirely(text))
        text += "（按 " + shownum(input.value) + " 计算）";
    return quantityName(design, input.field) + "：" + writtenText(text, unitAfter(design, input.field));
}

std::string joined(const std::vector<std::string> &items, std::string_view separator)
{
    std::string all;
    for (const std::string &item : items)
        all += (all.empty() ? "" : std::string(separator)) + item;
    return all;
}

void twoDigits(std::string &out, int n)
{
    out += static_cast<char>('0' + n / 10 % 10);
    out += static_cast<char>('0' + n % 10);
}

} // namespace

Explained explain(const CalculatorSheet &sheet, const Texts &given, std::string_view when)
{
    Explained explained;
    Record record(sheet.window);
    explained.outcome = calculate(sheet, given, &record);
    const Outcome &outcome = explained.outcome;

    std::string &text = explained.text;
    text.append(sheet.window.caption).append(" 计算书\n");
    text.append("计算时间：").append(when).append("\n\n输入\n");
    for (std::string_view box : sheet.fields) {
        const auto same = [&](const RecordedInput &input) { return input.field == box; };
        const auto input = std::find_if(record.inputs.begin(), record.inputs.end(), same);
        if (input != record.inputs.end())
            text.append(inputLine(sheet.window, *input)).append("\n");
    }
    text.append("\n结果\n");
    if (outcome.refused()) {
        text.append(outcome.refusal).append("\n没有写入任何结果。\n");
        return explained;
    }
    for (const std::string &line : record.lines)
        text.append(line).append("\n");
    if (outcome.warn) {
        text.append("\n").append(kNegativeResultWarning).append("\n");
        text.append("负数结果：").append(joined(record.negatives, "、")).append("\n");
    }
    return explained;
}

std::string localTimeText()
{
    const std::time_t now = std::time(nullptr);
    const std::tm *local = std::localtime(&now);
    std::string text;
    if (!local)
        return text;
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
