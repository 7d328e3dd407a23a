/*
 * Shows a calculation sheet in a window and lays the same content out again for a printer or a
 * PDF. The content is either one sheet or a whole job, and m_job decides: while it holds a value
 * the job is shown, printed and exported, otherwise m_sheet is. The setters replace both and
 * typeset into the view without a page; print() and the PDF export instead go through layOut(),
 * which typesets a fresh document for the device at hand. The window is empty until a setter has
 * run.
 */
#include "ui/calculation_sheet_window.h"

#include "numeric/warnnegative.h"
#include "ui/message_box.h"
#include "ui/save_file.h"
#include "ui/sheet_typeset.h"
#include "ui/start_folder.h"
#include "ui/text.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

namespace roadworks {
namespace {

// One function shared by all windows, empty until setPrinterNames() fills it. A replacement stays
// in force until the next call, so whoever sets one has to put the empty function back.
std::function<QStringList()> &printerNames()
{
    static std::function<QStringList()> names;
    return names;
}

// Adds the default printer if the list lacks it: a list of A with default B gives A and B, with
// default A just A. The result is empty only when the system names neither.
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
    // Both texts go in with one arg() call, so a "%1" or "%2" inside a path or a reason is left as
    // it is and not taken for a place to fill.
    showMessage(QMessageBox::Warning, QStringLiteral("打印失败：%1（%2）").arg(where, reason));
}

// The layout only places the button; `parent` owns it, so callers can connect the returned pointer
// and forget it.
QPushButton *addButton(QBoxLayout &row, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setAccessibleName(caption);
    row.addWidget(button);
    return button;
}

// The view of the sheet. What it copies leaves out the word joiners that
// hold names and numbers together on screen, and its no-break spaces are
// blanks again.
class SheetView : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;

protected:
    // QTextEdit calls this for copying and dragging alike and takes over the returned object.
    QMimeData *createMimeDataFromSelection() const override
    {
        const QTextDocumentFragment selected = textCursor().selection();
        auto *data = new QMimeData;
        data->setText(selected.toPlainText().remove(kWordJoiner).replace(QChar(QChar::Nbsp), QLatin1Char(' ')));
        // Only the joiners go from the HTML; unlike the plain text, it keeps its no-break spaces.
        data->setHtml(selected.toHtml().remove(kWordJoiner));
        return data;
    }
};

} // namespace

// Qt::Window makes this a window of its own although it has a parent; the owner still deletes it.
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
    // Has to follow setReadOnly(), which sets interaction flags itself and would drop the
    // selection by keyboard.
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_view->setAccessibleName(QStringLiteral("计算书"));
    // The setters typeset with the view's font, so it is set before any of them can run.
    m_view->setFont(sheetFont());

    auto *column = new QVBoxLayout(this);
    column->addWidget(m_view);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    connect(addButton(*buttons, QStringLiteral("打印…"), this), &QPushButton::clicked, this,
            &CalculationSheetWindow::print);
    connect(addButton(*buttons, QStringLiteral("导出PDF…"), this), &QPushButton::clicked, this,
            &CalculationSheetWindow::exportPdf);
    // Hides rather than closes, as Esc does below, so the content is still there when the window
    // is shown again.
    connect(addButton(*buttons, QStringLiteral("关闭"), this), &QPushButton::clicked, this, &QWidget::hide);
    column->addLayout(buttons);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::hide);
    resize(900, 600);
}

void CalculationSheetWindow::setSheet(CalculationSheet sheet)
{
    m_sheet = std::move(sheet);
    // Without this, text(), pageHead() and typesetPage() would go on giving the job set earlier.
    m_job.reset();
    typesetSheet(*m_view->document(), m_sheet, m_view->font(), nullptr);
    // Brings a new sheet up at its top, wherever the reader had left the cursor in the one before.
    m_view->moveCursor(QTextCursor::Start);
}

void CalculationSheetWindow::setText(const QString &text) { setSheet({text.toStdString(), {}, {}}); }

void CalculationSheetWindow::setJobSheet(JobSheet sheet, const QString &name)
{
    m_job = std::move(sheet);
    // Keeps sheet() from handing out the sheet that was shown before the job.
    m_sheet = {};
    m_title = name;
    // Replaces a name given by setFileName(), so a different one has to be set after this call.
    m_fileName = name;
    setWindowTitle(name + QStringLiteral(" 计算书"));
    setAccessibleName(windowTitle());
    typesetJob(*m_view->document(), *m_job, m_view->font(), nullptr);
    m_view->moveCursor(QTextCursor::Start);
}

void CalculationSheetWindow::setFileName(const QString &name) { m_fileName = name; }

void CalculationSheetWindow::setStartFolder(const QString &folder) { m_startFolder = folder; }

QString CalculationSheetWindow::text() const { return qstr(m_job ? m_job->text() : m_sheet.text()); }

// For a job called A the head is "A", while a sheet with caption A is headed "A 计算书" like its
// window.
QString CalculationSheetWindow::pageHead() const { return m_job ? m_title : windowTitle(); }

QString CalculationSheetWindow::suggestedPdfPath() const
{
    const QString folder = exportFolder(m_startFolder);
    const QString name = m_fileName.isEmpty() ? windowTitle() : m_fileName;
    return QDir(folder).filePath(fileNameOf(name, QStringLiteral("计算书")) + QStringLiteral(".pdf"));
}

// Takes sheetFont() and not the font of the view, so the pages do not depend on the state of the
// window.
void CalculationSheetWindow::typesetPage(QTextDocument &document, const QPaintDevice &page) const
{
    if (m_job)
        typesetJob(document, *m_job, sheetFont(), &page);
    else
        typesetSheet(document, m_sheet, sheetFont(), &page);
}

bool CalculationSheetWindow::layOut(QPagedPaintDevice &device) const
{
    // A document of its own for each run: it is laid out for this device's resolution, and the one
    // on screen stays untouched.
    QTextDocument document;
    typesetPage(document, device);
    return printPages(device, document, pageHead());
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
    // printOn() passes this name on as the PDF's title when the user prints to a file.
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印"));
    if (dialog.exec() == QDialog::Accepted)
        printOn(printer);
}

// Paper goes straight to the printer; only PDF output with a file name takes the second way,
// through writeWhole(). Either way a failure is told here, so print() can ignore the result.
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
    // same PDF is written whole or not at all through a file of ours that tells.
    const QString failed = writeWhole(path, [this, &printer](QIODevice &out) {
        QPdfWriter writer(&out);
        writer.setTitle(printer.docName());
        writer.setCreator(applicationTitle());
        // The writer knows nothing of the print dialog, so the resolution and the chosen page
        // range are carried over by hand.
        writer.setResolution(printer.resolution());
        writer.setPageRanges(printer.pageRanges());
        // The order matters: the position is read after the pages have gone out, and 0 means that
        // nothing was written, which counts as a failure.
        return layOut(writer) && out.pos() > 0;
    });
    // writeWhole() answers with the reason for a failure, so an empty text means success.
    if (failed.isEmpty())
        return true;
    tellPrintFailed(QDir::toNativeSeparators(path), failed);
    return false;
}

bool CalculationSheetWindow::exportPdf()
{
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("导出PDF"), suggestedPdfPath(),
                                                      QStringLiteral("PDF 文件 (*.pdf)"));
    // Cancelling the dialog gives an empty name, which returns false without a message.
    return !file.isEmpty() && exportPdfTo(file);
}

bool CalculationSheetWindow::exportPdfTo(const QString &file)
{
    const bool written = saveFile(file, [this](QIODevice &out) {
        QPdfWriter writer(&out);
        writer.setTitle(windowTitle());
        writer.setCreator(applicationTitle());
        // A fixed resolution, so an export does not depend on any printer: the 210 mm width of A4
        // comes to about 2480 dots.
        writer.setResolution(300);
        // A painter that cannot begin on the device writes nothing.
        return layOut(writer) && out.pos() > 0;
    });
    // Only a file really written moves the folder offered next; a failed export leaves it alone.
    if (written)
        rememberExport(file);
    return written;
}

} // namespace roadworks
