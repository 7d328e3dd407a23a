// Pictures of the ways results leave a sheet: `results_screenshots DIR`, under
// a real X server (xvfb-run). Types cjsl's worked example, presses 计算, then
// saves the context menu over a label, the calculation-sheet window, and the
// calculation sheet as a PDF (计算书.pdf) for pdftoppm to turn into a page;
// last, with an input edited after 计算, the calculation-sheet window saying so
// (calculation_sheet_edited). Then the job: 存入工程's question for the
// label (store_label), the job window with sections of two sheets
// (job_sections), its 汇总 of items (job_items) and of cjsl (job_cjsl), and
// its calculation sheet as a PDF (工程计算书.pdf).
#include "app/window_keeper.h"
#include "jobs/job.h"
#include "sheets/catalog.h"
#include "ui/calculation_sheet_window.h"
#include "ui/job_window.h"
#include "ui/sheet_window.h"
#include "ui/startup.h"

#include "shot.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

void save(QWidget *window, const QString &file) { roadworks::saveAlone(file, {window}); }

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    roadworks::installInterface();
    const QDir dir(QApplication::arguments().value(1, QStringLiteral(".")));

    // The job keeps its recovery file away from the user's own.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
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
    roadworks::saveAlone(dir.filePath(QStringLiteral("context_menu.png")), {sheet, menu});
    menu->hide();

    sheet->showCalculationSheet();
    roadworks::CalculationSheetWindow *calculation = sheet->calculationSheetWindow();
    calculation->resize(1100, 640);
    QTest::qWait(800);
    save(calculation, dir.filePath(QStringLiteral("calculation_sheet.png")));
    const bool exported = calculation->exportPdfTo(dir.filePath(QStringLiteral("计算书.pdf")));

    sheet->findChild<QLineEdit *>(QStringLiteral("cdmj"))->setText(QStringLiteral("1200"));
    QTest::qWait(800);
    save(calculation, dir.filePath(QStringLiteral("calculation_sheet_edited.png")));

    QTimer::singleShot(900, [&dir] {
        QWidget *asking = QApplication::activeModalWidget();
        if (!asking)
            return;
        if (auto *line = asking->findChild<QLineEdit *>())
            line->setText(QStringLiteral("K0+000～K0+180"));
        QTest::qWait(300);
        save(asking, dir.filePath(QStringLiteral("store_label.png")));
        QMetaObject::invokeMethod(asking, "accept");
    });
    sheet->storeInJob();
    roadworks::JobWindow &job = windows.job();
    const roadworks::CalculatorSheet &cjsl = *roadworks::findSheet("cjsl");
    const roadworks::CalculatorSheet &jtgcl = *roadworks::findSheet("jtgcl");
    roadworks::Texts texts = roadworks::defaults(cjsl);
    texts[*roadworks::slotOf(cjsl, "cdmj")] = "1260";
    texts[*roadworks::slotOf(cjsl, "cscd")] = "360";
    texts[*roadworks::slotOf(cjsl, "rxdmj")] = "540";
    texts[*roadworks::slotOf(cjsl, "zbpscd")] = "360";
    job.model().append(roadworks::sectionOf(cjsl, "K0+180～K0+360", texts));
    roadworks::Texts marking = roadworks::defaults(jtgcl);
    marking[*roadworks::slotOf(jtgcl, "Text3")] = "250";
    marking[*roadworks::slotOf(jtgcl, "Text12")] = "96";
    job.model().append(roadworks::sectionOf(jtgcl, "K0+000～K0+360 标线", marking));
    const std::pair<const char *, const char *> heading[] = {
        {"gcmc", "人民路改造"}, {"gcbh", "RW-2026-07"}, {"bzr", "张三"}, {"shr", "李四"}};
    for (const auto &[name, text] : heading) {
        auto *box = job.findChild<QLineEdit *>(QString::fromUtf8(name));
        box->setText(QString::fromUtf8(text));
        emit box->editingFinished();
    }
    job.saveAs(home.filePath(QStringLiteral("人民路改造.rwjob")));
    job.resize(900, 560);
    job.show();
    QTest::qWait(800);
    save(&job, dir.filePath(QStringLiteral("job_sections.png")));
    auto *tabs = job.findChild<QTabWidget *>();
    tabs->setCurrentIndex(1);
    QTest::qWait(600);
    save(&job, dir.filePath(QStringLiteral("job_items.png")));
    job.summaryChoice()->setCurrentIndex(job.summaryChoice()->findData(QStringLiteral("cjsl")));
    QTest::qWait(600);
    save(&job, dir.filePath(QStringLiteral("job_cjsl.png")));
    tabs->setCurrentIndex(0);
    // The first section opened in its sheet: its title and 存入工程 name it.
    job.openSection(0);
    QTest::qWait(600);
    QMenu *held = sheet->contextMenu();
    held->popup(label->mapToGlobal(label->rect().center()));
    QTest::qWait(600);
    roadworks::saveAlone(dir.filePath(QStringLiteral("held_section.png")), {sheet, held});
    held->hide();
    sheet->exit();
    // The job window's menu 段, whose 撤销 names the last change.
    job.show();
    job.activateWindow();
    QTest::qWait(400);
    QAction *sections = job.menuBar()->actions().value(1);
    job.menuBar()->setActiveAction(sections);
    QTest::qWait(600);
    roadworks::saveAlone(dir.filePath(QStringLiteral("job_edit_menu.png")), {&job, sections->menu()});
    sections->menu()->hide();
    // The job's own calculation sheet (计算书…), for pdftoppm to turn into pages.
    job.showCalculationSheet();
    job.calculationSheetWindow()->resize(1100, 640);
    QTest::qWait(800);
    save(job.calculationSheetWindow(), dir.filePath(QStringLiteral("job_calculation_sheet.png")));
    const bool jobExported = job.calculationSheetWindow()->exportPdfTo(dir.filePath(QStringLiteral("工程计算书.pdf")));
    return exported && jobExported ? 0 : 1;
}
