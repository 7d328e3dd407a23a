// Nothing an estimator did to a job is lost or overwritten by mistake: a
// sheet says which section it holds and lets go of it, every change can be
// undone and done again and is written exactly once, leaving a job whose
// save failed asks first, a file from outside is never swallowed, and the
// dialogs start where the job is.

#include "job_hands.h"

#include "jobs/job_io.h"
#include "jobs/job_lock.h"
#include "ui/calculation_sheet_window.h"
#include "ui/job_window.h"
#include "ui/start_folder.h"
#include "ui/table_model.h"
#include "ui/text.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstring>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace roadworks;
using namespace roadworks::testing;

namespace {

// The two sets differ in all four fields, so one value tells the sections apart: a cdmj of 1260
// comes from kFirst, 1000 from kSecond.
const FieldTexts kFirst = {{"cdmj", "1260"}, {"cscd", "360"}, {"rxdmj", "540"}, {"zbpscd", "360"}};
const FieldTexts kSecond = {{"cdmj", "1000"}, {"cscd", "200"}, {"rxdmj", "500"}, {"zbpscd", "100"}};

// The file name backupPath gives for a job file, so a test can read the version that was replaced
// by the last write.
QString backupOf(const QString &path) { return QString::fromStdString(backupPath(path.toStdString())); }

// The job window's menu command whose text begins so ("撤销", "另存为…").
QAction *commandOf(JobWindow &job, const QString &text)
{
    // Looks one level deep, in the menus of the menu bar, and takes the first match. The beginning
    // of the text has to do, since 撤销 carries the name of the change after it, as in "撤销 删除第 2 段".
    // Null when no entry matches.
    for (QAction *menu : job.menuBar()->actions())
        if (menu->menu())
            for (QAction *action : menu->menu()->actions())
                if (action->text().startsWith(text))
                    return action;
    return nullptr;
}

// A key pressed in the job window's table of sections, on that row.
void keyOnRow(JobWindow &job, int row, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    // A QVERIFY that fails here returns from this helper alone and the calling test runs on, so a
    // caller that must stop asks QTest::currentTestFailed().
    QVERIFY(activate(&job));
    QTableView *view = job.sectionsView();
    view->setFocus();
    // Rows count from 0 while the window's captions count from 1: row 1 is "第 2 段". The current
    // cell is set before the key, because the key acts on the current row.
    view->setCurrentIndex(job.model().index(row, JobModel::Label));
    QTest::keyClick(view, key, modifiers);
}

// F2 on the row, the label typed over, Enter.
void relabelByKeys(JobWindow &job, int row, const QString &label)
{
    keyOnRow(job, row, Qt::Key_F2);
    // The editor belongs to the view, which deletes it in its own time. The QPointer turns null
    // when that happens, so the wait at the end does not touch a deleted widget.
    const QPointer<QWidget> editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit *>(editor));
    // The old label is selected first, so the typed text replaces it instead of being added to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeKeys(editor, label);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view takes the editor's text once the key has been handled, and
    // then lets the editor go.
    QTRY_VERIFY(!editor || !editor->isVisible());
}

// The labels in the order of the sections, so one comparison checks the number of sections, their
// order and their names.
QStringList labelsOf(const Job &job)
{
    QStringList labels;
    for (const Section &section : job.sections)
        labels << qstr(section.label);
    return labels;
}

// The folder of the job's file goes, as a stick pulled out; on Windows the
// open lock file keeps the folder, and a folder in the file's place fails
// the same way.
void breakFile(const QString &path)
{
#ifdef _WIN32
    // With a folder under the file's own name, nothing can be written to that path, though the
    // folder around it is still there.
    QVERIFY(QFile::remove(path) && QDir().mkdir(path));
#else
    // Everything beside the file goes too. A test that breaks its file therefore puts it in a
    // subfolder, such as "gone/job.rwjob"; directly in the home it would take the settings and the
    // other jobs along.
    QVERIFY(QDir(QFileInfo(path).absolutePath()).removeRecursively());
#endif
}

} // namespace

// Stands outside the namespaces, as the macro requires, and lets lists of Answer be columns of the
// test data below.
Q_DECLARE_METATYPE(roadworks::testing::Answer)

class JobKeepingTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before every data row, so no row
    // sees the files of the one before.
    void init();
    // First: the session's last export folder is still unset.
    void the_dialogs_start_beside_the_job_file_then_where_the_last_export_went();
    void a_sheet_names_the_section_it_holds_and_lets_go_of_it_on_exit_and_clear();
    void a_deleted_section_or_a_new_job_holds_it_no_longer();
    void every_change_is_undone_and_redone_each_written_once_data();
    void every_change_is_undone_and_redone_each_written_once();
    void enter_commits_a_label_and_a_double_click_on_any_cell_opens_the_section();
    void leaving_a_job_whose_save_failed_asks_first_data();
    void leaving_a_job_whose_save_failed_asks_first();
    void a_file_from_outside_opens_before_the_recovery_job_is_offered_data();
    void a_file_from_outside_opens_before_the_recovery_job_is_offered();
    void a_file_from_outside_not_opened_is_named();
    void the_recovery_job_goes_with_its_backup_once_saved_as_a_file();
    void a_file_changed_behind_the_window_is_never_written_over_data();
    void a_file_changed_behind_the_window_is_never_written_over();
    void a_recovery_job_that_cannot_be_written_is_told_data();
    void a_recovery_job_that_cannot_be_written_is_told();
    void a_label_from_a_file_is_a_tooltip_as_typed_data();
    void a_label_from_a_file_is_a_tooltip_as_typed();
    void a_name_from_a_file_steers_no_save_elsewhere_data();
    void a_name_from_a_file_steers_no_save_elsewhere();
    void an_export_onto_what_is_no_regular_file_is_refused();
    void two_programs_keep_a_recovery_job_each_and_offer_only_a_gone_ones();

private:
    // A job of three sections of cjsl, in a file of its own, and the cjsl sheet.
    SheetWindow *threeSections(WindowKeeper &windows, const QString &path);

    // Owns the folder that holds all the files of the running test; the folder is deleted when the
    // next init() replaces it.
    std::unique_ptr<QTemporaryDir> m_home;
};

// The new home is made, and the environment points to it, before the assignment deletes the old
// one.
void JobKeepingTest::init() { m_home = freshHome(QStringLiteral("job_keeping_test")); }

// Sections 1 and 3 have the inputs of kFirst, section 2 those of kSecond. The sections are stored
// while the job has no file yet, and saveAs then writes all three at once. Returns null when that
// save fails, which callers check before using the sheet.
SheetWindow *JobKeepingTest::threeSections(WindowKeeper &windows, const QString &path)
{
    SheetWindow *cjsl = sheetOpened(windows, QStringLiteral("cjsl"));
    store(cjsl, kFirst, QStringLiteral("K0+000～K0+180"));
    store(cjsl, kSecond, QStringLiteral("K0+180～K0+360"));
    store(cjsl, kFirst, QStringLiteral("K0+360～K0+540"));
    if (!windows.job().saveAs(path))
        return nullptr;
    return cjsl;
}

// Walks through three states in order: no file, a file in "jobs", and an export gone to "out". In
// each it opens the dialogs and compares the folders they start in. All but one of the dialogs are
// cancelled, since a finished export would change the folder for the next step.
void JobKeepingTest::the_dialogs_start_beside_the_job_file_then_where_the_last_export_went()
{
    QVERIFY(QDir().mkpath(m_home->filePath(QStringLiteral("jobs"))));
    QVERIFY(QDir().mkpath(m_home->filePath(QStringLiteral("out"))));
    const QString jobs = m_home->filePath(QStringLiteral("jobs"));
    const QString out = m_home->filePath(QStringLiteral("out"));
    WindowKeeper windows;
    JobWindow &job = windows.job();
    QVERIFY(activate(&job));
    // A job without a file: the documents folder, never the working folder.
    {
        // Cancelled, so the job still has no file afterwards; the folder was noted before the
        // dialog was rejected.
        Answers answers({{QStringLiteral("取消")}});
        commandOf(job, QStringLiteral("另存为…"))->trigger();
        QCOMPARE(answers.asked(), QStringList{documentsFolder()});
        QVERIFY(documentsFolder() != QDir::currentPath());
    }
    QVERIFY(job.saveAs(jobs + QStringLiteral("/人民路.rwjob")));
    {
        // The answers are used in the order the dialogs come up: the first for 另存为…, the second
        // for 导出Excel….
        Answers answers({{QStringLiteral("取消")}, {QStringLiteral("取消")}});
        commandOf(job, QStringLiteral("另存为…"))->trigger();
        commandOf(job, QStringLiteral("导出Excel…"))->trigger();
        QCOMPARE(answers.asked(), (QStringList{jobs, jobs}));
    }
    // The PDF has no dialog here: the folder is read from the path the calculation sheet window
    // would suggest.
    QCOMPARE(QFileInfo(job.calculationSheetWindow()->suggestedPdfPath()).absolutePath(), jobs);
    {
        // An empty button with a path means the path is typed and the dialog accepted, so this
        // export really writes a file.
        Answers answers({{QString(), out + QStringLiteral("/人民路.xlsx")}});
        commandOf(job, QStringLiteral("导出Excel…"))->trigger();
        QTRY_VERIFY(QFileInfo::exists(out + QStringLiteral("/人民路.xlsx")));
    }
    // From then on the exports start where the last one went.
    {
        Answers answers({{QStringLiteral("取消")}, {QStringLiteral("取消")}});
        commandOf(job, QStringLiteral("导出Excel…"))->trigger();
        commandOf(job, QStringLiteral("另存为…"))->trigger();
        // The two kinds part ways here: the export follows the last export to "out", while 另存为…
        // stays beside the job's file in "jobs".
        QCOMPARE(answers.asked(), (QStringList{out, jobs}));
    }
    QCOMPARE(QFileInfo(job.calculationSheetWindow()->suggestedPdfPath()).absolutePath(), out);
}

// Follows one section through the title of the sheet and the text of its store command, first
// while it is held, then after 退出 and 清除 let go of it. Whether the hold is really gone shows in
// the next Ctrl+S: it must ask for a label and add a section, leaving the old one as it was.
void JobKeepingTest::a_sheet_names_the_section_it_holds_and_lets_go_of_it_on_exit_and_clear()
{
    const QString path = m_home->filePath(QStringLiteral("job.rwjob"));
    WindowKeeper windows;
    SheetWindow *cjsl = threeSections(windows, path);
    QVERIFY(cjsl);
    // Read while the sheet holds no section, so it is the plain title that the later ones extend
    // or return to.
    const QString caption = cjsl->windowTitle();
    // The entry is found by its place in the menu, since its text changes with the section held.
    // The check below fails if the menu's order changes.
    QAction *storeCommand = cjsl->contextMenu()->actions().at(6);
    QCOMPARE(storeCommand->text(), QStringLiteral("存入工程"));
    JobWindow &job = windows.job();
    const Job before = fileJob(path);

    // Enter on a row opens its section in the sheet, which holds it from then on; row 1 is the
    // second section, "K0+180～K0+360".
    keyOnRow(job, 1, Qt::Key_Return);
    QVERIFY(cjsl->isVisible());
    QCOMPARE(cjsl->windowTitle(), caption + QStringLiteral(" — 第 2 段 K0+180～K0+360"));
    QCOMPARE(storeCommand->text(), QStringLiteral("存入第 2 段（K0+180～K0+360）"));
    QCOMPARE(storeCommand->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // The section moves up: the sheet follows its number and label.
    keyOnRow(job, 1, Qt::Key_Up, Qt::AltModifier);
    // Alt+Up has taken the held section from row 1 to row 0, so row 0 is the one to relabel.
    relabelByKeys(job, 0, QStringLiteral("K0+180～K0+300"));
    QCOMPARE(cjsl->windowTitle(), caption + QStringLiteral(" — 第 1 段 K0+180～K0+300"));
    QCOMPARE(storeCommand->text(), QStringLiteral("存入第 1 段（K0+180～K0+300）"));

    // 退出, the sheet again from Form1's menu, 清除, an input, Ctrl+S: a new
    // section, with its label asked for; the one held before is as it was.
    press(cjsl, QStringLiteral("退出"));
    QCOMPARE(cjsl->windowTitle(), caption);
    QCOMPARE(storeCommand->text(), QStringLiteral("存入工程"));
    // The same pointer as before: 退出 hides the sheet and the menu brings the same window back, so
    // a hold could have survived in it.
    QCOMPARE(sheetOpened(windows, QStringLiteral("cjsl")), cjsl);
    press(cjsl, QStringLiteral("清除"));
    // Read after the move and the new label but before the next store, so that it shows what that
    // store alone may change.
    const Job held = fileJob(path);
    // One question, the label, means that a new section is added. Had the sheet still held its
    // section, Ctrl+S would have stored into it without asking.
    QCOMPARE(store(cjsl, {{"cdmj", "500"}}, QStringLiteral("K0+540～K0+720")).size(), 1);
    Job kept = fileJob(path);
    QCOMPARE(kept.sections.size(), std::size_t(4));
    QCOMPARE(kept.sections[0], held.sections[0]);
    // The section at 0 now was at 1 in `before`. Its cdmj must still be the 1000 of kSecond,
    // neither emptied by 清除 nor turned into the 500 typed since.
    QCOMPARE(kept.sections[0].texts.at("cdmj"), before.sections[1].texts.at("cdmj"));
    QCOMPARE(kept.sections[3].texts.at("cdmj"), std::string("500"));

    // 清除 lets go as well.
    keyOnRow(job, 2, Qt::Key_Return);
    QCOMPARE(cjsl->windowTitle(), caption + QStringLiteral(" — 第 3 段 K0+360～K0+540"));
    press(cjsl, QStringLiteral("清除"));
    QCOMPARE(cjsl->windowTitle(), caption);
    QCOMPARE(store(cjsl, {{"cdmj", "600"}}, QStringLiteral("K0+720～K0+900")).size(), 1);
    kept = fileJob(path);
    QCOMPARE(kept.sections.size(), std::size_t(5));
    QCOMPARE(kept.sections[2], held.sections[2]);
}

// Two more ways for a hold to end, both started in the job window: the held section is deleted, or
// the whole job is replaced. The title shows it at once, and a store after the undo shows that the
// returned section is not written into.
void JobKeepingTest::a_deleted_section_or_a_new_job_holds_it_no_longer()
{
    const QString path = m_home->filePath(QStringLiteral("job.rwjob"));
    WindowKeeper windows;
    SheetWindow *cjsl = threeSections(windows, path);
    QVERIFY(cjsl);
    const QString caption = cjsl->windowTitle();
    JobWindow &job = windows.job();
    keyOnRow(job, 0, Qt::Key_Return);
    QVERIFY(cjsl->windowTitle() != caption);
    keyOnRow(job, 0, Qt::Key_Delete);
    QCOMPARE(cjsl->windowTitle(), caption);
    // Its undo brings the section back, not the hold on it.
    keyOnRow(job, 0, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fileJob(path).sections.size(), std::size_t(3));
    QCOMPARE(cjsl->windowTitle(), caption);
    // Typed before the store, which is then given no inputs of its own, so the 777 is what Ctrl+S
    // has to put somewhere.
    typeInto(cjsl, QStringLiteral("cdmj"), QStringLiteral("777"));
    QCOMPARE(store(cjsl, {}, QStringLiteral("K0+540～K0+720")).size(), 1);
    QCOMPARE(fileJob(path).sections.size(), std::size_t(4));
    // The section brought back keeps the 1260 of kFirst; the 777 went into the new fourth section.
    QCOMPARE(fileJob(path).sections[0].texts.at("cdmj"), std::string("1260"));
    // A new job holds none of the old one's sections.
    keyOnRow(job, 0, Qt::Key_Return);
    QVERIFY(cjsl->windowTitle() != caption);
    // The job is saved in its file, so Ctrl+N has nothing to ask. No Answers is at hand here, and
    // a question would hold the test up.
    QTest::keyClick(&job, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(job.model().rowCount(), 0);
    QCOMPARE(cjsl->windowTitle(), caption);
}

// One change of each kind, made as the user makes it, and the name 撤销 gives it.
struct Change {
    // The full text of the undo command in UTF-8. The numbers in it count from 1 and hold for a
    // job of three sections, which is what `make` is given.
    const char *undo;
    std::function<void(WindowKeeper &, JobWindow &, SheetWindow *)> make;
};

// The data function hands over a name, and the test looks up the change under it. A new kind of
// change needs an entry here and nothing else; its expected text must be the one for the job of
// threeSections.
const std::map<QString, Change> &changes()
{
    static const std::map<QString, Change> kChanges = {
        {QStringLiteral("a section stored"),
         {"撤销 新增第 4 段", [](WindowKeeper &, JobWindow &,
                                 SheetWindow *cjsl) { store(cjsl, kSecond, QStringLiteral("K0+540～K0+720")); }}},
        {QStringLiteral("a section stored into"),
         {"撤销 存入第 2 段",
          [](WindowKeeper &, JobWindow &job, SheetWindow *cjsl) {
              // Enter makes the sheet hold the second section, so the Ctrl+S below goes into it
              // instead of adding a fourth.
              keyOnRow(job, 1, Qt::Key_Return);
              typeInto(cjsl, QStringLiteral("cdmj"), QStringLiteral("999"));
              // Without answers in the list it still closes whatever comes up, so a question that
              // should not be there fails the comparison below instead of blocking the test.
              Answers none({});
              pressCtrlS(cjsl);
              QCOMPARE(none.asked(), QStringList());
          }}},
        {QStringLiteral("a label"),
         {"撤销 改第 1 段桩号/部位", [](WindowKeeper &, JobWindow &job,
                                        SheetWindow *) { relabelByKeys(job, 0, QStringLiteral("K0+000～K0+150")); }}},
        {QStringLiteral("a section duplicated"),
         {"撤销 复制第 1 段",
          [](WindowKeeper &, JobWindow &job, SheetWindow *) { keyOnRow(job, 0, Qt::Key_D, Qt::ControlModifier); }}},
        {QStringLiteral("a section deleted"),
         {"撤销 删除第 2 段", [](WindowKeeper &, JobWindow &job, SheetWindow *) { keyOnRow(job, 1, Qt::Key_Delete); }}},
        {QStringLiteral("a section moved"),
         {"撤销 下移第 1 段",
          [](WindowKeeper &, JobWindow &job, SheetWindow *) { keyOnRow(job, 0, Qt::Key_Down, Qt::AltModifier); }}},
        {QStringLiteral("a header field"),
         {"撤销 修改工程名称",
          [](WindowKeeper &, JobWindow &job, SheetWindow *) {
              QVERIFY(activate(&job));
              typeInto(&job, QStringLiteral("gcmc"), QStringLiteral("人民路改造"));
              // Leaving the field ends its edit. The test then wants the backup to be the job
              // before the change, which it would not be if every typed character were written by
              // itself.
              job.sectionsView()->setFocus();
          }}},
    };
    return kChanges;
}

// The rows take turns with the two redo keys. The map is sorted by name, so "a header field" gets
// Ctrl+Y, "a label" Ctrl+Shift+Z, "a section deleted" Ctrl+Y again, and so on; a new entry can
// shift the turns of those after it.
void JobKeepingTest::every_change_is_undone_and_redone_each_written_once_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QKeySequence>("redo");
    bool other = false;
    for (const auto &[name, change] : changes()) {
        QTest::newRow(qPrintable(name)) << name
                                        << (other ? QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)
                                                  : QKeySequence(Qt::CTRL | Qt::Key_Y));
        other = !other;
    }
}

// Makes one change, undoes it and redoes it, and after each step compares the file, its backup and
// the window's model. The backup serves as a counter of writes: it holds the version before the
// last write, so a second write in the same step would leave the wrong version in it.
void JobKeepingTest::every_change_is_undone_and_redone_each_written_once()
{
    QFETCH(QString, change);
    QFETCH(QKeySequence, redo);
    const QString path = m_home->filePath(QStringLiteral("job.rwjob"));
    WindowKeeper windows;
    SheetWindow *cjsl = threeSections(windows, path);
    QVERIFY(cjsl);
    JobWindow &job = windows.job();
    QAction *undoCommand = commandOf(job, QStringLiteral("撤销"));
    QAction *redoCommand = commandOf(job, QStringLiteral("重做"));
    QVERIFY(undoCommand && redoCommand);
    // Storing the sections must leave nothing to redo, so that the command's later state comes
    // from this test's own undo.
    QVERIFY(!redoCommand->isEnabled());
    const Job before = fileJob(path);
    changes().at(change).make(windows, job, cjsl);
    // A check that fails inside `make` leaves only that function; without this the comparisons
    // below would run on a change half made.
    if (QTest::currentTestFailed())
        return;
    const Job after = fileJob(path);
    QVERIFY(after != before);
    QCOMPARE(job.model().job(), after);
    // Written once: the backup is the version before the change.
    QCOMPARE(fileJob(backupOf(path)), before);
    QCOMPARE(undoCommand->text(), QString::fromUtf8(changes().at(change).undo));

    // Undo is a write of its own: the file returns to `before` and the backup becomes `after`, the
    // reverse of the state above.
    keyOnRow(job, 0, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fileJob(path), before);
    QCOMPARE(fileJob(backupOf(path)), after);
    QCOMPARE(job.model().job(), before);
    // The first two characters, 撤销, are exchanged for 重做 and the rest stays: "撤销 删除第 2 段" becomes
    // "重做 删除第 2 段".
    QCOMPARE(redoCommand->text(), QString::fromUtf8(changes().at(change).undo).replace(0, 2, QStringLiteral("重做")));
    // The name's text box must follow the undo as well, not the model alone; for the header change
    // it goes back to the old name.
    QCOMPARE(job.findChild<QLineEdit *>(QStringLiteral("gcmc"))->text(), qstr(before.header.name));

    QVERIFY(activate(&job));
    QTest::keySequence(job.sectionsView(), redo);
    QCOMPARE(fileJob(path), after);
    QCOMPARE(fileJob(backupOf(path)), before);
    QCOMPARE(job.model().job(), after);
    QCOMPARE(job.findChild<QLineEdit *>(QStringLiteral("gcmc"))->text(), qstr(after.header.name));
    // The single undone step has been done again, so nothing is left to redo.
    QVERIFY(!redoCommand->isEnabled());
}

// Enter has two meanings in the table: on a row it opens the section, in a label's editor it
// finishes the label. The first half checks that the second meaning does not set off the first;
// the second half opens a section by double click from two different columns.
void JobKeepingTest::enter_commits_a_label_and_a_double_click_on_any_cell_opens_the_section()
{
    const QString path = m_home->filePath(QStringLiteral("job.rwjob"));
    Job made;
    made.sections.push_back({.sheet = "cjsl", .label = "K0+000", .texts = {{"cdmj", "100"}}});
    made.sections.push_back({.sheet = "cjsl", .label = "K0+100", .texts = {{"cdmj", "200"}}});
    QVERIFY(saveJob(made, path.toStdString()).empty());
    WindowKeeper windows;
    QVERIFY(windows.openJob(path));
    JobWindow &job = windows.job();
    relabelByKeys(job, 0, QStringLiteral("K0+050"));
    QCOMPARE(labelsOf(fileJob(path)), (QStringList{"K0+050", "K0+100"}));
    // The sheet has not even been created, so the Enter that ended the edit was not also taken as
    // the command to open the section.
    QVERIFY(!windows.find(QStringLiteral("cjsl")));
    QVERIFY(job.isActiveWindow());
    // A text box with the focus here would mean that the label's editor is still open.
    QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));

    QTableView *view = job.sectionsView();
    for (const int column : {int(JobModel::Label), int(JobModel::MainResult)}) {
        // Each column is tried on a different row: Label on row 1, whose cdmj is 200, and
        // MainResult on row 0 with 100. The value in the sheet thus shows that the clicked row was
        // opened.
        const int row = column == JobModel::Label ? 1 : 0;
        QVERIFY(activate(&job));
        // visualRect gives the cell's place in the viewport, which is why the clicks go to the
        // viewport and not to the view.
        const QRect place = view->visualRect(job.model().index(row, column));
        // A double click as the platform delivers it: a click, then the second press.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, place.center());
        auto *cjsl = qobject_cast<SheetWindow *>(windows.find(QStringLiteral("cjsl")));
        QVERIFY(cjsl && cjsl->isVisible());
        QCOMPARE(fieldOf(cjsl, QStringLiteral("cdmj"))->text(), row ? QStringLiteral("200") : QStringLiteral("100"));
        QVERIFY(
            cjsl->windowTitle().endsWith(row ? QStringLiteral("第 2 段 K0+100") : QStringLiteral("第 1 段 K0+050")));
        // Closed again, so that the next round has to bring the sheet up itself.
        press(cjsl, QStringLiteral("退出"));
    }
}

// Three commands of the menu and one call from outside the window; the text serves as the row's
// name and tells the test which way to leave.
void JobKeepingTest::leaving_a_job_whose_save_failed_asks_first_data()
{
    QTest::addColumn<QString>("command");
    for (const char *command : {"新建", "打开…", "关闭", "a file from outside"})
        QTest::newRow(command) << QString::fromUtf8(command);
}

// A second section is stored after the job's folder has gone, so the window holds something its
// file does not. Each way of leaving is then tried twice: answered with 取消 it must change nothing,
// answered with 另存为… it must save both sections elsewhere and then go on with what was asked for.
void JobKeepingTest::leaving_a_job_whose_save_failed_asks_first()
{
    QFETCH(QString, command);
    const QString path = m_home->filePath(QStringLiteral("gone/job.rwjob"));
    const QString other = m_home->filePath(QStringLiteral("other.rwjob"));
    const QString elsewhere = m_home->filePath(QStringLiteral("elsewhere.rwjob"));
    Job otherJob;
    otherJob.sections.push_back({.sheet = "jtgcl", .label = "交叉口", .texts = {{"Text3", "250"}}});
    QVERIFY(saveJob(otherJob, other.toStdString()).empty());
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    WindowKeeper windows;
    SheetWindow *cjsl = sheetOpened(windows, QStringLiteral("cjsl"));
    // The first section is stored before the file exists and the second after it broke, so only
    // the second depends on the question being asked.
    store(cjsl, kFirst, QStringLiteral("一"));
    JobWindow &job = windows.job();
    QVERIFY(job.saveAs(path));
    breakFile(path);
    QCOMPARE(store(cjsl, kSecond, QStringLiteral("二")).size(), 2); // the label, then the failure
    QVERIFY(!job.store().failure().isEmpty());
    QVERIFY(activate(&job));

    // The command, its questions answered with `answers`; what was asked.
    const auto leave = [&](QList<Answer> answers) {
        // 打开… shows its file dialog before it asks about the unsaved job, so the dialog's answer
        // must come first in the list.
        if (command == QStringLiteral("打开…"))
            answers.prepend({QString(), other});
        Answers hands(answers);
        activate(&job);
        if (command == QStringLiteral("新建"))
            QTest::keyClick(&job, Qt::Key_N, Qt::ControlModifier);
        else if (command == QStringLiteral("打开…"))
            QTest::keyClick(&job, Qt::Key_O, Qt::ControlModifier);
        else if (command == QStringLiteral("关闭"))
            QTest::keyClick(&job, Qt::Key_W, Qt::ControlModifier);
        else
            windows.openJob(other);
        // Taken after the command has returned, when all its questions have been answered.
        QStringList asked = hands.asked();
        if (command == QStringLiteral("打开…") && !asked.isEmpty())
            asked.removeFirst(); // the open dialog's folder
        return asked;
    };

    // The second, empty answer is for the notice that follows when a file from outside is turned
    // away; the menu commands leave it unused.
    QStringList asked = leave({{QStringLiteral("取消")}, {}});
    QVERIFY(!asked.isEmpty());
    QVERIFY2(asked[0].startsWith(QStringLiteral("无法保存工程：")), qPrintable(asked.join('|')));
    QCOMPARE(job.model().rowCount(), 2);
    // After 取消 the job still belongs to its old path, although no file is there any more.
    QCOMPARE(job.store().path(), QFileInfo(path).absoluteFilePath());
    QVERIFY(job.isVisible());
    if (command == QStringLiteral("a file from outside")) {
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked[1].startsWith(QStringLiteral("未打开工程文件：") + QDir::toNativeSeparators(other)),
                 qPrintable(asked[1]));
    } else {
        QCOMPARE(asked.size(), 1);
    }

    // 另存为…: every section is in the new file, and the command goes on.
    asked = leave({{QStringLiteral("另存为…")}, {QString(), elsewhere}});
    QCOMPARE(asked.size(), 2);
    // The new file has "二" as well, the section that the broken file never received.
    QCOMPARE(labelsOf(fileJob(elsewhere)), (QStringList{"一", "二"}));
    QVERIFY(!QFileInfo::exists(job.store().recoveryPath()));
    if (command == QStringLiteral("新建")) {
        QCOMPARE(job.model().rowCount(), 0);
        QVERIFY(job.store().path().isEmpty());
    } else if (command == QStringLiteral("关闭")) {
        QVERIFY(!job.isVisible());
        // 关闭 hides the window but keeps the job in it, now under the path just chosen; 新建 above
        // leaves a job without a path.
        QCOMPARE(job.store().path(), QFileInfo(elsewhere).absoluteFilePath());
    } else {
        // Both ways of opening end with the other file in the window: its path and its one
        // section.
        QCOMPARE(job.store().path(), QFileInfo(other).absoluteFilePath());
        QCOMPARE(labelsOf(job.model().job()), QStringList{"交叉口"});
    }
}

// Each list holds exactly as many answers as there are questions to expect, and the test compares
// the two numbers. "saved" and "opened" are placeholders, turned into paths by the test, because
// this function runs before init() makes the home of the row. An empty {} is the OK to a refusal.
void JobKeepingTest::a_file_from_outside_opens_before_the_recovery_job_is_offered_data()
{
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved as a file") << QList<Answer>{{QStringLiteral("另存为…")}, {QString(), "saved"}} << true;
    QTest::newRow("given up") << QList<Answer>{{QStringLiteral("放弃")}} << false;
    QTest::newRow("its dialog cancelled, then given up")
        << QList<Answer>{{QStringLiteral("另存为…")}, {QStringLiteral("取消")}, {QStringLiteral("放弃")}} << false;
    // Onto a file another program holds, or the one on screen: refused,
    // asked again; both files as they were.
    QTest::newRow("onto a file another program holds, refused")
        << QList<Answer>{{QStringLiteral("另存为…")}, {QString(), "saved"}, {}, {QStringLiteral("放弃")}} << false;
    QTest::newRow("onto the file on screen, refused")
        << QList<Answer>{{QStringLiteral("另存为…")}, {QString(), "opened"}, {}, {QStringLiteral("放弃")}} << false;
}

// A recovery job is on disk before the program starts, and a file is then opened from outside. The
// file must end up in the window whatever becomes of the recovery job, which is saved under the
// chosen name or given up. Refused targets lead back to the same question, and neither file may
// change by it.
void JobKeepingTest::a_file_from_outside_opens_before_the_recovery_job_is_offered()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, saved);
    const QString path = m_home->filePath(QStringLiteral("人民路.rwjob"));
    const QString savedPath = m_home->filePath(QStringLiteral("恢复的工程.rwjob"));
    const QString tag = QTest::currentDataTag();
    for (Answer &answer : answers)
        if (answer.text == QStringLiteral("saved"))
            answer.text = savedPath;
        else if (answer.text == QStringLiteral("opened")) // its name typed without the ending
            answer.text = path.chopped(int(std::strlen(".rwjob")));
    // Another program's lock on the file the dialog is given.
    std::optional<JobLock> held;
    // The lock is held until the test returns, so it is in force when the dialog's path is tried;
    // in the other rows the optional stays empty.
    if (tag.contains(QStringLiteral("another program")))
        held.emplace(QDir::toNativeSeparators(savedPath).toStdString());
    Job opened;
    opened.sections.push_back({.sheet = "jtgcl", .label = "交叉口", .texts = {{"Text3", "250"}}});
    QVERIFY(saveJob(opened, path.toStdString()).empty());
    Job recovered;
    recovered.header.name = "未存的工程";
    recovered.sections.push_back({.sheet = "cjsl", .label = "K0+000", .texts = {{"cdmj", "100"}}});
    const QString recovery = JobStore::defaultRecoveryPath();
    // In a fresh home the folder for the recovery job does not exist yet, so it is made here,
    // before the file is written.
    QVERIFY(QDir().mkpath(QFileInfo(recovery).absolutePath()));
    QVERIFY(saveJob(recovered, recovery.toStdString()).empty());

    WindowKeeper windows;
    // Ready before openJob, which asks about the recovery job and returns only after the answers.
    Answers hands(answers);
    QVERIFY(windows.openJob(path));
    // As many questions as answers: fewer would mean a skipped step, more that something was asked
    // again.
    QCOMPARE(hands.asked().size(), answers.size());
    QVERIFY2(hands.asked()[0].contains(QStringLiteral("未存的工程，共 1 段")), qPrintable(hands.asked()[0]));
    if (tag.contains(QStringLiteral("another program")))
        QCOMPARE(hands.asked()[2],
                 QStringLiteral("工程文件正被另一个程序使用：%1").arg(QDir::toNativeSeparators(savedPath)));
    if (tag.contains(QStringLiteral("on screen")))
        QCOMPARE(hands.asked()[2],
                 QStringLiteral("不能存到本窗口打开的工程文件：%1").arg(QDir::toNativeSeparators(path)));
    JobWindow &job = windows.job();
    QCOMPARE(job.store().path(), QFileInfo(path).absoluteFilePath());
    QCOMPARE(job.model().job(), opened);
    // fileJob gives an empty Job when there is no readable file, so one comparison covers both
    // cases: the recovered job was written, or nothing was.
    QCOMPARE(fileJob(savedPath), saved ? recovered : Job{});
    QCOMPARE(fileJob(path), opened);
    QVERIFY(!QFileInfo::exists(recovery));
    // Given up, it is set aside as the recovery job's backup; saved, it is gone.
    QCOMPARE(fileJob(backupOf(recovery)), saved ? Job{} : recovered);
    // The saved recovery job heads the list of recent files, though the window shows the other
    // file.
    if (saved)
        QCOMPARE(JobWindow::recentFiles().value(0), QFileInfo(savedPath).absoluteFilePath());
    // Asked once only.
    Answers none({});
    // start() is where an offer could come up again; with the recovery file gone it has to stay
    // silent.
    windows.job().start();
    QCOMPARE(none.asked(), QStringList());
}

// The job in the window has a section but no file. When the user cancels the question about it,
// the file from outside is not opened, and a second box must say which file that was and that the
// present job is still there.
void JobKeepingTest::a_file_from_outside_not_opened_is_named()
{
    const QString path = m_home->filePath(QStringLiteral("人民路.rwjob"));
    Job other;
    other.sections.push_back({.sheet = "jtgcl", .label = "交叉口", .texts = {{"Text3", "250"}}});
    QVERIFY(saveJob(other, path.toStdString()).empty());
    WindowKeeper windows;
    store(sheetOpened(windows, QStringLiteral("cjsl")), kFirst, QStringLiteral("一"));
    Answers hands({{QStringLiteral("取消")}, {}});
    // False tells the caller that the file was not opened, besides the box that tells the user.
    QVERIFY(!windows.openJob(path));
    QCOMPARE(hands.asked().size(), 2);
    QVERIFY2(hands.asked()[0].contains(QStringLiteral("还没有存为文件")), qPrintable(hands.asked()[0]));
    QCOMPARE(hands.asked()[1],
             QStringLiteral("未打开工程文件：%1\n当前工程仍在窗口中。").arg(QDir::toNativeSeparators(path)));
    QCOMPARE(labelsOf(windows.job().model().job()), QStringList{"一"});
    QVERIFY(windows.job().store().path().isEmpty());
}

// Two cases with opposite results. A job that had no file takes its recovery job and the backup
// away once it is saved as one. A job that already has a file has no claim on a backup lying
// there, and saving a copy must leave it.
void JobKeepingTest::the_recovery_job_goes_with_its_backup_once_saved_as_a_file()
{
    WindowKeeper windows;
    SheetWindow *cjsl = sheetOpened(windows, QStringLiteral("cjsl"));
    store(cjsl, kFirst, QStringLiteral("一"));
    // The second store is needed for the backup: the first write has no earlier version to keep,
    // the second keeps the job with "一" alone.
    store(cjsl, kSecond, QStringLiteral("二"));
    const QString recovery = windows.job().store().recoveryPath();
    QVERIFY(QFileInfo::exists(recovery) && QFileInfo::exists(backupOf(recovery)));
    QVERIFY(windows.job().saveAs(m_home->filePath(QStringLiteral("job.rwjob"))));
    QVERIFY(!QFileInfo::exists(recovery));
    QVERIFY(!QFileInfo::exists(backupOf(recovery)));
    // A copy of a job that has a file keeps a recovery job set aside before.
    Job aside;
    aside.sections.push_back({.sheet = "cjsl", .label = "旧", .texts = {}});
    // Written by hand to the place just emptied, so that it cannot come from the job in the
    // window.
    QVERIFY(saveJob(aside, backupOf(recovery).toStdString()).empty());
    QVERIFY(windows.job().saveAs(m_home->filePath(QStringLiteral("copy.rwjob"))));
    QCOMPARE(fileJob(backupOf(recovery)), aside);
}

// The raw content, for checks that a file was left untouched; two files can differ in bytes and
// still read as equal jobs. Empty when the file cannot be opened.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two kinds of outside change times two answers make four rows.
void JobKeepingTest::a_file_changed_behind_the_window_is_never_written_over_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("answer");
    for (const bool inPlace : {false, true})
        for (const char *answer : {"重新载入", "另存为…"})
            QTest::newRow(qPrintable(
                QStringLiteral("%1, %2").arg(inPlace ? QStringLiteral("rewritten in place, its size and time kept")
                                                     : QStringLiteral("replaced by another program's save"),
                                             QString::fromUtf8(answer))))
                << inPlace << QString::fromUtf8(answer);
}

// Another program's version is put in place of the job's file, then a label is changed in the
// window. The save this sets off must notice the foreign version, leave it alone and ask. With
// 重新载入 the window takes over their version and its own job stays in the recovery file; with 另存为…
// its own job goes to a new file.
void JobKeepingTest::a_file_changed_behind_the_window_is_never_written_over()
{
    QFETCH(bool, inPlace);
    QFETCH(QString, answer);
    const QString path = m_home->filePath(QStringLiteral("job.rwjob"));
    const QString elsewhere = m_home->filePath(QStringLiteral("mine.rwjob"));
    WindowKeeper windows;
    QVERIFY(threeSections(windows, path));
    JobWindow &job = windows.job();
    // Another program's version: the first label changed, as a colleague's copy.
    if (inPlace) {
        // The hard case: same file, same size, same time, so only the content can give the change
        // away. "K0" and "K9" are equally long in UTF-8, which keeps the size.
        QFile file(path);
        const QDateTime time = QFileInfo(path).lastModified();
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const QByteArray label = QStringLiteral("K0+000～K0+180").toUtf8();
        QVERIFY(bytes.contains(label));
        bytes.replace(label, QStringLiteral("K9+000～K0+180").toUtf8());
        QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
        file.close();
    } else {
        // Here the whole job is read, changed and saved again, as another copy of the program
        // would do it.
        Job other = fileJob(path);
        other.sections[0].label = "K9+000～K0+180";
        QVERIFY(saveJob(other, path.toStdString()).empty());
    }
    // Taken after the foreign change and before the window tries to save, as the measure for
    // everything below.
    const QByteArray theirs = bytesOf(path);
    const Job other = fileJob(path);
    QCOMPARE(other.sections[0].label, std::string("K9+000～K0+180"));

    // The second answer serves the file dialog that 另存为… opens; after 重新载入 it is left over.
    Answers hands({{answer}, {QString(), elsewhere}});
    relabelByKeys(job, 2, QStringLiteral("K0+360～K0+500"));
    QTRY_VERIFY(!hands.asked().isEmpty());
    QVERIFY2(hands.asked()[0].startsWith(QStringLiteral("工程文件已被其他程序修改：") + QDir::toNativeSeparators(path)),
             qPrintable(hands.asked()[0]));
    QVERIFY2(hands.asked()[0].contains(QDir::toNativeSeparators(job.store().recoveryPath())),
             qPrintable(hands.asked()[0]));
    // Their file byte for byte; the window's job in a file of its own.
    QCOMPARE(bytesOf(path), theirs);
    // The expected job of the window is built from theirs: the first label goes back to
    // "K0+000～K0+180" and the third becomes the one just typed.
    Job mine = fileJob(path);
    mine.sections[0].label = "K0+000～K0+180";
    mine.sections[2].label = "K0+360～K0+500";
    if (answer == QStringLiteral("重新载入")) {
        QCOMPARE(job.model().job(), other);
        QCOMPARE(fileJob(job.store().recoveryPath()), mine);
        // After reloading, the window's version and the file agree again, so the next save must go
        // through without a question.
        QVERIFY(!job.store().changedBehind());
        // From then on the window writes the file as it read it.
        relabelByKeys(job, 1, QStringLiteral("K0+180～K0+300"));
        QCOMPARE(fileJob(path).sections[1].label, std::string("K0+180～K0+300"));
        // The first save after reloading moves their version into the backup byte for byte, so it
        // can still be had.
        QCOMPARE(bytesOf(backupOf(path)), theirs);
    } else {
        QTRY_COMPARE(hands.asked().size(), 2);
        QCOMPARE(fileJob(elsewhere), mine);
        QCOMPARE(job.store().path(), QFileInfo(elsewhere).absoluteFilePath());
        // With the job safely in its new file, the recovery copy has done its work and is gone.
        QVERIFY(!QFileInfo::exists(job.store().recoveryPath()));
    }
}

// Both rows end with no place to write to: the recovery file is out of reach in either, and in the
// second the job's own file as well.
void JobKeepingTest::a_recovery_job_that_cannot_be_written_is_told_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::newRow("a job without a file") << false;
    QTest::newRow("a job whose file cannot be written either") << true;
}

// With the recovery file out of reach, a change exists in the window alone. The message and the
// status line must both say so and must not speak of a recovery file that holds it. The user is
// told about the first failure and not again for the next one.
void JobKeepingTest::a_recovery_job_that_cannot_be_written_is_told()
{
    QFETCH(bool, withFile);
    // The recovery job's folder cannot be made: a file stands in its way.
    const QString blocker = m_home->filePath(QStringLiteral("blocker"));
    // An ordinary file where a folder would be needed: "blocker/recovery.rwjob" cannot be created,
    // whatever the user's rights are.
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString recovery = blocker + QStringLiteral("/recovery.rwjob");
    // Made directly and not through a WindowKeeper, so that the test can choose the recovery path.
    JobWindow job(recovery, [](const QString &) { return nullptr; });
    const Section section{.sheet = "cjsl", .label = "一", .texts = {{"cdmj", "100"}}};
    const QString path = m_home->filePath(QStringLiteral("gone/job.rwjob"));
    if (withFile) {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        // Saved while the folder is still there, so the job has a path; only then is the file
        // broken.
        QVERIFY(job.saveAs(path));
        breakFile(path);
    }
    Answers hands({});
    // Appending to the model is enough to set off a save; no sheet window is needed for it.
    job.model().append(section);
    // One box even in the second row, where two writes fail.
    QCOMPARE(hands.asked().size(), 1);
    const QString told = hands.asked()[0];
    QVERIFY2(told.contains(QStringLiteral("无法保存工程：") + QDir::toNativeSeparators(recovery)), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("未保存在任何文件中")), qPrintable(told));
    QVERIFY2(!told.contains(QStringLiteral("并已保存在恢复文件中")), qPrintable(told));
    const QString status = job.findChild<QLabel *>(QStringLiteral("whereKept"))->text();
    QVERIFY2(status.contains(QStringLiteral("未保存在任何文件中")), qPrintable(status));
    // Told once; the next change tries again.
    job.model().append(section);
    // Still 1: the second change could not be written either, but no second box came up.
    QCOMPARE(hands.asked().size(), 1);
    QVERIFY(!QFileInfo::exists(recovery));
}

// Full markup with a picture, a single "<" that begins no complete tag, and an ordinary label that
// has to come through unchanged.
void JobKeepingTest::a_label_from_a_file_is_a_tooltip_as_typed_data()
{
    QTest::addColumn<QString>("label");
    QTest::newRow("markup") << QStringLiteral("<h1><font color=red>警告：文件已损坏</font></h1><img src=\"x.png\">");
    QTest::newRow("a lone <") << QStringLiteral("K0+000 <b 侧");
    QTest::newRow("plain") << QStringLiteral("K0+000～K0+180");
}

// Qt shows a tooltip as rich text when its text looks like markup. A label from a file must appear
// letter by letter all the same, in the table of sections and in the summary.
void JobKeepingTest::a_label_from_a_file_is_a_tooltip_as_typed()
{
    QFETCH(QString, label);
    const QString path = m_home->filePath(QStringLiteral("job.rwjob"));
    Job made;
    made.sections.push_back({.sheet = "cjsl", .label = label.toStdString(), .texts = {{"cdmj", "100"}}});
    QVERIFY(saveJob(made, path.toStdString()).empty());
    WindowKeeper windows;
    QVERIFY(windows.openJob(path));
    JobWindow &job = windows.job();
    // The summary lists one kind of sheet at a time, so cjsl must be chosen before its row can be
    // asked for a tooltip.
    job.summaryChoice()->setCurrentIndex(job.summaryChoice()->findData(QStringLiteral("cjsl")));
    // What the tooltip shows, laid out as a tooltip lays its text out.
    const auto shown = [](const QVariant &tip) {
        const QString text = tip.toString();
        QTextDocument document;
        // The same decision a tooltip makes: HTML if the text looks like it, plain text otherwise.
        // The pair gives the visible text and whether a picture got in; right is the label itself
        // and false.
        Qt::mightBeRichText(text) ? document.setHtml(text) : document.setPlainText(text);
        return std::pair(document.toPlainText(), document.toHtml().contains(QStringLiteral("<img")));
    };
    for (QAbstractItemModel *model :
         {static_cast<QAbstractItemModel *>(&job.model()), static_cast<QAbstractItemModel *>(&job.summaryModel())}) {
        // The label sits in a different column in each model: JobModel::Label in the sections,
        // column 0 in the summary.
        const int column = model == &job.model() ? int(JobModel::Label) : 0;
        QCOMPARE(shown(model->index(0, column).data(Qt::ToolTipRole)), std::pair(label, false));
    }
}

// The three commands that make a file name out of the job's name.
void JobKeepingTest::a_name_from_a_file_steers_no_save_elsewhere_data()
{
    QTest::addColumn<QString>("command");
    for (const char *command : {"另存为…", "导出Excel…", "导出PDF…"})
        QTest::newRow(command) << QString::fromUtf8(command);
}

// The job's name is written like a path that climbs four folders. What each command offers must
// still be a plain file name in the expected folder, with the slashes of the name replaced.
void JobKeepingTest::a_name_from_a_file_steers_no_save_elsewhere()
{
    QFETCH(QString, command);
    const QString folder = m_home->filePath(QStringLiteral("jobs"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/job.rwjob");
    Job made;
    made.header.name = "../../../../elsewhere/pwned";
    QVERIFY(saveJob(made, path.toStdString()).empty());
    WindowKeeper windows;
    QVERIFY(windows.openJob(path));
    JobWindow &job = windows.job();
    QString offered;
    if (command == QStringLiteral("导出PDF…")) {
        offered = job.calculationSheetWindow()->suggestedPdfPath();
    } else {
        // Set up before the command is triggered, because trigger() returns only after the dialog
        // has been closed.
        whenModal([&offered](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            // The dialog's folder and the text in its name field are joined, so a path hidden in
            // the name would show in the result.
            offered =
                dialog->directory().filePath(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text());
            dialog->reject();
        });
        commandOf(job, command)->trigger();
    }
    QVERIFY(!offered.isEmpty());
    const QFileInfo file(offered);
    QVERIFY2(!file.fileName().contains(QLatin1Char('/')) && !file.fileName().startsWith(QLatin1Char('.')),
             qPrintable(offered));
    // The slash between the last two parts has become an underscore, so the name is still
    // recognisable in the offer.
    QVERIFY2(file.fileName().contains(QStringLiteral("elsewhere_pwned")), qPrintable(offered));
    // Where the last export went, or beside the job: never four folders up.
    QVERIFY2(file.absolutePath().startsWith(m_home->path()) || file.absolutePath() == exportFolder(folder),
             qPrintable(offered));
    // cleanPath resolves any ".." first, so a detour through parent folders cannot hide where the
    // path ends.
    QVERIFY2(!QDir::cleanPath(file.absolutePath()).endsWith(QStringLiteral("/elsewhere")), qPrintable(offered));
}

// The workbook and the PDF are written by different windows, so both are tried. Each must return
// false, show one box that names the path, and leave the pipe in place.
void JobKeepingTest::an_export_onto_what_is_no_regular_file_is_refused()
{
#ifdef _WIN32
    QSKIP("a pipe in a folder is Linux's");
#else
    // A pipe where the file would go: written, it would hang the window.
    const QString workbook = m_home->filePath(QStringLiteral("管道.xlsx"));
    const QString pdf = m_home->filePath(QStringLiteral("管道.pdf"));
    // mkfifo gives 0 on success; without the pipes the exports would simply write files and the
    // test would prove nothing.
    for (const QString &pipe : {workbook, pdf})
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    WindowKeeper windows;
    JobWindow &job = windows.job();
    // The empty list is enough: both boxes get the default answer, and their texts are noted in
    // the order of the calls.
    Answers hands({});
    QVERIFY(!job.exportWorkbook(workbook));
    QVERIFY(!job.calculationSheetWindow()->exportPdfTo(pdf));
    QCOMPARE(hands.asked().size(), 2);
    for (int i = 0; i < 2; ++i)
        QVERIFY2(hands.asked()[i].contains(i ? pdf : workbook) &&
                     hands.asked()[i].contains(QStringLiteral("不是普通文件")),
                 qPrintable(hands.asked()[i]));
    // Still there and still no regular file, so the exports did not replace the pipes either.
    for (const QString &pipe : {workbook, pdf})
        QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
#endif
}

// Each WindowKeeper plays a program of its own. While the first one lives, its recovery job must
// not be offered to the second; once it has gone, a third is offered that job and not the
// second's, which is still in use.
void JobKeepingTest::two_programs_keep_a_recovery_job_each_and_offer_only_a_gone_ones()
{
    // Two programs at once, each with a job without a file.
    auto first = std::make_unique<WindowKeeper>();
    WindowKeeper second;
    // Stored before the second one's job window exists, so there is something that could wrongly
    // be offered to it.
    store(sheetOpened(*first, QStringLiteral("cjsl")), kFirst, QStringLiteral("甲的一"));
    {
        Answers none({});
        // The first call of job() for this keeper, and so the moment at which an offer would come.
        second.job(); // the first's live job is not offered
        QCOMPARE(none.asked(), QStringList());
    }
    SheetWindow *cjsl = sheetOpened(second, QStringLiteral("cjsl"));
    store(cjsl, kSecond, QStringLiteral("乙的一"));
    store(cjsl, kSecond, QStringLiteral("乙的二"));
    const QString mine = first->job().store().recoveryPath();
    const QString theirs = second.job().store().recoveryPath();
    // Two paths, so that neither program writes over the other's job; the labels below show that
    // each file has its own sections.
    QVERIFY(mine != theirs);
    QCOMPARE(labelsOf(fileJob(mine)), QStringList{"甲的一"});
    QCOMPARE(labelsOf(fileJob(theirs)), (QStringList{"乙的一", "乙的二"}));
    // The first is killed: the next program offers its job, not the second's.
    first.reset();
    WindowKeeper third;
    Answers hands({{QStringLiteral("恢复")}});
    // job() is what brings the offer up, so the answer has to be ready before it; 恢复 puts the
    // first one's section into the third window.
    QCOMPARE(labelsOf(third.job().model().job()), QStringList{"甲的一"});
    QCOMPARE(hands.asked().size(), 1);
    // The second one's file is as it was, although the third looked for recovery jobs while it was
    // in use.
    QCOMPARE(labelsOf(fileJob(theirs)), (QStringList{"乙的一", "乙的二"}));
}

// The tests run in the order in which the class declares them, which the first one relies on.
QTEST_MAIN(JobKeepingTest)
#include "job_keeping_test.moc"
