#include "sheets/steps.h"

#include "numeric/readnum.h"
#include "numeric/roundwhole.h"
#include "numeric/shownum.h"
#include "sheets/field_names.h"
#include "sheets/sheet_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace roadworks {
namespace {

// A number as an operand of a formula: a negative one in parentheses.
std::string operandText(std::string text) { return !text.empty() && text.front() == '-' ? "(" + text + ")" : text; }

// What a field's display does to the value, in the words of the
// calculation sheet.
constexpr std::string_view kShownumRounding = "保留十五位有效数字";
constexpr std::string_view kEvenHalf = "四舍六入五成双";

std::string_view patternRounding(Pattern pattern)
{
    return pattern == Pattern::TwoToThreeDecimals ? "保留三位小数" : "保留四位小数";
}

// How a field's display rounds: to so many decimals, or to fifteen
// significant digits.
constexpr int kSignificant = -1;

int placesOf(std::string_view rounding)
{
    return rounding == kShownumRounding                               ? kSignificant
           : rounding == patternRounding(Pattern::TwoToThreeDecimals) ? 3
                                                                      : 4;
}

// Whether the decimal, rounded half away from zero as a checker rounds it by
// hand, gives the number shown.
bool roundsToShown(std::string_view decimal, int places, const std::string &shown)
{
    DecimalRead read = readDecimal(decimal);
    std::string &digits = read.digits;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return readnum(shown) == 0;
    const long keep = places == kSignificant ? long(first) + 15 : long(digits.size()) + read.exponent + places;
    if (keep < long(digits.size())) {
        const bool up = keep >= 0 && digits[std::size_t(keep)] >= '5';
        read.exponent += long(digits.size()) - std::max(keep, 0L);
        digits.resize(std::size_t(std::max(keep, 0L)));
        if (up) {
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9')
                digits[--i] = '0';
            if (i == 0)
                digits.insert(0, 1, '1');
            else
                ++digits[i - 1];
        }
    }
    const std::string rounded =
        (read.negative ? "-" : "") + (digits.empty() ? std::string("0") : digits) + "e" + std::to_string(read.exponent);
    return readnum(rounded) == readnum(shown);
}

// The value as the calculation sheet writes it before its rounding: the
// shortest text that gives it back, or, where a checker rounding that text by
// hand would not get what the field shows (a tie on paper that the double,
// just below or above it, resolves), its seventeen significant digits, which
// show which way it lies: "4.2951499999999996 ≈ 4.2951", not
// "4.29515 ≈ 4.2951". Numbers written with an exponent keep the shortest.
std::string valueBeforeRounding(double value, const std::string &shown, std::string_view rounding)
{
    const std::string exact = shownumExact(value);
    const int places = placesOf(rounding);
    if (exact.find('E') != std::string::npos || roundsToShown(exact, places, shown))
        return exact;
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17).ptr;
    const std::string longer(buffer, end);
    return longer.find('e') == std::string::npos && roundsToShown(longer, places, shown) ? longer : exact;
}

// The formula in numbers and, where the field cannot show the value as it
// is, the value and what the field shows of it: "… = 4.29557 ≈ 4.2956（保留四位小数）".
std::string roundingSaid(const std::string &numbers, double value, const std::string &shown, std::string_view rounding)
{
    if (readnum(shown) == value)
        return numbers;
    const std::string exact = valueBeforeRounding(value, shown, rounding);
    std::string said = numbers == exact ? numbers : numbers + " = " + exact;
    return said.append(" ≈ ").append(sheetNumber(shown)).append("（").append(rounding).append("）");
}

} // namespace

Term Steps::read(Slot field) const
{
    const std::string &current = m_texts[field];
    const auto [value, entire] = readnumFully(current);
    m_read.all.set(field);
    m_read.inPart[field] = !entire;
    m_read.value[field] = value;
    if (!m_record)
        return value;
    ++m_record->numbersRead;
    // A result read back is the text it was written as; an input, the number used.
    const std::string_view name = m_names[field];
    const bool readBack = m_record->wrote(field);
    m_record->noteInput(field, name, current, value);
    return Term::named(value, quantityName(m_record->design, name),
                       operandText(readBack ? sheetNumber(current) : shownumExact(value)), m_record->formulas);
}

void Steps::note(Slot field, Term value, std::string_view rounding) const
{
    const WindowDesign &design = m_record->design;
    const std::string_view name = m_names[field];
    const std::string &shown = m_texts[field];
    ++m_record->numbersWritten;
    m_record->rows.push_back({quantityName(design, name), value.captions(),
                              roundingSaid(value.numbers(), value.value(), shown, rounding), sheetQuantity(shown),
                              quantityUnit(design, name), std::string(name)});
    m_record->noteWrite(field);
}

void Steps::write(Slot field, Term value)
{
    if (!std::isfinite(value.value()))
        throw Refusal{std::string(kBeyondDoubleRange)};
    m_texts[field] = shownum(value.value());
    m_written.set(field);
    if (m_record)
        note(field, value, kShownumRounding);
}

void Steps::writePattern(Slot field, Term value, Pattern pattern)
{
    if (!std::isfinite(value.value()))
        throw Refusal{std::string(kBeyondDoubleRange)};
    m_texts[field] = showpattern(value.value(), pattern);
    m_written.set(field);
    if (m_record)
        note(field, value, patternRounding(pattern));
}

void Steps::copy(Slot from, Slot to)
{
    // A copied input counts as read, as the number its text reads as; a
    // result copied on is read back and needs no reading.
    m_read.all.set(from);
    if (!m_written.test(from)) {
        const NumberRead reading = readnumFully(m_texts[from]);
        m_read.inPart[from] = !reading.entire;
        m_read.value[from] = reading.value;
    }
    if (m_record) {
        const WindowDesign &design = m_record->design;
        const std::string &source = m_texts[from];
        m_record->noteInput(from, m_names[from], source, m_read.value[from]);
        m_record->rows.push_back({quantityName(design, m_names[to]), "同 " + quantityName(design, m_names[from]),
                                  std::string(), sheetQuantity(source),
                                  holdsNumber(source) ? quantityUnit(design, m_names[to]) : std::string(),
                                  std::string(m_names[to])});
        m_record->noteWrite(to);
    }
    m_texts[to] = m_texts[from];
    m_written.set(to);
}

Term Steps::whole(Term value) const { return rounded(value, {}); }

Term Steps::whole(Term value, Slot shownIn) const { return rounded(value, m_names[shownIn]); }

Term Steps::rounded(Term value, std::string_view shownIn) const
{
    const auto rounded = roundwhole(value.value());
    if (!rounded)
        throw Refusal{std::string(kBeyondDoubleRange)};
    if (!m_record)
        return *rounded;
    if (!value.isName() && shownIn.empty())
        return Term::call(*rounded, "取整", value);
    // The whole number of a field, or of a formula a field shows, gets a name
    // of its own and a row that says how it was rounded:
    // "取整(1036.5) = 1036（四舍六入五成双）".
    const WindowDesign &design = m_record->design;
    const double before = value.value();
    const std::string shown = shownumExact(*rounded);
    std::string name;
    std::string numbers;
    std::string unit;
    if (value.isName()) {
        const std::string captions = value.captions();
        name = captions + "取整";
        // The unit of the field the name stands for.
        for (const std::string_view box : m_names)
            if (quantityName(design, box) == captions)
                unit = quantityUnit(design, box);
        numbers = "取整(" + shownumExact(before) + ")";
    } else {
        name = quantityName(design, shownIn) + "取整";
        unit = quantityUnit(design, shownIn);
        numbers = "取整(" + value.numbers() + ")";
        if (before != *rounded)
            numbers += " = 取整(" + shownumExact(before) + ")";
    }
    numbers += " = " + shown;
    if (before != *rounded)
        numbers.append("（").append(kEvenHalf).append("）");
    m_record->rows.push_back({name, "取整(" + value.captions() + ")", numbers, shown, unit, std::string()});
    return Term::named(*rounded, name, operandText(shown), m_record->formulas);
}

bool Steps::negative(Slot field) const
{
    const bool below = readnum(m_texts[field]) < 0.0;
    if (!m_record)
        return below;
    ++m_record->numbersRead;
    m_record->checked.push_back(quantityName(m_record->design, m_names[field]));
    return below;
}

} // namespace roadworks
