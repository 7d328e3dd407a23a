#include "ui/calculation_sheet_window.h"

#include "numeric/warnnegative.h"
#include "sheets/calculation_table.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/save_file.h"
#include "ui/text.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextTable>
#include <QVBoxLayout>

namespace roadworks {
namespace {

// The standard font of the sheets, a little larger for a page of text, on
// screen as on paper.
constexpr double kPrintPoints = 10.5;

// The folder of the last PDF saved, shared by every calculation-sheet window
// for as long as the program runs.
QString &lastPdfFolder()
{
    static QString folder;
    return folder;
}

// The sheet's text, in the standard font at kPrintPoints, with every face that
// stands in for it named: under Wine, where the Ming face stands in for 宋体,
// Qt falls back on the face after it (with the minus sign "−") at 9 pt but not
// at 10.5, and the formulas would show a box for every minus.
QFont sheetFont()
{
    QFont font = fontFor({{}, kPrintPoints});
    QStringList families{font.family()};
    families += QFont::substitutes(font.family());
    font.setFamilies(families);
    return font;
}

std::function<QStringList()> &printerNames()
{
    static std::function<QStringList()> names;
    return names;
}

QStringList systemPrinters()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    const QString standard = QPrinterInfo::defaultPrinterName();
    if (!standard.isEmpty() && !names.contains(standard))
        names.append(standard);
    return names;
}

void tellPrintFailed(const QString &where, const QString &reason)
{
    showMessage(QMessageBox::Warning, QStringLiteral("打印失败：%1（%2）").arg(where, reason));
}

QPushButton *addButton(QBoxLayout &row, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setAccessibleName(caption);
    row.addWidget(button);
    return button;
}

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

constexpr QChar kWordJoiner(0x2060);

// The view of the sheet. What it copies leaves out the word joiners that
// hold names and numbers together on screen, and its no-break spaces are
// blanks again.
class SheetView : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;

protected:
    QMimeData *createMimeDataFromSelection() const override
    {
        const QTextDocumentFragment selected = textCursor().selection();
        auto *data = new QMimeData;
        data->setText(selected.toPlainText().remove(kWordJoiner).replace(QChar(QChar::Nbsp), QLatin1Char(' ')));
        data->setHtml(selected.toHtml().remove(kWordJoiner));
        return data;
    }
};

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

// The table, its formulas wrapping at their operators with the continuation
// indented under the formula's first character.
void insertTable(QTextCursor &cursor, const std::vector<CalculationRow> &rows, const QFont &font)
{
    const int columns = static_cast<int>(std::size(kTableHeads));
    QTextTableFormat format;
    format.setBorderCollapse(true);
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QColor(0x80, 0x80, 0x80));
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setHeaderRowCount(1);
    // A hair under the page: the collapsed outer border would reach past it.
    format.setWidth(QTextLength(QTextLength::PercentageLength, 99.5));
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

// The one layout of the sheet, on screen and on the page. A character that
// the font lacks comes from another face, whose ascent and descent are not
// the font's: the minus sign of every formula would make its line taller
// than the rest. So every line gets the height of a line of the font.
void typeset(QTextDocument &document, const CalculationSheet &sheet, const QFont &font, const QPaintDevice *device)
{
    document.setUndoRedoEnabled(false);
    document.setDefaultFont(font);
    QTextOption wrap = document.defaultTextOption();
    wrap.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(wrap);
    document.clear();
    QTextCursor cursor(&document);
    insertLines(cursor, sheet.heading, true);
    if (!sheet.rows.empty()) {
        insertTable(cursor, sheet.rows, font);
        if (!sheet.closing.empty())
            insertLines(cursor, sheet.closing, true);
    } else {
        insertLines(cursor, sheet.closing, false);
    }
    QTextBlockFormat even;
    even.setLineHeight(lineHeight(font, device), QTextBlockFormat::FixedHeight);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(even);
}

} // namespace

CalculationSheetWindow::CalculationSheetWindow(const QString &title, QWidget *owner)
    : QWidget(owner, Qt::Window), m_title(title), m_view(new SheetView(this))
{
    setObjectName(QStringLiteral("计算书"));
    setWindowTitle(title + QStringLiteral(" 计算书"));
    setAccessibleName(windowTitle());
    if (owner)
        setWindowIcon(owner->windowIcon());

    // A QTextEdit, not a QPlainTextEdit: only its layout keeps the line
    // height the text asks for.
    m_view->setObjectName(QStringLiteral("text"));
    m_view->setReadOnly(true);
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_view->setAccessibleName(QStringLiteral("计算书"));
    m_view->setFont(sheetFont());

    auto *column = new QVBoxLayout(this);
    column->addWidget(m_view);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    connect(addButton(*buttons, QStringLiteral("打印…"), this), &QPushButton::clicked, this,
            &CalculationSheetWindow::print);
    connect(addButton(*buttons, QStringLiteral("导出PDF…"), this), &QPushButton::clicked, this,
            &CalculationSheetWindow::exportPdf);
    connect(addButton(*buttons, QStringLiteral("关闭"), this), &QPushButton::clicked, this, &QWidget::hide);
    column->addLayout(buttons);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::hide);
    resize(900, 600);
}

void CalculationSheetWindow::setSheet(CalculationSheet sheet)
{
    m_sheet = std::move(sheet);
    typeset(*m_view->document(), m_sheet, m_view->font(), nullptr);
    m_view->moveCursor(QTextCursor::Start);
}

void CalculationSheetWindow::setText(const QString &text) { setSheet({text.toStdString(), {}, {}}); }

QString CalculationSheetWindow::text() const { return qstr(m_sheet.text()); }

QString CalculationSheetWindow::suggestedPdfPath() const
{
    QString folder = lastPdfFolder();
    if (!QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(windowTitle() + QStringLiteral(".pdf"));
}

void CalculationSheetWindow::typesetPage(QTextDocument &document, const QPaintDevice &page) const
{
    typeset(document, m_sheet, sheetFont(), &page);
}

void CalculationSheetWindow::layOut(QPagedPaintDevice &device) const
{
    // QTextDocument keeps 2 cm of margin itself, and numbers the pages.
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QTextDocument document;
    typesetPage(document, device);
    document.print(&device);
}

void CalculationSheetWindow::setPrinterNames(std::function<QStringList()> names) { printerNames() = std::move(names); }

void CalculationSheetWindow::print()
{
    // Qt's dialog would come up all the same and print nowhere, or (on
    // Windows) not come up at all.
    if ((printerNames() ? printerNames()() : systemPrinters()).isEmpty()) {
        showMessage(QMessageBox::Information, QStringLiteral("没有可用的打印机，可用“导出PDF…”"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印"));
    if (dialog.exec() == QDialog::Accepted)
        printOn(printer);
}

bool CalculationSheetWindow::printOn(QPrinter &printer)
{
    const QString path = printer.outputFileName();
    if (printer.outputFormat() != QPrinter::PdfFormat || path.isEmpty()) {
        layOut(printer);
        if (printer.printerState() != QPrinter::Error)
            return true;
        tellPrintFailed(printer.printerName(), QStringLiteral("打印机报告错误"));
        return false;
    }
    // Printing to a file: Qt's own PDF printer writes the file without a
    // word when a write fails (a full disk gives an empty file), so the
    // same PDF is written through a file of ours that tells.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        {
            QPdfWriter writer(&file);
            writer.setTitle(printer.docName());
            writer.setCreator(applicationTitle());
            writer.setResolution(printer.resolution());
            writer.setPageRanges(printer.pageRanges());
            layOut(writer);
        }
        if (file.pos() > 0 && file.flush() && file.error() == QFileDevice::NoError) {
            file.close();
            if (file.error() == QFileDevice::NoError)
                return true;
        }
    }
    tellPrintFailed(QDir::toNativeSeparators(path),
                    file.error() == QFileDevice::NoError ? QStringLiteral("没有写出任何内容") : file.errorString());
    return false;
}

bool CalculationSheetWindow::exportPdf()
{
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("导出PDF"), suggestedPdfPath(),
                                                      QStringLiteral("PDF 文件 (*.pdf)"));
    return !file.isEmpty() && exportPdfTo(file);
}

bool CalculationSheetWindow::exportPdfTo(const QString &file)
{
    const bool written = saveFile(file, [this](QIODevice &out) {
        QPdfWriter writer(&out);
        writer.setTitle(windowTitle());
        writer.setCreator(applicationTitle());
        writer.setResolution(300);
        layOut(writer);
        // QTextDocument::print gives up without a word when its painter
        // cannot begin on the device; then nothing has been written.
        return out.pos() > 0;
    });
    if (written)
        lastPdfFolder() = QFileInfo(file).absolutePath();
    return written;
}

} // namespace roadworks
