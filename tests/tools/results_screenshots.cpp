// Pictures of the ways results leave a sheet: `results_screenshots DIR`, under
// a real X server (xvfb-run). Types cjsl's worked example, presses 计算, then
// saves the context menu over a label, the calculation-sheet window, and the
// calculation sheet as a PDF (计算书.pdf) for pdftoppm to turn into a page;
// last, with an input edited after 计算, the calculation-sheet window saying so
// (calculation_sheet_edited).
#include "app/window_keeper.h"
#include "ui/calculation_sheet_window.h"
#include "ui/sheet_window.h"
#include "ui/startup.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

void save(QWidget *window, const QRect &area, const QString &file)
{
    window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(file);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    roadworks::installInterface();
    const QDir dir(QApplication::arguments().value(1, QStringLiteral(".")));

    roadworks::WindowKeeper windows;
    auto *sheet = qobject_cast<roadworks::SheetWindow *>(windows.open(QStringLiteral("cjsl")));
    QTest::qWait(1300);
    const std::pair<const char *, const char *> typed[] = {
        {"cdmj", "1000"}, {"cscd", "200"}, {"rxdmj", "500"}, {"zbpscd", "100"}};
    for (const auto &[name, text] : typed)
        sheet->findChild<QLineEdit *>(QString::fromUtf8(name))->setText(QString::fromUtf8(text));
    sheet->findChild<QPushButton *>(QStringLiteral("js"))->click();
    QTest::qWait(300);

    auto *label = sheet->findChild<QLabel *>(QStringLiteral("Label14"));
    QMenu *menu = sheet->contextMenu();
    menu->popup(label->mapToGlobal(label->rect().center()));
    QTest::qWait(600);
    save(sheet, sheet->frameGeometry().united(menu->frameGeometry()).adjusted(-8, -8, 8, 8),
         dir.filePath(QStringLiteral("context_menu.png")));
    menu->hide();

    sheet->showCalculationSheet();
    roadworks::CalculationSheetWindow *calculation = sheet->calculationSheetWindow();
    calculation->resize(1100, 640);
    QTest::qWait(800);
    save(calculation, calculation->frameGeometry().adjusted(-8, -8, 8, 8),
         dir.filePath(QStringLiteral("calculation_sheet.png")));
    const bool exported = calculation->exportPdfTo(dir.filePath(QStringLiteral("计算书.pdf")));

    sheet->findChild<QLineEdit *>(QStringLiteral("cdmj"))->setText(QStringLiteral("1200"));
    QTest::qWait(800);
    save(calculation, calculation->frameGeometry().adjusted(-8, -8, 8, 8),
         dir.filePath(QStringLiteral("calculation_sheet_edited.png")));
    return exported ? 0 : 1;
}
