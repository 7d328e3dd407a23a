#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "jobs/job_sheet.h"
#include "sheets/calculation_sheet.h"

#include <functional>
#include <optional>

class QPagedPaintDevice;
class QPaintDevice;
class QPrinter;
class QTextDocument;
class QTextEdit;

namespace roadworks {

// The calculation sheet (计算书) of a sheet's last Calculate in a window of
// its own: read-only text that can be selected and copied, with 打印… and
// 导出PDF…; Esc closes it. The window, print and the PDF show the same
// layout, the heading, a table 序号 | 项目 | 计算式 | 工程量 | 单位 and the
// closing, in the sheets' standard font at 10.5 pt, every line as high as the
// next; a long formula wraps within its cell at its operators, the
// continuation indented, never inside a name or a number. Or the whole job's
// calculation sheet: its cover, its 汇总 tables, a part per section. Print
// and the PDF lay it out on A4 pages, each headed with the sheet's or the
// job's name and footed "第 x 页 共 y 页". Made on first use, then kept.
class CalculationSheetWindow : public QWidget
{
    Q_OBJECT

public:
    // `title` is the sheet's caption; the window is its owner's own.
    CalculationSheetWindow(const QString &title, QWidget *owner);

    void setSheet(CalculationSheet sheet);
    // A sheet of text alone, without a table.
    void setText(const QString &text);
    // The job's calculation sheet, `name` the job's: the window's title, every
    // page's head and the PDF's name.
    void setJobSheet(JobSheet sheet, const QString &name);
    // The PDF's name, without ".pdf" (a section's label, say); empty: the
    // window's title.
    void setFileName(const QString &name);
    // Where its PDF is offered until one has been saved (the job file's
    // folder); empty: the documents folder.
    void setStartFolder(const QString &folder);
    // The sheet as plain text, as roadcalc --explain prints it.
    QString text() const;
    // What every printed page is headed with: the job's name, or the window's title.
    QString pageHead() const;
    const CalculationSheet &sheet() const { return m_sheet; }

    // The file 导出PDF… offers, named after the window (or setFileName, the
    // characters \ / : * ? " < > | each as _): in the folder where
    // the last export went, from any window since the program started, and
    // before the first in the start folder, else the user's documents folder.
    QString suggestedPdfPath() const;
    // Fills `document` with the text as print and the PDF lay it out on
    // `page`.
    void typesetPage(QTextDocument &document, const QPaintDevice &page) const;

    // The printers the system offers, by name. A test puts a list of its
    // own in their place; an empty function gives the system's again.
    static void setPrinterNames(std::function<QStringList()> names);

public slots:
    // Through the system's print dialog; where the system has no printer,
    // says so and offers the PDF instead.
    void print();
    // On `printer` as it is set up, without a dialog. Printing that fails
    // is told, "打印失败：WHERE（REASON）"; returns whether it printed.
    bool printOn(QPrinter &printer);
    // Into a PDF file the user names; returns whether one was written.
    bool exportPdf();
    // Into that file, without asking; a file that cannot be written is told
    // and stays as it was.
    bool exportPdfTo(const QString &file);

private:
    bool layOut(QPagedPaintDevice &device) const;

    QString m_title;
    QString m_fileName;
    QString m_startFolder;
    CalculationSheet m_sheet;
    std::optional<JobSheet> m_job;
    QTextEdit *m_view;
};

} // namespace roadworks
