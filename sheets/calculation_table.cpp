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

// The lines of a formula at most `width` columns wide, after the first each
// indented; a piece wider than that stands on a line of its own.
std::vector<std::string> wrapped(std::string_view formula, std::size_t width)
{
    std::vector<std::string> lines;
    if (formula.empty())
        return lines;
    std::string line;
    std::size_t used = 0;
    for (const std::string &piece : formulaPieces(formula)) {
        const std::size_t indent = lines.empty() ? 0 : kContinuation;
        const std::size_t size = displayWidth(piece);
        if (!line.empty() && indent + used + size > width + (piece.back() == ' ' ? 1 : 0)) {
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            lines.push_back(line);
            line = std::string(kContinuation, ' ');
            used = 0;
        }
        line += piece;
        used += size;
    }
    lines.push_back(line);
    return lines;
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
    std::size_t start = 0;
    for (std::size_t at = 0; at < formula.size(); ++at) {
        for (const std::string_view op : kOperators) {
            if (formula.substr(at).starts_with(op)) {
                pieces.emplace_back(formula.substr(start, at + op.size() - start));
                start = at + op.size();
                at = start - 1;
                break;
            }
        }
    }
    if (start < formula.size())
        pieces.emplace_back(formula.substr(start));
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
    // No wider than the widest formula needs.
    std::size_t widest = displayWidth(kTableHeads[2]);
    for (const CalculationRow &row : rows)
        for (const std::string *formula : {&row.captions, &row.numbers})
            for (const std::string &line : wrapped(*formula, widths[2]))
                widest = std::max(widest, displayWidth(line));
    widths[2] = std::min(widths[2], widest);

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
        std::vector<std::string> lines = wrapped(row.captions, widths[2]);
        for (std::string &line : wrapped(row.numbers, widths[2]))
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
