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

// Calls `take` with each piece of the formula, as formulaPieces cuts it.
template <typename Take>
void forEachPiece(std::string_view formula, Take take)
{
    std::size_t start = 0;
    // Every operator starts with a blank: the rest of the text is passed over
    // a blank at a time.
    for (std::size_t at = formula.find(' '); at < formula.size(); at = formula.find(' ', at + 1)) {
        for (const std::string_view op : kOperators) {
            if (formula.substr(at).starts_with(op)) {
                take(formula.substr(start, at + op.size() - start));
                start = at + op.size();
                at = start - 1;
                break;
            }
        }
    }
    if (start < formula.size())
        take(formula.substr(start));
}

// The lines of a formula at most `width` columns wide, after the first each
// indented; a piece wider than that stands on a line of its own. `fits` is
// the narrowest width that breaks the formula into the same lines.
struct Wrapped {
    std::vector<std::string> lines;
    std::size_t fits = 0;
};

Wrapped wrapped(std::string_view formula, std::size_t width)
{
    Wrapped wrap;
    std::vector<std::string> &lines = wrap.lines;
    if (formula.empty())
        return wrap;
    std::string line;
    std::size_t used = 0;
    forEachPiece(formula, [&](std::string_view piece) {
        const std::size_t indent = lines.empty() ? 0 : kContinuation;
        const std::size_t size = displayWidth(piece);
        // The blank after an operator may stand beyond the width.
        const std::size_t needs = indent + used + size - (piece.back() == ' ' ? 1 : 0);
        if (!line.empty() && needs > width) {
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            lines.push_back(std::move(line));
            line.assign(kContinuation, ' ');
            used = 0;
        } else if (!line.empty()) {
            wrap.fits = std::max(wrap.fits, needs);
        }
        line += piece;
        used += size;
    });
    lines.push_back(line);
    return wrap;
}

void padTo(std::string &line, std::string_view text, std::size_t width)
{
    line += text;
    line.append(width - std::min(width, displayWidth(text)) + kGap, ' ');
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
    for (const CalculationRow &row : rows) {
        widths[1] = std::max(widths[1], displayWidth(row.item));
        widths[3] = std::max(widths[3], displayWidth(row.quantity));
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
            for (const std::string &line : formula.lines)
                widest = std::max(widest, displayWidth(line));
    }
    widths[2] = std::min(widths[2], widest);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const CalculationRow &row = rows[index];
        for (const auto &[wrap, formula] :
             {std::pair{&formulas[index][0], &row.captions}, std::pair{&formulas[index][1], &row.numbers}})
            if (widths[2] < wrap->fits)
                *wrap = wrapped(*formula, widths[2]);
    }

    const auto trimmed = [](std::string line) {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        return line + "\n";
    };
    std::string text;
    std::string heads;
    for (std::size_t i = 0; i < widths.size(); ++i)
        padTo(heads, kTableHeads[i], widths[i]);
    text += trimmed(heads);
    std::size_t total = 0;
    for (const std::size_t width : widths)
        total += width;
    text += std::string(total + 4 * kGap, '-') + "\n";

    const std::size_t formulaColumn = widths[0] + widths[1] + 2 * kGap;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const CalculationRow &row = rows[index];
        std::vector<std::string> lines = std::move(formulas[index][0].lines);
        for (std::string &line : formulas[index][1].lines)
            lines.push_back(std::move(line));
        if (lines.empty())
            lines.emplace_back();
        std::string first;
        padTo(first, std::to_string(index + 1), widths[0]);
        padTo(first, row.item, widths[1]);
        padTo(first, lines.front(), widths[2]);
        padTo(first, row.quantity, widths[3]);
        first += row.unit;
        text += trimmed(first);
        for (std::size_t i = 1; i < lines.size(); ++i)
            text += trimmed(std::string(formulaColumn, ' ') + lines[i]);
    }
    return text;
}

} // namespace roadworks
