#pragma once

#include <QString>
#include <QWidget>

class QPagedPaintDevice;
class QPlainTextEdit;

namespace roadworks {

// The calculation sheet (计算书) of a sheet's last Calculate in a window of
// its own: read-only text that can be selected and copied, with 打印… and
// 导出PDF…; Esc closes it. Printing and the PDF lay the same text out on A4
// pages in the sheets' standard font. Made on first use, then kept.
class CalculationSheetWindow : public QWidget
{
    Q_OBJECT

public:
    // `title` is the sheet's caption; the window is its owner's own.
    CalculationSheetWindow(const QString &title, QWidget *owner);

    void setText(const QString &text);
    QString text() const;

public slots:
    // Through the system's print dialog.
    void print();
    // Into a PDF file the user names; returns whether one was written.
    bool exportPdf();
    // Into that file, without asking; a file that cannot be written is told.
    bool exportPdfTo(const QString &file);

private:
    void layOut(QPagedPaintDevice &device) const;

    QString m_title;
    QPlainTextEdit *m_view;
};

} // namespace roadworks
