#include "ui/sheet_typeset.h"

#include "jobs/job_sheet.h"
#include "sheets/calculation_sheet.h"
#include "sheets/calculation_table.h"
#include "ui/fonts.h"
#include "ui/text.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtMath>

#include <algorithm>

namespace roadworks {
namespace {

// The standard font of the sheets, a little larger for a page of text, on
// screen as on paper.
constexpr double kPrintPoints = 10.5;
// The cover's title and lines.
constexpr double kTitlePoints = 22;
constexpr double kCoverPoints = 14;
constexpr double kMarginMm = 20;

// The height of a line of `font` on `device` (none: the screen), in pixels
// of the screen, which the layout scales to the device's resolution.
qreal lineHeight(const QFont &font, const QPaintDevice *device)
{
    if (!device)
        return QFontMetricsF(font).height();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal screenDpi = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
    return QFontMetricsF(font, device).height() * screenDpi / device->logicalDpiY();
}

// A piece of a formula, or a name or a number, held together: a line may
// break only at the ordinary blank after an operator. Between CJK
// characters, and around "（" or "+" in a number, a line could break, so
// every character is joined to the next with a word joiner (U+2060, which
// shows nothing), and a blank inside a name is a no-break space.
QString unbroken(std::string_view text)
{
    const QString plain = qstr(text);
    QString held;
    held.reserve(plain.size() * 2);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const bool last = i + 1 == plain.size();
        // The blank after an operator, where a line may break, stays a blank.
        held += plain[i] == ' ' && !last ? QChar(QChar::Nbsp) : plain[i];
        if (!last && !plain[i].isHighSurrogate())
            held += kWordJoiner;
    }
    return held;
}

// A formula, breakable only after its operators.
QString breakable(std::string_view formula)
{
    QString held;
    for (const std::string &piece : formulaPieces(formula))
        held += unbroken(piece);
    return held;
}

// Lines of plain text, one block each, after the cursor.
void insertLines(QTextCursor &cursor, const std::string &lines, bool first)
{
    QString text = qstr(lines);
    if (text.endsWith('\n'))
        text.chop(1);
    for (const QString &line : text.split('\n')) {
        if (!first)
            cursor.insertBlock();
        cursor.insertText(line);
        first = false;
    }
}

QTextTableFormat tableFormat(int headerRows)
{
    QTextTableFormat format;
    format.setBorderCollapse(true);
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QColor(0x80, 0x80, 0x80));
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setHeaderRowCount(headerRows);
    // A hair under the page: the collapsed outer border would reach past it.
    format.setWidth(QTextLength(QTextLength::PercentageLength, 99.5));
    return format;
}

// The table, its formulas wrapping at their operators with the continuation
// indented under the formula's first character.
void insertTable(QTextCursor &cursor, const std::vector<CalculationRow> &rows, const QFont &font)
{
    const int columns = static_cast<int>(std::size(kTableHeads));
    QTextTableFormat format = tableFormat(1);
    format.setColumnWidthConstraints(
        {QTextLength(QTextLength::PercentageLength, 5), QTextLength(QTextLength::PercentageLength, 20),
         QTextLength(QTextLength::PercentageLength, 57), QTextLength(QTextLength::PercentageLength, 11),
         QTextLength(QTextLength::PercentageLength, 7)});
    QTextTable *table = cursor.insertTable(static_cast<int>(rows.size()) + 1, columns, format);
    const qreal hanging = QFontMetricsF(font).horizontalAdvance(QStringLiteral("一"));
    QTextBlockFormat formula;
    formula.setLeftMargin(hanging);
    formula.setTextIndent(-hanging);
    const auto put = [&](int row, int column, const QString &text) {
        QTextCursor at = table->cellAt(row, column).firstCursorPosition();
        at.insertText(text);
        return at;
    };
    for (int column = 0; column < columns; ++column)
        put(0, column, unbroken(kTableHeads[column]));
    for (int index = 0; index < static_cast<int>(rows.size()); ++index) {
        const CalculationRow &row = rows[static_cast<std::size_t>(index)];
        const int at = index + 1;
        put(at, 0, QString::number(at));
        put(at, 1, unbroken(row.item));
        QTextCursor cell = table->cellAt(at, 2).firstCursorPosition();
        cell.setBlockFormat(formula);
        cell.insertText(breakable(row.captions));
        if (!row.numbers.empty()) {
            cell.insertBlock(formula);
            cell.insertText(breakable(row.numbers));
        }
        put(at, 3, unbroken(row.quantity));
        put(at, 4, unbroken(row.unit));
    }
    cursor.movePosition(QTextCursor::End);
}

// A calculation sheet after the cursor, which stands in an empty block.
void insertSheet(QTextCursor &cursor, const CalculationSheet &sheet, const QFont &font)
{
    insertLines(cursor, sheet.heading, true);
    if (!sheet.rows.empty()) {
        insertTable(cursor, sheet.rows, font);
        if (!sheet.closing.empty())
            insertLines(cursor, sheet.closing, true);
    } else {
        insertLines(cursor, sheet.closing, false);
    }
}

// A heading in a block of its own after the cursor, the first on a new page
// when asked.
void insertHeading(QTextCursor &cursor, const QString &text, bool newPage, qreal above)
{
    QTextBlockFormat block;
    block.setTopMargin(above);
    if (newPage)
        block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertBlock(block, bold);
    cursor.insertText(text);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
}

// A table of the 汇总: its title, heads and rows (合计 in bold), the first
// column and the columns from `first` to before `last`.
void insertSummaryColumns(QTextCursor &cursor, const SummaryTable &summary, std::size_t first, std::size_t last)
{
    std::vector<std::size_t> shown{0};
    for (std::size_t column = first; column < last; ++column)
        shown.push_back(column);
    const int columns = static_cast<int>(shown.size());
    QTextTable *table = cursor.insertTable(static_cast<int>(summary.rows.size()) + 1, columns, tableFormat(1));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // The heads and the labels may break between characters; a number never.
    for (int column = 0; column < columns; ++column)
        table->cellAt(0, column).firstCursorPosition().insertText(qstr(summary.heads[shown[std::size_t(column)]]));
    for (std::size_t row = 0; row < summary.rows.size(); ++row) {
        const bool total = summary.total && row + 1 == summary.rows.size();
        const std::vector<std::string> &cells = summary.rows[row];
        for (int column = 0; column < columns; ++column) {
            const std::size_t at = shown[std::size_t(column)];
            if (at >= cells.size())
                continue;
            QTextCursor cell = table->cellAt(int(row) + 1, column).firstCursorPosition();
            cell.insertText(at == 0 ? qstr(cells[at]) : unbroken(cells[at]), total ? bold : QTextCharFormat());
        }
    }
    cursor.movePosition(QTextCursor::End);
}

// A table of the 汇总 under its title, then the sections it leaves out. A
// sheet of many results takes more than one table, the labels in each: its
// columns would not fit across the page.
void insertSummary(QTextCursor &cursor, const SummaryTable &summary, bool newPage, qreal above)
{
    constexpr std::size_t kColumnsAcross = 7; // besides the first
    const std::size_t columns = summary.heads.size();
    for (std::size_t first = 1; first < columns || first == 1; first += kColumnsAcross) {
        const QString title = qstr(summary.title) + (first == 1 ? QString() : QStringLiteral("（续）"));
        insertHeading(cursor, title, newPage && first == 1, first == 1 ? above : 0);
        insertSummaryColumns(cursor, summary, first, std::min(columns, first + kColumnsAcross));
    }
    if (!summary.leftOut.empty()) {
        cursor.insertText(QStringLiteral("未计入合计："));
        for (const std::string &line : summary.leftOut) {
            cursor.insertBlock();
            cursor.insertText(QStringLiteral("  ") + qstr(line));
        }
    }
}

void begin(QTextDocument &document, const QFont &font)
{
    document.setUndoRedoEnabled(false);
    document.setDefaultFont(font);
    QTextOption wrap = document.defaultTextOption();
    wrap.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(wrap);
    document.clear();
}

// A character that the font lacks comes from another face, whose ascent and
// descent are not the font's: the minus sign of every formula would make its
// line taller than the rest. So every line gets the height of a line of the
// font.
void evenLines(QTextDocument &document, const QFont &font, const QPaintDevice *device)
{
    QTextBlockFormat even;
    even.setLineHeight(lineHeight(font, device), QTextBlockFormat::FixedHeight);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(even);
}

// A line of the cover, centred, in its own size, as high as that size needs.
void insertCoverLine(QTextCursor &cursor, const QString &text, const QFont &font, const QPaintDevice *device,
                     qreal above)
{
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignHCenter);
    block.setTopMargin(above);
    block.setLineHeight(lineHeight(font, device), QTextBlockFormat::FixedHeight);
    QTextCharFormat character;
    character.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    cursor.setBlockFormat(block);
    cursor.setBlockCharFormat(character);
    cursor.insertText(text, character);
}

} // namespace

QFont sheetFont()
{
    // Every face that stands in for the font named: under Wine, where the
    // Ming face stands in for 宋体, Qt falls back on the face after it (with
    // the minus sign "−") at 9 pt but not at 10.5, and the formulas would show
    // a box for every minus.
    QFont font = fontFor({{}, kPrintPoints});
    QStringList families{font.family()};
    families += QFont::substitutes(font.family());
    font.setFamilies(families);
    return font;
}

void typesetSheet(QTextDocument &document, const CalculationSheet &sheet, const QFont &font, const QPaintDevice *device)
{
    begin(document, font);
    QTextCursor cursor(&document);
    insertSheet(cursor, sheet, font);
    evenLines(document, font, device);
}

void typesetJob(QTextDocument &document, const JobSheet &sheet, const QFont &font, const QPaintDevice *device)
{
    begin(document, font);
    const qreal line = lineHeight(font, device);
    QTextCursor cursor(&document);
    // The cover: the lines of the sheet as high as their own size needs.
    cursor.beginEditBlock();
    const QFont title = [&font] {
        QFont bigger = font;
        bigger.setPointSizeF(kTitlePoints);
        bigger.setBold(true);
        return bigger;
    }();
    QFont coverFont = font;
    coverFont.setPointSizeF(kCoverPoints);
    insertCoverLine(cursor, qstr(sheet.title), title, device, 6 * line);
    for (std::size_t i = 0; i < sheet.cover.size(); ++i) {
        cursor.insertBlock();
        insertCoverLine(cursor, qstr(sheet.cover[i].first + "：" + sheet.cover[i].second), coverFont, device,
                        i == 0 ? 5 * line : line / 2);
    }
    cursor.insertBlock();
    insertCoverLine(cursor, qstr(sheet.signatures), coverFont, device, 6 * line);
    // The rest in the sheet's font, every line as high as the next.
    QTextBlockFormat even;
    even.setLineHeight(line, QTextBlockFormat::FixedHeight);
    QTextCursor rest = cursor;
    rest.insertBlock(even, QTextCharFormat());
    const int restStarts = rest.position();
    for (std::size_t i = 0; i < sheet.summaries.size(); ++i)
        insertSummary(rest, sheet.summaries[i], i == 0, i == 0 ? 0 : line);
    for (std::size_t i = 0; i < sheet.parts.size(); ++i) {
        insertHeading(rest, qstr(sheet.parts[i].heading), i == 0, i == 0 ? 0 : line);
        insertSheet(rest, sheet.parts[i].sheet, font);
    }
    QTextCursor all(&document);
    all.setPosition(restStarts);
    all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    all.mergeBlockFormat(even);
    cursor.endEditBlock();
}

bool printPages(QPagedPaintDevice &device, QTextDocument &document, const QString &head)
{
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QFont font = sheetFont();
    const QFontMetricsF metrics(font, &device);
    // Whole pixels: a fraction would place the cells of a row a pixel apart.
    const int margin = qRound(kMarginMm / 25.4 * device.logicalDpiY());
    const int band = qCeil(2 * metrics.height()); // the head and the foot, each with a line's room to the body
    const QRect body(margin, margin + band, device.width() - 2 * margin, device.height() - 2 * margin - 2 * band);
    document.documentLayout()->setPaintDevice(&device);
    document.setPageSize(body.size());
    const int pages = document.pageCount();
    const QPageRanges ranges = device.pageRanges();
    const QString ofPages = QStringLiteral("第 %1 页 共 %2 页");
    bool first = true;
    for (int page = 1; page <= pages; ++page) {
        if (!ranges.isEmpty() && !ranges.contains(page))
            continue;
        if (!first && !device.newPage())
            return false;
        first = false;
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QRectF headLine(body.left(), margin, body.width(), metrics.height());
        painter.drawText(headLine, Qt::AlignLeft | Qt::AlignVCenter, head);
        const qreal rule = headLine.bottom() + metrics.descent();
        painter.drawLine(QPointF(body.left(), rule), QPointF(body.right(), rule));

        painter.save();
        const int top = (page - 1) * body.height();
        painter.translate(body.left(), body.top() - top);
        document.drawContents(&painter, QRectF(0, top, body.width(), body.height()));
        painter.restore();

        const QRectF footLine(body.left(), device.height() - margin - metrics.height(), body.width(), metrics.height());
        painter.drawText(footLine, Qt::AlignHCenter | Qt::AlignVCenter, ofPages.arg(page).arg(pages));
    }
    return painter.end();
}

} // namespace roadworks
