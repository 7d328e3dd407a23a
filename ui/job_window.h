#pragma once

#include "jobs/summary.h"
#include "ui/job_model.h"
#include "ui/job_store.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QTabWidget;
class QTimer;

namespace roadworks {

class CalculationSheetWindow;
class SheetWindow;
class TableModel;

// The job (工程) window: the header, the sections in a table to open,
// duplicate, delete, move and relabel, and the 汇总 of the whole job; its
// menu makes, opens and saves job files. Every change is written at once
// (JobStore). The calculator sheets store into it (存入工程).
class JobWindow : public QMainWindow
{
    Q_OBJECT

public:
    // `openSheet` shows a calculator sheet's window by its name, as the menu does.
    JobWindow(const QString &recoveryPath, std::function<SheetWindow *(const QString &)> openSheet);
    ~JobWindow() override;

    JobModel &model() { return m_model; }
    JobStore &store() { return m_store; }
    QTableView *sectionsView() const { return m_sections; }

    // On first use: a recovery job with sections is offered back (恢复 /
    // 放弃), or, when a file is on screen already, offered a file of its own
    // (另存为… / 放弃). Later calls do nothing.
    void start();

    // 存入工程 of a sheet that has just calculated.
    void storeFrom(SheetWindow &sheet, bool asNew);
    // Opens a job file (from the command line, the menu, a recent file);
    // a refusal is told and the job on screen stays. A file from outside
    // (the command line, a double-click) that is not opened because the
    // user kept the job on screen is named in a box. A recovery job not yet
    // offered is offered once the file is open.
    enum class From { Menu, Outside };
    bool openFile(const QString &path, From from = From::Menu);
    // Writes the job to the file and keeps it there from now on.
    bool saveAs(const QString &path);
    // 导出Excel: the job as a workbook (jobs/workbook.h) at path, ".xlsx"
    // added when it has another ending; a failure is told.
    bool exportWorkbook(const QString &path);
    // Shows the section in its sheet, calculated; the sheet holds it (its
    // title names it, and 存入工程 stores into it) until its 退出 or 清除,
    // or until the section is deleted.
    void openSection(std::size_t row);

    // The 汇总 as the tab shows it, worked out again when the job changed:
    // each sheet's table and the items of the whole job.
    void fillSummary();
    TableModel &summaryModel() { return *m_summary; }
    QComboBox *summaryChoice() const { return m_summaryChoice; }

    // The job's name, as its calculation sheet's pages are headed: 工程名称,
    // else the base name of its file, else 工程.
    QString jobName() const;
    // 计算书…'s window, made when first asked for and filled with the job
    // as it is now; while it shows, it follows every change.
    CalculationSheetWindow *calculationSheetWindow();

    // The last few files, newest first.
    static QStringList recentFiles();

public slots:
    void newJob();
    void openDialog();
    void saveAsDialog();
    void exportWorkbookDialog();
    void showCalculationSheet();

private:
    void buildMenus();
    QWidget *buildHeader();
    QWidget *buildSummary();
    void showHeader();
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // A new job without a file, nothing asked.
    void startAfresh();
    // The job read from its file on screen, with nothing to undo.
    void takeJob(Job job);
    // After a write found the job's file changed by another program: 重新载入
    // (the file as it is now) or 另存为… (the window's job elsewhere).
    void askAboutChangedFile();
    // The folder of the job's file; empty for a job without one.
    QString heldFolder() const;
    // The sheets holding a section are told its number and label as they
    // are now, or that it has gone.
    void followHolders();
    void commitHeader();
    void written();
    void showWhereKept();
    // Before the job on screen goes: one that has no file of its own is
    // offered a file first. False: the user keeps it on screen.
    bool mayReplaceJob();
    void rememberFile(const QString &path);
    void fillRecentMenu();
    std::optional<std::size_t> currentRow() const;
    void selectRow(std::size_t row);
    void editCurrent(bool (JobModel::*change)(std::size_t));
    void moveCurrent(int by);
    // Every summary of the job, worked out again when the job changed.
    const JobSummary &summaries();
    void updateCalculationSheet();

    JobStore m_store;
    JobModel m_model;
    std::function<SheetWindow *(const QString &)> m_openSheet;
    bool m_started = false;
    bool m_showing = false;            // the header fields are being filled from the job
    std::vector<QLineEdit *> m_header; // one for each header field, in order
    QTimer *m_headerTimer = nullptr;
    QTabWidget *m_tabs = nullptr;
    QTableView *m_sections = nullptr;
    QComboBox *m_summaryChoice = nullptr;
    TableModel *m_summary = nullptr;
    QTableView *m_summaryView = nullptr;
    QLabel *m_leftOut = nullptr;
    QLabel *m_whereKept = nullptr;
    QMenu *m_recentMenu = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    std::vector<QPointer<SheetWindow>> m_holders; // the sheets opened from a section
    bool m_summaryStale = true;
    std::optional<JobSummary> m_summaries;
    CalculationSheetWindow *m_calculationSheet = nullptr;
};

} // namespace roadworks
