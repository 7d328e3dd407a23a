#include "sheets/calculation_table.h"

#include "sheets/text_width.h"

#include <algorithm>
#include <array>

namespace roadworks {
namespace {

constexpr std::string_view kOperators[] = {" + ", " − ", " × ", " ÷ ", " = ", " ≈ "};
constexpr std::size_t kGap = 2;          // blanks between columns
constexpr std::size_t kContinuation = 2; // a wrapped formula line's indent
constexpr std::size_t kNarrowestFormula = 24;

// The length of the operator the formula has at `at`, or 0. Its second
// byte tells most operators apart before the whole is compared.
std::size_t operatorAt(std::string_view formula, std::size_t at)
{
    for (const std::string_view op : kOperators)
        if (formula.size() - at >= op.size() && formula[at + 1] == op[1] && formula.substr(at, op.size()) == op)
            return op.size();
    return 0;
}

// Calls `take` with each piece of the formula, as formulaPieces cuts it.
template <typename Take>
void forEachPiece(std::string_view formula, Take take)
{
    std::size_t start = 0;
    // Every operator starts with a blank: the rest of the text is passed over
    // a blank at a time.
    for (std::size_t at = formula.find(' '); at < formula.size(); at = formula.find(' ', at + 1)) {
        if (const std::size_t length = operatorAt(formula, at); length != 0) {
            take(formula.substr(start, at + length - start));
            start = at + length;
            at = start - 1;
        }
    }
    if (start < formula.size())
        take(formula.substr(start));
}

// A line of a wrapped formula: blanks, then a part of the formula.
struct Line {
    std::size_t indent = 0;
    std::string_view text;

    std::size_t width() const { return indent + displayWidth(text); }
};

// The lines of a formula at most `width` columns wide, after the first each
// indented; a piece wider than that stands on a line of its own. A line that
// breaks ends without its blanks. `fits` is the narrowest width that breaks
// the formula into the same lines.
struct Wrapped {
    std::vector<Line> lines;
    std::size_t fits = 0;
};

Wrapped wrapped(std::string_view formula, std::size_t width)
{
    Wrapped wrap;
    if (formula.empty())
        return wrap;
    std::size_t start = 0; // where the line's part of the formula starts
    std::size_t indent = 0;
    std::size_t used = 0;
    bool first = true;
    forEachPiece(formula, [&](std::string_view piece) {
        const std::size_t size = displayWidth(piece);
        // The blank after an operator may stand beyond the width.
        const std::size_t needs = indent + used + size - (piece.back() == ' ' ? 1 : 0);
        if (!first && needs > width) {
            const std::size_t at = static_cast<std::size_t>(piece.data() - formula.data());
            std::string_view text = formula.substr(start, at - start);
            while (!text.empty() && text.back() == ' ')
                text.remove_suffix(1);
            wrap.lines.push_back({text.empty() ? 0 : indent, text});
            start = at;
            indent = kContinuation;
            used = 0;
        } else if (!first) {
            wrap.fits = std::max(wrap.fits, needs);
        }
        first = false;
        used += size;
    });
    wrap.lines.push_back({indent, formula.substr(start)});
    return wrap;
}

// The text and the blanks that fill its column, `shown` being its display width.
void padTo(std::string &line, std::string_view text, std::size_t shown, std::size_t width)
{
    line += text;
    line.append(width - std::min(width, shown) + kGap, ' ');
}

void padTo(std::string &line, std::string_view text, std::size_t width)
{
    padTo(line, text, displayWidth(text), width);
}

} // namespace

std::vector<std::string> formulaPieces(std::string_view formula)
{
    std::vector<std::string> pieces;
    forEachPiece(formula, [&](std::string_view piece) { pieces.emplace_back(piece); });
    return pieces;
}

std::string tableText(const std::vector<CalculationRow> &rows, std::size_t columns)
{
    std::array<std::size_t, 5> widths{};
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = displayWidth(kTableHeads[i]);
    widths[0] = std::max(widths[0], std::to_string(rows.size()).size());
    std::vector<std::size_t> itemWidths;
    std::vector<std::size_t> quantityWidths;
    itemWidths.reserve(rows.size());
    quantityWidths.reserve(rows.size());
    for (const CalculationRow &row : rows) {
        itemWidths.push_back(displayWidth(row.item));
        quantityWidths.push_back(displayWidth(row.quantity));
        widths[1] = std::max(widths[1], itemWidths.back());
        widths[3] = std::max(widths[3], quantityWidths.back());
        widths[4] = std::max(widths[4], displayWidth(row.unit));
    }
    const std::size_t others = widths[0] + widths[1] + widths[3] + widths[4] + 4 * kGap;
    widths[2] = std::max(kNarrowestFormula, columns > others ? columns - others : 0);
    // No wider than the widest formula needs. Wrapped again only where the
    // narrower column breaks a formula otherwise.
    std::vector<std::array<Wrapped, 2>> formulas;
    formulas.reserve(rows.size());
    std::size_t widest = displayWidth(kTableHeads[2]);
    for (const CalculationRow &row : rows) {
        formulas.push_back({wrapped(row.captions, widths[2]), wrapped(row.numbers, widths[2])});
        for (const Wrapped &formula : formulas.back())
            for (const Line &line : formula.lines)
                widest = std::max(widest, line.width());
    }
    widths[2] = std::min(widths[2], widest);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const CalculationRow &row = rows[index];
        for (const auto &[wrap, formula] :
             {std::pair{&formulas[index][0], &row.captions}, std::pair{&formulas[index][1], &row.numbers}})
            if (widths[2] < wrap->fits)
                *wrap = wrapped(*formula, widths[2]);
    }

    std::string text;
    // Each line ends without the blanks its last column was padded with.
    const auto endLine = [&text] {
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        text += '\n';
    };
    for (std::size_t i = 0; i < widths.size(); ++i)
        padTo(text, kTableHeads[i], widths[i]);
    endLine();
    std::size_t total = 0;
    for (const std::size_t width : widths)
        total += width;
    text.append(total + 4 * kGap, '-');
    text += '\n';

    const std::size_t formulaColumn = widths[0] + widths[1] + 2 * kGap;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const CalculationRow &row = rows[index];
        const std::vector<Line> &captions = formulas[index][0].lines;
        const std::vector<Line> &numbers = formulas[index][1].lines;
        const std::size_t lines = captions.size() + numbers.size();
        const auto line = [&](std::size_t i) -> const Line & {
            return i < captions.size() ? captions[i] : numbers[i - captions.size()];
        };
        padTo(text, std::to_string(index + 1), widths[0]);
        padTo(text, row.item, itemWidths[index], widths[1]);
        // A formula's first line has no indent.
        padTo(text, lines == 0 ? std::string_view() : line(0).text, widths[2]);
        padTo(text, row.quantity, quantityWidths[index], widths[3]);
        text += row.unit;
        endLine();
        for (std::size_t i = 1; i < lines; ++i) {
            text.append(formulaColumn + line(i).indent, ' ');
            text += line(i).text;
            endLine();
        }
    }
    return text;
}

std::string columnsText(const std::vector<std::string> &heads, const std::vector<std::vector<std::string>> &rows)
{
    std::vector<std::size_t> widths(heads.size());
    for (std::size_t i = 0; i < heads.size(); ++i)
        widths[i] = displayWidth(heads[i]);
    for (const std::vector<std::string> &row : rows) {
        if (widths.size() < row.size())
            widths.resize(row.size(), 0);
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], displayWidth(row[i]));
    }
    const auto line = [&widths](const std::vector<std::string> &cells) {
        std::string out;
        for (std::size_t i = 0; i < cells.size(); ++i)
            padTo(out, cells[i], widths[i]);
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        return out + "\n";
    };
    std::size_t total = widths.empty() ? 0 : (widths.size() - 1) * kGap;
    for (const std::size_t width : widths)
        total += width;
    std::string text = line(heads) + std::string(total, '-') + "\n";
    for (const std::vector<std::string> &row : rows)
        text += line(row);
    return text;
}

} // namespace roadworks
