#include "ui/calculation_sheet_window.h"

#include "numeric/warnnegative.h"
#include "ui/fonts.h"
#include "ui/message_box.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QTextDocument>
#include <QVBoxLayout>

namespace roadworks {
namespace {

// The standard font of the sheets, a little larger for a page of text.
constexpr double kPrintPoints = 10.5;

QPushButton *addButton(QBoxLayout &row, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setAccessibleName(caption);
    row.addWidget(button);
    return button;
}

} // namespace

CalculationSheetWindow::CalculationSheetWindow(const QString &title, QWidget *owner)
    : QWidget(owner, Qt::Window), m_title(title), m_view(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("计算书"));
    setWindowTitle(title + QStringLiteral(" 计算书"));
    setAccessibleName(windowTitle());
    if (owner)
        setWindowIcon(owner->windowIcon());

    m_view->setObjectName(QStringLiteral("text"));
    m_view->setReadOnly(true);
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_view->setAccessibleName(QStringLiteral("计算书"));
    m_view->setFont(fontFor({{}, kPrintPoints}));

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

void CalculationSheetWindow::setText(const QString &text) { m_view->setPlainText(text); }

QString CalculationSheetWindow::text() const { return m_view->toPlainText(); }

void CalculationSheetWindow::layOut(QPagedPaintDevice &device) const
{
    // QTextDocument keeps 2 cm of margin itself, and numbers the pages.
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QTextDocument document;
    QFont font = fontFor({});
    font.setPointSizeF(kPrintPoints);
    document.setDefaultFont(font);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(wrap);
    document.setPlainText(text());
    document.print(&device);
}

void CalculationSheetWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印"));
    if (dialog.exec() == QDialog::Accepted)
        layOut(printer);
}

bool CalculationSheetWindow::exportPdf()
{
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("导出PDF"), windowTitle() + ".pdf",
                                                      QStringLiteral("PDF 文件 (*.pdf)"));
    return !file.isEmpty() && exportPdfTo(file);
}

bool CalculationSheetWindow::exportPdfTo(const QString &file)
{
    QPdfWriter writer(file);
    writer.setTitle(windowTitle());
    writer.setCreator(applicationTitle());
    writer.setResolution(300);
    layOut(writer);
    if (QFileInfo(file).size() > 0)
        return true;
    showMessage(QMessageBox::Warning, QStringLiteral("无法写入文件：") + file);
    return false;
}

} // namespace roadworks
