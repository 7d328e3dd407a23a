// The job (工程) window as an estimator uses it: sections stored from the
// sheets, opened again, changed and stored, the file written at every change,
// and nothing lost when the program ends at once or a write fails.

#include "job_hands.h"

#include "jobs/job_io.h"
#include "sheets/catalog.h"
#include "ui/calculation_sheet_window.h"
#include "ui/job_window.h"
#include "ui/sheet_window.h"
#include "ui/table_model.h"
#include "ui/text.h"
#include "xlsx_reader.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>

using namespace roadworks;
using namespace roadworks::testing;

// Qt Test runs the private slots in the order declared here, with init() before each of them. Each
// test drives real windows through a WindowKeeper, which stands for one run of the program: where
// its block ends and a second keeper is made, the test plays a restart. What was stored is mostly
// checked by reading the job file back with fileJob, not by asking the window, so that a change
// held in memory alone does not pass.
class JobWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void sections_stored_from_two_sheets_are_reopened_changed_and_kept_over_a_restart();
    void the_label_offered_is_the_last_stretch_of_the_sheet_advanced();
    void a_refused_calculate_stores_nothing();
    void a_job_without_a_file_is_kept_for_recovery_and_offered_back();
    void recovery_declined_is_not_offered_again();
    void delete_undo_move_and_relabel_are_each_written_at_once();
    void a_header_field_is_written_when_it_is_left();
    void a_file_that_cannot_be_written_is_told_and_the_job_kept_for_recovery();
    void a_file_open_in_another_program_opens_read_only();
    void a_file_that_is_no_job_is_refused_and_the_job_on_screen_stays();
    void opening_a_section_over_inputs_not_stored_asks_first();
    void the_summary_adds_layers_across_sheets_and_totals_each_sheet();
    void export_to_excel_writes_the_workbook_to_the_file_named_in_its_dialog();
    void an_export_that_cannot_be_written_is_told_and_leaves_no_file();
    void the_calculation_sheet_prints_the_cover_the_summary_and_each_section_on_numbered_pages();
    void the_calculation_sheet_follows_the_job_while_it_shows();
    // Qt Test pairs a slot with the one of the same name plus "_data": the rows are filled first,
    // then the test runs once for each row. Renaming one of the two without the other breaks the
    // pair.
    void the_pdf_is_named_after_the_job_data();
    void the_pdf_is_named_after_the_job();
    void a_sheet_opened_from_a_section_names_its_pdf_after_the_label_data();
    void a_sheet_opened_from_a_section_names_its_pdf_after_the_label();

private:
    // Holds the folder the running test works in. A QTemporaryDir deletes its folder when
    // destroyed, so the files last as long as this pointer is not reassigned.
    std::unique_ptr<QTemporaryDir> m_home;
};

// Runs before every test and every data row. Assigning the new folder drops the one before, so no
// job file, lock or recovery copy passes from one test to the next.
void JobWindowTest::init() { m_home = freshHome(QStringLiteral("job_window_test")); }

// The 细粒式沥青 figures expected below fit cdmj less 0.35 times cscd: 1260 - 126 = 1134 here, and 1000
// - 70 = 930 for kCjsl2. Changing cdmj or cscd here changes the expected results, and their sum
// 2064, in several tests.
const FieldTexts kCjsl = {{"cdmj", "1260"}, {"cscd", "360"}, {"rxdmj", "540"}, {"zbpscd", "360"}};
const FieldTexts kCjsl2 = {{"cdmj", "1000"}, {"cscd", "200"}, {"rxdmj", "500"}, {"zbpscd", "100"}};
const FieldTexts kJtgcl = {{"Text3", "250"}, {"Text4", "120"}, {"Text12", "96"}, {"Text1", "4"}};

void JobWindowTest::sections_stored_from_two_sheets_are_reopened_changed_and_kept_over_a_restart()
{
    const QString path = m_home->filePath(QStringLiteral("人民路.rwjob"));
    {
        WindowKeeper windows;
        SheetWindow *cjsl = sheetOpened(windows, QStringLiteral("cjsl"));
        store(cjsl, kCjsl, QStringLiteral("K0+000～K0+180"));
        // Saved with one section in it. The two sections stored after this reach the file without
        // another save, which is what the count of 3 below proves.
        QVERIFY(windows.job().saveAs(path));
        store(cjsl, kCjsl2, QStringLiteral("K0+180～K0+360"));
        press(cjsl, QStringLiteral("退出"));
        SheetWindow *jtgcl = sheetOpened(windows, QStringLiteral("jtgcl"));
        store(jtgcl, kJtgcl, QStringLiteral("交叉口"));
        QCOMPARE(fileJob(path).sections.size(), std::size_t(3));

        // The first section, opened from the job window, shows its texts and
        // results; a change stored goes into it.
        press(jtgcl, QStringLiteral("退出"));
        // Sections are counted from 0 in the job's order. The sheet was closed with 退出 above, so
        // opening the section has to bring that same window back, now with the first section's
        // texts in place of the second's.
        windows.job().openSection(0);
        QVERIFY(cjsl->isVisible());
        QCOMPARE(fieldOf(cjsl, QStringLiteral("cdmj"))->text(), QStringLiteral("1260"));
        QCOMPARE(fieldOf(cjsl, QStringLiteral("xlslqsl"))->text(), QStringLiteral("1134"));
        typeInto(cjsl, QStringLiteral("cdmj"), QStringLiteral("1300"));
        // No answers are prepared because no question is expected: the sheet already belongs to a
        // section, so Ctrl+S stores into it without asking for a label.
        Answers none({});
        pressCtrlS(cjsl);
        QVERIFY2(none.asked().isEmpty(), qPrintable(none.asked().join('|')));
        // 40 more of cdmj gives 40 more here: 1134 + 40 = 1174.
        QCOMPARE(fieldOf(cjsl, QStringLiteral("xlslqsl"))->text(), QStringLiteral("1174"));
        const Job kept = fileJob(path);
        // Still 3 sections: the change replaced the first one instead of adding a fourth. Its
        // label is unchanged, and the second section, from the same sheet, keeps its own 1000.
        QCOMPARE(kept.sections.size(), std::size_t(3));
        QCOMPARE(kept.sections[0].texts.at("cdmj"), std::string("1300"));
        QCOMPARE(kept.sections[0].label, std::string("K0+000～K0+180"));
        QCOMPARE(kept.sections[1].texts.at("cdmj"), std::string("1000"));
        windows.endProgram();
    }
    // A second keeper has none of the first one's windows, so all that is checked from here on
    // comes from the file at path.
    WindowKeeper again;
    QVERIFY(again.openJob(path));
    JobModel &model = again.job().model();
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(cell(model, 0, JobModel::Label), QStringLiteral("K0+000～K0+180"));
    QCOMPARE(cell(model, 2, JobModel::Label), QStringLiteral("交叉口"));
    QCOMPARE(cell(model, 2, JobModel::Sheet), QStringLiteral("交通工程量"));
    QVERIFY2(cell(model, 0, JobModel::MainResult).contains(QStringLiteral("1174")),
             qPrintable(cell(model, 0, JobModel::MainResult)));
    // The crossing's main result is its sheet's headline, the paint in all.
    QVERIFY2(cell(model, 2, JobModel::MainResult).startsWith(QStringLiteral("热融漆总量 ")),
             qPrintable(cell(model, 2, JobModel::MainResult)));
}

void JobWindowTest::the_label_offered_is_the_last_stretch_of_the_sheet_advanced()
{
    WindowKeeper windows;
    SheetWindow *cjsl = sheetOpened(windows, QStringLiteral("cjsl"));
    // store gives back what was asked on the way, here the label proposed. The first section has
    // nothing to follow on from, so the proposal is empty.
    QCOMPARE(store(cjsl, kCjsl, QStringLiteral("K0+000～K0+180")), QStringList{QString()});
    // With an empty label the proposal is taken as it stands. The next one starts where the last
    // ended and has the same length: after K0+000～K0+180, 180 long, comes K0+180～K0+360, and then
    // K0+360～K0+540.
    QCOMPARE(store(cjsl, kCjsl2, QString()), QStringList{QStringLiteral("K0+180～K0+360")});
    // A section stored anew is not the one the sheet stores into next.
    QCOMPARE(store(cjsl, kCjsl2, QString()), QStringList{QStringLiteral("K0+360～K0+540")});
    QCOMPARE(windows.job().model().rowCount(), 3);
}

void JobWindowTest::a_refused_calculate_stores_nothing()
{
    WindowKeeper windows;
    SheetWindow *cjsl = sheetOpened(windows, QStringLiteral("cjsl"));
    FieldTexts typed = kCjsl;
    // 1e308 is close to the largest double, about 1.8e308, so multiplying it by 2 already
    // overflows. The other inputs stay valid, which leaves this field as the reason for the
    // refusal.
    typed[QStringLiteral("ehssdw")] = QStringLiteral("1e308");
    typeAll(cjsl, typed);
    Answers answers({Answer{}});
    pressCtrlS(cjsl);
    QCOMPARE(answers.asked().size(), 1); // the refusal, and no label asked for
    QCOMPARE(windows.job().model().rowCount(), 0);
}

void JobWindowTest::a_job_without_a_file_is_kept_for_recovery_and_offered_back()
{
    QString recovery;
    {
        WindowKeeper windows;
        store(sheetOpened(windows, QStringLiteral("cjsl")), kCjsl, QStringLiteral("K0+000～K0+180"));
        store(sheetOpened(windows, QStringLiteral("cjsl")), kCjsl2, QStringLiteral("K0+180～K0+360"));
        // The path is kept in a variable outside the block, though the store it comes from belongs
        // to the first run. saveAs was not called, so this copy is the job's one place on disk.
        recovery = windows.job().store().recoveryPath();
#ifndef _WIN32
        // Makes sure the recovery copy lands in the test's own folder and not among the files of
        // whoever runs the tests.
        QVERIFY(recovery.startsWith(m_home->path()));
#endif
        QCOMPARE(fileJob(recovery).sections.size(), std::size_t(2));
        windows.endProgram();
    }
    WindowKeeper again;
    // The answer has to be ready before job() is called, because the question comes up during that
    // first call.
    Answers answers({{QStringLiteral("恢复")}});
    JobWindow &job = again.job();
    QCOMPARE(answers.asked().size(), 1);
    // The question names how many sections would come back, 2 here, so that the user can tell
    // which work is meant.
    QVERIFY2(answers.asked()[0].contains(QStringLiteral("共 2 段")), qPrintable(answers.asked()[0]));
    QCOMPARE(job.model().rowCount(), 2);
    QCOMPARE(cell(job.model(), 1, JobModel::Label), QStringLiteral("K0+180～K0+360"));
}

void JobWindowTest::recovery_declined_is_not_offered_again()
{
    {
        WindowKeeper windows;
        store(sheetOpened(windows, QStringLiteral("cjsl")), kCjsl, QStringLiteral("K0+000～K0+180"));
    }
    {
        WindowKeeper again;
        // 放弃 answers the offer in the second run. The job starts empty, and the third run below
        // shows that the copy is no longer offered.
        Answers answers({{QStringLiteral("放弃")}});
        QCOMPARE(again.job().model().rowCount(), 0);
        QCOMPARE(answers.asked().size(), 1);
    }
    WindowKeeper third;
    // An empty list of answers, compared with an empty list of questions: the third run has to
    // start without a dialog.
    Answers answers({});
    third.job();
    QCOMPARE(answers.asked(), QStringList());
}

void JobWindowTest::delete_undo_move_and_relabel_are_each_written_at_once()
{
    const QString path = m_home->filePath(QStringLiteral("job.rwjob"));
    WindowKeeper windows;
    SheetWindow *cjsl = sheetOpened(windows, QStringLiteral("cjsl"));
    // Three sections with equal inputs differ in their labels alone, so the order of labels in the
    // file tells exactly which section was deleted, moved or copied.
    for (const char *label : {"一", "二", "三"})
        store(cjsl, kCjsl, QString::fromUtf8(label));
    JobWindow &job = windows.job();
    QVERIFY(job.saveAs(path));
    // Key presses reach shortcuts and the focused view reliably just when the window is active, so
    // this comes before the first keyClick.
    QVERIFY(activate(&job));
    QTableView *view = job.sectionsView();
    // Reads the file again at each call. A comparison right after a key press therefore fails if
    // the change was made in the model but not yet written.
    const auto labels = [&path] {
        QStringList kept;
        for (const Section &section : fileJob(path).sections)
            kept << qstr(section.label);
        return kept;
    };
    view->setFocus();
    view->setCurrentIndex(job.model().index(0, JobModel::Label));
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(labels(), (QStringList{"二", "三"}));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(labels(), (QStringList{"一", "二", "三"}));
    // Chooses the row again instead of relying on where the current row stands after the delete
    // and undo.
    view->setCurrentIndex(job.model().index(0, JobModel::Label));
    QTest::keyClick(view, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(labels(), (QStringList{"二", "一", "三"}));
    // The current row moves along with its section, so pressing Alt+Down again would go on moving
    // the same one. The number shown is the position from 1, so row 1 reads "2".
    QCOMPARE(view->currentIndex().row(), 1);
    QCOMPARE(cell(job.model(), 1, JobModel::Number), QStringLiteral("2"));
    // Copies the current section and puts the copy right below it: 一 is at row 1, the copy comes
    // in at row 2 and 三 moves down to row 3. The relabel below goes to row 2, so it must change
    // the copy and leave the original.
    QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(labels(), (QStringList{"二", "一", "一", "三"}));
    QVERIFY(job.model().setData(job.model().index(2, JobModel::Label), QStringLiteral("K0+050"), Qt::EditRole));
    QCOMPARE(labels(), (QStringList{"二", "一", "K0+050", "三"}));
}

void JobWindowTest::a_header_field_is_written_when_it_is_left()
{
    const QString path = m_home->filePath(QStringLiteral("job.rwjob"));
    WindowKeeper windows;
    JobWindow &job = windows.job();
    QVERIFY(job.saveAs(path));
    job.show();
    QVERIFY(activate(&job));
    typeInto(&job, QStringLiteral("gcmc"), QStringLiteral("人民路改造"));
    typeInto(&job, QStringLiteral("shr"), QStringLiteral("李四"));
    // QTRY_COMPARE keeps the event loop running and reads the file again until it matches or the
    // time is up, so the write may come a little after the field is left.
    QTRY_COMPARE(fileJob(path).header.name, std::string("人民路改造"));
    QTRY_COMPARE(fileJob(path).header.checker, std::string("李四"));
    QCOMPARE(job.windowTitle(), QStringLiteral("工程 - 人民路改造"));
    // The date of a new job is today's, as 编制日期 is written.
    QCOMPARE(fileJob(path).header.date, QDate::currentDate().toString(Qt::ISODate).toStdString());
}

void JobWindowTest::a_file_that_cannot_be_written_is_told_and_the_job_kept_for_recovery()
{
    const QString folder = m_home->filePath(QStringLiteral("gone"));
    const QString path = folder + QStringLiteral("/job.rwjob");
    QVERIFY(QDir().mkpath(folder));
    WindowKeeper windows;
    SheetWindow *cjsl = sheetOpened(windows, QStringLiteral("cjsl"));
    store(cjsl, kCjsl, QStringLiteral("一"));
    JobWindow &job = windows.job();
    // Saved while the folder still exists, so the job has a path and the later failure is one of
    // writing to a file already in use.
    QVERIFY(job.saveAs(path));
    // The folder vanishes, as a stick pulled out; on Windows the open lock
    // file keeps it, and a folder in the file's place fails the same way.
#ifdef _WIN32
    const auto breakFile = [&path] { QVERIFY(QFile::remove(path) && QDir().mkdir(path)); };
    // Undoes breakFile: the empty folder in the file's place is removed, which frees the name for
    // the next write.
    const auto mendFile = [&path] { QVERIFY(QDir().rmdir(path)); };
#else
    // Takes away the job file together with its folder. mendFile brings back an empty folder, so
    // the next write has to create the whole file again.
    const auto breakFile = [&folder] { QVERIFY(QDir(folder).removeRecursively()); };
    const auto mendFile = [&folder] { QVERIFY(QDir().mkpath(folder)); };
#endif
    breakFile();
    const QStringList asked = store(cjsl, kCjsl2, QStringLiteral("二"));
    // Two questions: the label at index 0, then the message about the failed write at index 1,
    // which names the place in the platform's own separators.
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked[1].startsWith(QStringLiteral("无法保存工程：") + QDir::toNativeSeparators(folder)),
             qPrintable(asked[1]));
    // The recovery copy holds the whole job, the section saved before the failure as well as the
    // one whose write failed.
    QCOMPARE(fileJob(job.store().recoveryPath()).sections.size(), std::size_t(2));
    // Told once; the next change tries again, quietly, and keeps recovering.
    QCOMPARE(store(cjsl, kCjsl2, QStringLiteral("三")).size(), 1);
    QCOMPARE(fileJob(job.store().recoveryPath()).sections.size(), std::size_t(3));
    mendFile();
    store(cjsl, kCjsl2, QStringLiteral("四"));
    // All 4 sections are in the file, including 二 and 三 stored while it could not be written: a
    // write puts down the whole job, not the last change. Once it succeeds the recovery copy is
    // removed, so it would not be offered at the next start.
    QCOMPARE(fileJob(path).sections.size(), std::size_t(4));
    QVERIFY(!QFileInfo::exists(job.store().recoveryPath()));
}

void JobWindowTest::a_file_open_in_another_program_opens_read_only()
{
    const QString path = m_home->filePath(QStringLiteral("shared.rwjob"));
    Job shared;
    shared.sections.push_back({.sheet = "cjsl", .label = "K0+000", .texts = {{"cdmj", "100"}}});
    // saveJob returns something empty on success, so empty() here means that the file was written.
    QVERIFY(saveJob(shared, path.toStdString()).empty());
    // Plays the other program by holding the lock file beside the job, its path plus ".lock". A
    // QLockFile held by one object keeps out others in the same process too, so a second process
    // is not needed. The name has to match the one the job window uses.
    QLockFile other(path + QStringLiteral(".lock"));
    QVERIFY(other.tryLock(0));
    WindowKeeper windows;
    // One answer for the notice at opening and one for the refusal to store. The counts 1 and 2
    // below tell which step asked.
    Answers answers({Answer{}, Answer{}});
    QVERIFY(windows.openJob(path));
    QCOMPARE(answers.asked().size(), 1);
    QVERIFY2(answers.asked()[0].contains(QStringLiteral("只读")), qPrintable(answers.asked()[0]));
    QVERIFY(windows.job().model().readOnly());
    SheetWindow *cjsl = sheetOpened(windows, QStringLiteral("cjsl"));
    typeAll(cjsl, kCjsl);
    pressCtrlS(cjsl);
    QCOMPARE(answers.asked().size(), 2);
    QVERIFY2(answers.asked()[1].contains(QStringLiteral("另存为")), qPrintable(answers.asked()[1]));
    // Compares the whole job, not just the number of sections, so any write into the locked file
    // that changed its content would show.
    QCOMPARE(fileJob(path), shared);
}

void JobWindowTest::a_file_that_is_no_job_is_refused_and_the_job_on_screen_stays()
{
    const QString path = m_home->filePath(QStringLiteral("notes.rwjob"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Well-formed JSON with a different format value: the refusal must come from what the file
    // says it is, not from a parse error.
    file.write("{\"format\": \"something else\"}");
    file.close();
    WindowKeeper windows;
    store(sheetOpened(windows, QStringLiteral("cjsl")), kCjsl, QStringLiteral("一"));
    const QString good = m_home->filePath(QStringLiteral("good.rwjob"));
    // Gives the job on screen a path of its own. Without it, the last check could not tell a path
    // that was kept from one that was lost.
    QVERIFY(windows.job().saveAs(good));
    Answers answers({Answer{}});
    QVERIFY(!windows.openJob(path));
    QCOMPARE(answers.asked().size(), 1);
    QVERIFY2(answers.asked()[0].startsWith(QStringLiteral("不是工程文件")), qPrintable(answers.asked()[0]));
    QCOMPARE(windows.job().model().rowCount(), 1);
    QCOMPARE(windows.job().store().path(), good);
}

void JobWindowTest::opening_a_section_over_inputs_not_stored_asks_first()
{
    WindowKeeper windows;
    SheetWindow *cjsl = sheetOpened(windows, QStringLiteral("cjsl"));
    store(cjsl, kCjsl, QStringLiteral("一"));
    // Typed but not stored, so the sheet now differs from the section it belongs to. That
    // difference is what makes opening a section ask.
    typeInto(cjsl, QStringLiteral("cdmj"), QStringLiteral("777"));
    {
        // 取消 leaves the sheet as it was, with 777 still in the field. The block ends these answers
        // before the next ones are set up.
        Answers answers({{QStringLiteral("取消")}});
        windows.job().openSection(0);
        QCOMPARE(answers.asked().size(), 1);
        QCOMPARE(fieldOf(cjsl, QStringLiteral("cdmj"))->text(), QStringLiteral("777"));
    }
    Answers answers({{QStringLiteral("替换")}});
    windows.job().openSection(0);
    QCOMPARE(fieldOf(cjsl, QStringLiteral("cdmj"))->text(), QStringLiteral("1260"));
    // What was opened is kept: opening it again asks nothing.
    windows.job().openSection(0);
    // Still one question in all: after 替换 the sheet shows just what is stored, so opening the
    // section a second time loses nothing.
    QCOMPARE(answers.asked().size(), 1);
}

void JobWindowTest::the_summary_adds_layers_across_sheets_and_totals_each_sheet()
{
    WindowKeeper windows;
    SheetWindow *cjsl = sheetOpened(windows, QStringLiteral("cjsl"));
    store(cjsl, kCjsl, QStringLiteral("一"));
    store(cjsl, kCjsl2, QStringLiteral("二"));
    JobWindow &job = windows.job();
    job.fillSummary();
    TableModel &summary = job.summaryModel();
    QCOMPARE(summary.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("项目"));
    bool found = false;
    for (int row = 0; row < summary.rowCount(); ++row)
        if (cell(summary, row, 0) == QStringLiteral("细粒式沥青")) {
            // Column 3 is the quantity added over both sections and column 4 the count, 2, for the
            // two sections that have the item.
            QCOMPARE(cell(summary, row, 3), QStringLiteral("2064")); // 1134 + 930
            QCOMPARE(cell(summary, row, 4), QStringLiteral("2"));
            found = true;
        }
    QVERIFY(found);
    // The choice is looked up by the sheet's id, not by its position in the list. The same model
    // then shows one row for each of the two sections and 合计 below them, 3 rows in all.
    job.summaryChoice()->setCurrentIndex(job.summaryChoice()->findData(QStringLiteral("cjsl")));
    QCOMPARE(summary.rowCount(), 3);
    QCOMPARE(summary.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("细粒式沥青（平方米）"));
    QCOMPARE(cell(summary, 2, 0), QStringLiteral("合计"));
    QCOMPARE(cell(summary, 0, 0), QStringLiteral("一"));
    // The 合计 row is the view's own font, in bold, not the application's default.
    const QFont total = summary.data(summary.index(2, 0), Qt::FontRole).value<QFont>();
    const QFont shown = job.findChild<QTableView *>(QStringLiteral("summary"))->font();
    QVERIFY(total.bold());
    QCOMPARE(total.family(), shown.family());
    QCOMPARE(total.pointSizeF(), shown.pointSizeF());
    // Numbers right-aligned, labels as they come.
    const auto alignment = [&summary](int row, int column) {
        return Qt::Alignment(summary.data(summary.index(row, column), Qt::TextAlignmentRole).toInt());
    };
    QVERIFY(alignment(2, 1) & Qt::AlignRight);
    QVERIFY(alignment(0, 1) & Qt::AlignRight);
    QVERIFY(!(alignment(0, 0) & Qt::AlignRight));
    QVERIFY(!(alignment(2, 0) & Qt::AlignRight));
}

// The action of the job window's menu 工程 with that text.
QAction *jobMenuAction(JobWindow &job, const QString &text)
{
    // The menu is matched by the start of its text, so a mnemonic after 工程 does not matter, but
    // the action's text must match in full, with its "…".
    for (QAction *menu : job.menuBar()->actions())
        if (menu->menu() && menu->text().startsWith(QStringLiteral("工程")))
            for (QAction *action : menu->menu()->actions())
                if (action->text() == text)
                    return action;
    // Callers check for null before they use the action, so a renamed menu entry fails the test
    // instead of crashing it.
    return nullptr;
}

void JobWindowTest::export_to_excel_writes_the_workbook_to_the_file_named_in_its_dialog()
{
    WindowKeeper windows;
    SheetWindow *cjsl = sheetOpened(windows, QStringLiteral("cjsl"));
    store(cjsl, kCjsl, QStringLiteral("一"));
    // A label beginning with "=" would be read as a formula if it were typed into Excel. It is
    // used here to check that the workbook holds it as text.
    store(cjsl, kCjsl2, QStringLiteral("=二"));
    JobWindow &job = windows.job();
    QAction *action = jobMenuAction(job, QStringLiteral("导出Excel…"));
    QVERIFY(action);
    QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));

    // Cancelled, it writes nothing; named, it writes there with ".xlsx" added.
    const QString named = m_home->filePath(QStringLiteral("人民路"));
    QString title;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    // An empty string cancels the dialog, any other text is the file name to accept. The handler
    // must be set before trigger(), which does not return while the modal dialog is open. The
    // handler takes its own copy of typed, as it runs later than the line that sets it up.
    const auto answered = [&](const QString &typed) {
        whenModal([&, typed](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            title = dialog->windowTitle();
            mode = dialog->acceptMode();
            if (typed.isEmpty()) {
                dialog->reject();
                return;
            }
            answerFileDialog(dialog, typed);
        });
        action->trigger();
    };
    // The cancelled run comes first, while no file can be there yet, so a file found after it
    // could have come from nowhere else.
    answered(QString());
    QCOMPARE(title, QStringLiteral("导出Excel"));
    QCOMPARE(mode, QFileDialog::AcceptSave);
    QVERIFY(!QFileInfo::exists(named + QStringLiteral(".xlsx")));
    answered(named);
    const QString file = named + QStringLiteral(".xlsx");
    QVERIFY2(QFileInfo::exists(file), qPrintable(file));

    const std::optional<std::vector<XlsxSheet>> sheets = readXlsx(file.toStdString());
    if (!sheets)
        QSKIP("unzip cannot read the workbook");
    // Three sheets: the summary first, one for cjsl, the single sheet used in this job, and the
    // 计算书 last.
    QCOMPARE(sheets->size(), std::size_t(3));
    QCOMPARE(qstr(sheets->front().name), QStringLiteral("汇总"));
    QCOMPARE(qstr(sheets->back().name), QStringLiteral("计算书"));
    const XlsxSheet &items = sheets->front();
    bool found = false;
    // Cells are counted from 1 and row 1 has the headings, so the items start at row 2. The loop
    // ends at the first row whose first cell is missing.
    for (int row = 2; items.at(row, 1); ++row)
        if (items.at(row, 1)->text == "细粒式沥青") {
            QCOMPARE(items.at(row, 4)->number, 2064.0); // 1134 + 930, as the 汇总 tab shows it
            found = true;
        }
    QVERIFY(found);
    // The second section stands in row 4 and 合计 follows in row 5, so the first section is in row
    // 3.
    const XlsxSheet &cjslSheet = (*sheets)[1];
    QCOMPARE(cjslSheet.at(4, 1)->kind, XlsxCell::Text);
    QCOMPARE(qstr(cjslSheet.at(4, 1)->text), QStringLiteral("=二"));
    QCOMPARE(qstr(cjslSheet.at(5, 1)->text), QStringLiteral("合计"));
}

void JobWindowTest::an_export_that_cannot_be_written_is_told_and_leaves_no_file()
{
    WindowKeeper windows;
    SheetWindow *cjsl = sheetOpened(windows, QStringLiteral("cjsl"));
    store(cjsl, kCjsl, QStringLiteral("一"));
    // The folder is not created, so the workbook has nowhere to go. The last check makes sure that
    // the export did not create it either.
    const QString folder = m_home->filePath(QStringLiteral("无此文件夹"));
    Answers answers({Answer{}});
    QVERIFY(!windows.job().exportWorkbook(folder + QStringLiteral("/工程.xlsx")));
    QCOMPARE(answers.asked().size(), 1);
    QVERIFY2(answers.asked()[0].startsWith(QStringLiteral("无法写入文件：") +
                                           QDir::toNativeSeparators(folder + QStringLiteral("/工程.xlsx")) +
                                           QStringLiteral("（")),
             qPrintable(answers.asked()[0]));
    QVERIFY(!QFileInfo::exists(folder));
}

namespace {

// A job of three sections over two sheets, its file written to `path`.
Job roadJob(const std::string &name)
{
    // Builds the job in memory and writes nothing; jobFile below puts it on disk.
    Job job;
    job.header = {.name = name,
                  .number = "RW-2026-07",
                  .preparer = "张三",
                  .checker = "李四",
                  .date = "2026-12-21",
                  .note = {},
                  .unknown = {}};
    const auto texts = [](const FieldTexts &typed) {
        std::map<std::string, std::string> out;
        for (const auto &[field, text] : typed)
            out[field.toStdString()] = text.toStdString();
        return out;
    };
    // The two cjsl sections have the jtgcl one between them, so a printout that grouped its
    // sections by sheet instead of keeping the job's order would be noticed.
    job.sections = {{"cjsl", "K0+000～K0+180", texts(kCjsl), {}},
                    {"jtgcl", "交叉口", texts(kJtgcl), {}},
                    {"cjsl", "K0+180～K0+360", texts(kCjsl2), {}}};
    return job;
}

QString jobFile(const QTemporaryDir &home, const QString &file, const Job &job)
{
    const QString path = home.filePath(file);
    // An empty path tells the caller that the file could not be written.
    return saveJob(job, path.toStdString()).empty() ? path : QString();
}

// Whether a line of the page holds these texts in this order, blanks between.
bool hasRow(const QString &page, const QStringList &cells)
{
    // Escaped so that a text is matched as it is written: the point in "0.035" stands for a point
    // and not for any character.
    QStringList quoted;
    for (const QString &cell : cells)
        quoted << QRegularExpression::escape(cell);
    // The ends must be blanks or the edge of a line, so a cell does not match inside a longer one:
    // "2064" is not found in "12064".
    return QRegularExpression(QStringLiteral("(^|\\s)") + quoted.join(QStringLiteral("\\s+")) +
                                  QStringLiteral("(\\s|$)"),
                              QRegularExpression::MultilineOption)
        .match(page)
        .hasMatch();
}

} // namespace

void JobWindowTest::the_calculation_sheet_prints_the_cover_the_summary_and_each_section_on_numbered_pages()
{
    WindowKeeper windows;
    JobWindow &job = windows.job();
    QVERIFY(job.openFile(jobFile(*m_home, QStringLiteral("人民路.rwjob"), roadJob("人民路改造"))));
    QAction *action = jobMenuAction(job, QStringLiteral("计算书…"));
    QVERIFY(action);
    QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    action->trigger();
    auto *sheet = job.findChild<CalculationSheetWindow *>();
    QVERIFY(sheet);
    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->windowTitle(), QStringLiteral("人民路改造 计算书"));
    QVERIFY(sheet->text().startsWith(QStringLiteral("工程量计算书\n\n工程名称：人民路改造\n")));
    QVERIFY(buttonCaptioned(sheet, QStringLiteral("打印…")));
    QVERIFY(buttonCaptioned(sheet, QStringLiteral("导出PDF…")));

    const QString pdf = m_home->filePath(QStringLiteral("计算书.pdf"));
    QVERIFY(sheet->exportPdfTo(pdf));
    // An empty list means that the PDF could not be turned into text, and the rest is then
    // skipped. What was checked before this, the window and the export itself, still counts.
    const QStringList pages = pdfPages(pdf);
    if (pages.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const int count = int(pages.size());
    QVERIFY2(count >= 4, qPrintable(QString::number(count)));
    for (int i = 0; i < count; ++i) {
        const QString &page = pages[i];
        // The head first on every page. (Where a table row goes on over the
        // page, Qt draws the whole of its cell on both pages, clipped: pdftotext
        // may read the clipped line beside the head.)
        QVERIFY2(page.trimmed().startsWith(QStringLiteral("人民路改造")), qPrintable(page));
        // pdftotext gives the blanks of the foot or not, as the face spaces them.
        QCOMPARE(page.trimmed().section(QLatin1Char('\n'), -1).remove(QRegularExpression(QStringLiteral("\\s"))),
                 QStringLiteral("第%1页共%2页").arg(i + 1).arg(count));
    }
    // The cover alone on page 1.
    const QString &cover = pages[0];
    for (const QString &line :
         {QStringLiteral("工程量计算书"), QStringLiteral("工程名称：人民路改造"),
          QStringLiteral("工程编号：RW-2026-07"), QStringLiteral("编制人：张三"), QStringLiteral("审核人：李四"),
          QStringLiteral("编制日期：2026-12-21"), QStringLiteral("编制 ____ 审核 ____ 日期 ____")})
        QVERIFY2(cover.contains(line), qPrintable(line + QStringLiteral(" not in ") + cover));
    // The note in roadJob is empty, so its caption must be left out as well.
    QVERIFY(!cover.contains(QStringLiteral("备注")));
    QVERIFY(!cover.contains(QStringLiteral("合计")));
    // The 汇总 from page 2: cjsl's 合计 of 细粒式沥青 (1134 + 930) and the items.
    const QString &summary = pages[1];
    QVERIFY2(hasRow(summary, {QStringLiteral("合计"), QStringLiteral("2064")}), qPrintable(summary));
    QVERIFY2(hasRow(summary, {QStringLiteral("细粒式沥青"), QStringLiteral("0.035"), QStringLiteral("平方米"),
                              QStringLiteral("2064"), QStringLiteral("2")}),
             qPrintable(summary));
    QVERIFY(summary.contains(QStringLiteral("全部项目")));
    // Then every section in the job's order, each once.
    const QString road = qstr(findSheet("cjsl")->window.caption);
    const QString traffic = qstr(findSheet("jtgcl")->window.caption);
    // Leaves out the cover and the summary and joins the other pages, since where a section starts
    // depends on how the pages break.
    const QString parts = pages.mid(2).join(QLatin1Char('\f'));
    const qsizetype first = parts.indexOf(QStringLiteral("1. K0+000～K0+180 （%1）").arg(road));
    const qsizetype second = parts.indexOf(QStringLiteral("2. 交叉口 （%1）").arg(traffic));
    const qsizetype third = parts.indexOf(QStringLiteral("3. K0+180～K0+360 （%1）").arg(road));
    // indexOf gives -1 for a heading that is missing. With first at 0 or more and the three
    // rising, a missing second or third fails here too.
    QVERIFY2(first >= 0 && first < second && second < third, qPrintable(parts));
    QVERIFY(!pages[0].contains(QStringLiteral("1. K0+000")) && !pages[1].contains(QStringLiteral("1. K0+000")));
    QCOMPARE(parts.count(QStringLiteral("计算时间：")), 3);
}

void JobWindowTest::the_calculation_sheet_follows_the_job_while_it_shows()
{
    WindowKeeper windows;
    JobWindow &job = windows.job();
    QVERIFY(job.openFile(jobFile(*m_home, QStringLiteral("人民路.rwjob"), roadJob("人民路改造"))));
    job.show();
    job.showCalculationSheet();
    CalculationSheetWindow *sheet = job.calculationSheetWindow();
    QVERIFY(sheet->text().contains(QStringLiteral("=== 2. 交叉口 （")));
    // Index 1 is the section printed as number 2. The sheet's text is read again right after, with
    // no call to refresh it, so the window must have followed the model by itself.
    QVERIFY(job.model().relabel(1, "K0+000 路口"));
    QVERIFY(sheet->text().contains(QStringLiteral("=== 2. K0+000 路口 （")));
    QVERIFY(!sheet->text().contains(QStringLiteral("交叉口")));
    typeInto(&job, QStringLiteral("gcmc"), QStringLiteral("人民路"));
    // Sends the signal directly, so that the header is taken over now and the checks below need
    // not wait for the field to lose focus.
    emit job.findChild<QLineEdit *>(QStringLiteral("gcmc"))->editingFinished();
    QVERIFY(sheet->text().contains(QStringLiteral("工程名称：人民路\n")));
    QCOMPARE(sheet->pageHead(), QStringLiteral("人民路"));
    QCOMPARE(QFileInfo(sheet->suggestedPdfPath()).fileName(), QStringLiteral("人民路.pdf"));
}

void JobWindowTest::the_pdf_is_named_after_the_job_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("pdf");
    // The name and the file differ on purpose, so the result shows which of the two was used: the
    // job's name goes before the file's.
    QTest::newRow("its name") << QStringLiteral("人民路改造") << QStringLiteral("rmlu.rwjob")
                              << QStringLiteral("人民路改造") << QStringLiteral("人民路改造.pdf");
    QTest::newRow("no name: its file's") << QString() << QStringLiteral("人民路.rwjob") << QStringLiteral("人民路")
                                         << QStringLiteral("人民路.pdf");
    QTest::newRow("neither") << QString() << QString() << QStringLiteral("工程") << QStringLiteral("工程.pdf");
    // Each of the nine characters becomes one underscore in the file name, while the page head and
    // the title keep the name as it was typed.
    QTest::newRow("characters a file name cannot hold")
        << QStringLiteral("A/B\\C:D*E?F\"G<H>I|J") << QString() << QStringLiteral("A/B\\C:D*E?F\"G<H>I|J")
        << QStringLiteral("A_B_C_D_E_F_G_H_I_J.pdf");
}

void JobWindowTest::the_pdf_is_named_after_the_job()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(QString, head);
    QFETCH(QString, pdf);
    WindowKeeper windows;
    JobWindow &job = windows.job();
    // An empty file column means a job that was not saved. Its name is then set through the model,
    // as there is no file to open it from.
    if (file.isEmpty()) {
        JobHeader header = job.model().job().header;
        header.name = name.toStdString();
        QVERIFY(job.model().setHeader(header, QStringLiteral("修改工程名称")));
    } else {
        QVERIFY(job.openFile(jobFile(*m_home, file, roadJob(name.toStdString()))));
    }
    CalculationSheetWindow *sheet = job.calculationSheetWindow();
    QCOMPARE(job.jobName(), head);
    QCOMPARE(sheet->pageHead(), head);
    QCOMPARE(sheet->windowTitle(), head + QStringLiteral(" 计算书"));
    // In the documents folder, as every calculation sheet's PDF is offered first.
    QCOMPARE(QFileInfo(sheet->suggestedPdfPath()).fileName(), pdf);
}

void JobWindowTest::a_sheet_opened_from_a_section_names_its_pdf_after_the_label_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("pdf");
    QTest::newRow("a chainage") << QStringLiteral("K0+000～K0+180") << QStringLiteral("K0+000～K0+180.pdf");
    QTest::newRow("a part with a slash") << QStringLiteral("左幅/人行道") << QStringLiteral("左幅_人行道.pdf");
    QTest::newRow("no label: the window's title")
        << QString() << qstr(findSheet("cjsl")->window.caption) + QStringLiteral(" 计算书.pdf");
}

void JobWindowTest::a_sheet_opened_from_a_section_names_its_pdf_after_the_label()
{
    QFETCH(QString, label);
    QFETCH(QString, pdf);
    WindowKeeper windows;
    JobWindow &job = windows.job();
    Job road = roadJob("人民路改造");
    // Changed before the job is written, so the label reaches the sheet through the file and
    // openSection, as in ordinary use.
    road.sections[0].label = label.toStdString();
    QVERIFY(job.openFile(jobFile(*m_home, QStringLiteral("人民路.rwjob"), road)));
    job.openSection(0);
    // Asks for the cjsl window after the section was opened. It has to be the window openSection
    // filled, or the PDF name would not follow the label.
    auto *cjsl = qobject_cast<SheetWindow *>(windows.open(QStringLiteral("cjsl")));
    QVERIFY(cjsl);
    QCOMPARE(QFileInfo(cjsl->calculationSheetWindow()->suggestedPdfPath()).fileName(), pdf);
    // Stored as a new section, the sheet is no longer that section's.
    Answers answers({{QString(), QStringLiteral("K1")}});
    cjsl->storeAsNewSection();
    QCOMPARE(QFileInfo(cjsl->calculationSheetWindow()->suggestedPdfPath()).fileName(),
             qstr(findSheet("cjsl")->window.caption) + QStringLiteral(" 计算书.pdf"));
}

// Supplies main() with the application object that widgets need. As the class is declared in a
// .cpp file, moc's output for it is included below, after the class.
QTEST_MAIN(JobWindowTest)
#include "job_window_test.moc"
