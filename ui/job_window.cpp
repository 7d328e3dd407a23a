/*
 * Shows one job for editing: its header fields, a table of its sections and a tab that sums them.
 * Changes go into the model, whose changed signal runs written(); that saves through the store,
 * renews the status line and the sheets holding sections, and marks the cached sums as out of
 * date. A header edit first waits on a timer, so undo, export, the calculation sheet, closing and
 * hiding commit a waiting edit before they go on. Taking another job runs in a fixed order:
 * mayReplaceJob() asks, the store changes its file, then the model is reset and its read-only
 * state follows the store. The recovery job is offered once, by start().
 */
#include "ui/job_window.h"

#include "jobs/chainage.h"
#include "jobs/job_io.h"
#include "jobs/job_sheet.h"
#include "jobs/summary.h"
#include "jobs/workbook.h"
#include "sheets/catalog.h"
#include "ui/calculation_sheet_window.h"
#include "ui/message_box.h"
#include "ui/sheet_window.h"
#include "ui/start_folder.h"
#include "ui/table_model.h"
#include "ui/text.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace roadworks {
namespace {

// The header's fields, in the order of the form and of the file.
struct HeaderField {
    const char *name; // the text box's object name
    const char *caption;
    std::string JobHeader::*text;
};

// The boxes in m_header are created by walking this table, and showHeader() and commitHeader()
// pair box i with entry i, so one entry here is enough to add a field to the form, its display and
// its commit.
const HeaderField kHeaderFields[] = {
    {"gcmc", "工程名称", &JobHeader::name},  {"gcbh", "工程编号", &JobHeader::number},
    {"bzr", "编制人", &JobHeader::preparer}, {"shr", "审核人", &JobHeader::checker},
    {"bzrq", "编制日期", &JobHeader::date},  {"bz", "备注", &JobHeader::note},
};

// A header field's edit is written once typing pauses, or when the field is left.
constexpr int kHeaderPauseMs = 400;
constexpr int kRecentFiles = 6;
// How long the status bar tells of an export.
constexpr int kToldMs = 5000;
// The job file's ending, from the file format's one definition.
const QString kJobEnding = QString::fromUtf8(kJobExtension.data(), qsizetype(kJobExtension.size()));
// Built from kJobEnding, so it has to stay below it: objects at namespace scope in one source file
// are initialised in the order they are defined.
const QString kFilter = QStringLiteral("工程文件 (*%1)").arg(kJobEnding);

// Opens the user's INI file anew at each call, so a reader sees what another running program has
// stored there by then. A QSettings cannot be copied; returning it as a temporary builds it
// directly in the caller.
QSettings settings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("roadworks"),
                     QStringLiteral("roadworks"));
}

// Where 打开… starts: the folder of the last job opened or saved, else the
// documents folder.
QString jobFolder()
{
    // A remembered folder may have been deleted or sit on a drive that is not mounted, so it
    // counts only while it is still a directory.
    const QString folder = settings().value(QStringLiteral("jobFolder")).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : documentsFolder();
}

Job freshJob()
{
    Job job;
    job.header.date = QDate::currentDate().toString(Qt::ISODate).toStdString();
    return job;
}

// For messages and labels only; the paths kept in the store and the settings stay in Qt's own form
// with forward slashes.
QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// The label editor: Enter commits the label and the window stays, where the
// view's Enter would open the section.
class LabelDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    bool eventFilter(QObject *editor, QEvent *event) override
    {
        // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes
        // the key arrive as a plain key press in the editor, where the base delegate commits the
        // text; otherwise the table's Enter action would take it.
        if (event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                event->accept();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }
};

// The file a save dialog offers: the job's name, else 工程, in that folder.
QString suggestedPath(const Job &job, const QString &folder, const QString &ending)
{
    return QDir(folder).filePath(fileNameOf(qstr(job.header.name), QStringLiteral("工程")) + ending);
}

QString withEnding(const QString &path, const QString &ending)
{
    // The ending is compared without regard to case: with ".xlsx", "a.XLSX" stays as it is, while
    // "a.xls" becomes "a.xls.xlsx".
    return path.endsWith(ending, Qt::CaseInsensitive) ? path : path + ending;
}

// Reading a job and summing it make many small blocks that are gone once the
// window shows the result; glibc keeps such memory for the process unless
// asked, and a long job would then cost twice what it holds.
void returnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

// Builds the window around an empty job dated today. The recovery job is not read here but in
// start(), which may ask questions and so needs the window ready. openSheet is kept for
// openSection(), which uses it to get the window of a named sheet and accepts null as a refusal.
JobWindow::JobWindow(const QString &recoveryPath, std::function<SheetWindow *(const QString &)> openSheet)
    : m_store(recoveryPath), m_openSheet(std::move(openSheet))
{
    setObjectName(QStringLiteral("job"));
    setWindowTitle(QStringLiteral("工程"));
    resize(860, 620);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(buildHeader());
    m_tabs = new QTabWidget(central);
    m_sections = new QTableView(m_tabs);
    m_sections->setObjectName(QStringLiteral("sections"));
    m_sections->setAccessibleName(QStringLiteral("各段"));
    // The model is set before the column widths below, since a header without a model has no
    // columns and would ignore them.
    m_sections->setModel(&m_model);
    m_sections->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sections->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double-click is left out of the edit triggers because it opens the section; a label is
    // edited with the edit key or by clicking a row already selected.
    m_sections->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_sections->verticalHeader()->hide();
    // Rows of one line and one height, so that a long job scrolls without
    // measuring every row.
    m_sections->setWordWrap(false);
    m_sections->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_sections->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_sections->horizontalHeader()->setStretchLastSection(true);
    m_sections->setColumnWidth(JobModel::Number, 56);
    m_sections->setColumnWidth(JobModel::Label, 220);
    m_sections->setColumnWidth(JobModel::Sheet,
                               fontMetrics().horizontalAdvance(QStringLiteral("道路工程量（无机非分隔带）")) + 16);
    m_sections->setItemDelegate(new LabelDelegate(m_sections));
    connect(m_sections, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { openSection(std::size_t(index.row())); });
    // The order of these two tabs matters: the summary is recognised by its index 1 here, in
    // written() and in takeJob().
    m_tabs->addTab(m_sections, QStringLiteral("各段"));
    m_tabs->addTab(buildSummary(), QStringLiteral("汇总"));
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        if (m_tabs->currentIndex() == 1 && m_summaryStale)
            fillSummary();
    });
    layout->addWidget(m_tabs, 1);
    setCentralWidget(central);

    m_whereKept = new QLabel(this);
    m_whereKept->setObjectName(QStringLiteral("whereKept"));
    m_whereKept->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(m_whereKept, 1);

    buildMenus();
    // This connection is what saves the job: code that changes the model need not call the store
    // itself. A new kind of change has to emit changed, or it will stay in memory unsaved.
    connect(&m_model, &JobModel::changed, this, &JobWindow::written);
    connect(&m_model, &JobModel::headerChanged, this, &JobWindow::showHeader);
    // A job read or begun afresh holds none of the sections a sheet held.
    connect(&m_model, &QAbstractItemModel::modelReset, this, &JobWindow::followHolders);
    m_model.reset(freshJob());
    showHeader();
    showWhereKept();
}

// The members, m_model and m_store among them, are destroyed before the base class deletes the
// child widgets. A box losing focus at that point would emit editingFinished into commitHeader(),
// which reads the model, so the boxes are cut off from the window while everything still exists.
JobWindow::~JobWindow()
{
    // The fields lose the focus as the window goes, after the job has gone.
    for (QLineEdit *box : m_header)
        box->disconnect(this);
}

QWidget *JobWindow::buildHeader()
{
    auto *header = new QWidget(this);
    auto *form = new QGridLayout(header);
    form->setContentsMargins(0, 0, 0, 0);
    m_headerTimer = new QTimer(this);
    m_headerTimer->setSingleShot(true);
    m_headerTimer->setInterval(kHeaderPauseMs);
    connect(m_headerTimer, &QTimer::timeout, this, &JobWindow::commitHeader);
    int place = 0;
    for (const HeaderField &field : kHeaderFields) {
        auto *box = new QLineEdit(header);
        box->setObjectName(QString::fromUtf8(field.name));
        auto *caption = new QLabel(QString::fromUtf8(field.caption) + QStringLiteral("："), header);
        caption->setBuddy(box);
        box->setAccessibleName(QString::fromUtf8(field.caption));
        // Two fields a row; 备注 has a row of its own.
        const bool last = &field == &kHeaderFields[std::size(kHeaderFields) - 1];
        // Each place takes two grid columns, one for the caption and one for the box. Place 3, for
        // example, gives row 1 and column 2, so its caption sits in column 2 and its box in column
        // 3.
        const int row = place / 2, column = (place % 2) * 2;
        form->addWidget(caption, row, column);
        form->addWidget(box, row, column + 1, 1, last ? 3 : 1);
        place += last ? 2 : 1;
        // textEdited comes from typing and not from setText(), so filling the boxes in
        // showHeader() starts no timer. Starting a running timer restarts it, which puts the
        // commit off until 400 ms after the last keystroke.
        connect(box, &QLineEdit::textEdited, m_headerTimer, qOverload<>(&QTimer::start));
        // Enter or leaving the field commits at once. commitHeader() stops the timer, so the same
        // edit is not committed a second time when the pause would have ended.
        connect(box, &QLineEdit::editingFinished, this, &JobWindow::commitHeader);
        m_header.push_back(box);
    }
    return header;
}

QWidget *JobWindow::buildSummary()
{
    auto *page = new QWidget(m_tabs);
    auto *layout = new QVBoxLayout(page);
    m_summaryChoice = new QComboBox(page);
    m_summaryChoice->setObjectName(QStringLiteral("summaryChoice"));
    m_summaryChoice->setAccessibleName(QStringLiteral("汇总内容"));
    m_summaryChoice->addItem(QStringLiteral("全部项目"));
    // Entry 0 stands for all items and entry k for a single sheet, which fillSummary() reads as
    // m_summaries->sheets[k - 1]. The order of this list therefore has to match the order in which
    // summarize() returns its sheets.
    for (const CalculatorSheet *sheet : calculatorSheets())
        m_summaryChoice->addItem(qstr(sheet->window.caption), qstr(sheet->window.name));
    // Connected after the entries are added: the first addItem() moves the current index from -1
    // to 0, and the signal would run fillSummary() before m_summary and the views below exist.
    connect(m_summaryChoice, &QComboBox::currentIndexChanged, this, &JobWindow::fillSummary);
    m_summary = new TableModel(this);
    m_summaryView = new QTableView(page);
    m_summaryView->setObjectName(QStringLiteral("summary"));
    m_summaryView->setAccessibleName(QStringLiteral("汇总"));
    m_summaryView->setModel(m_summary);
    m_summary->setFont(m_summaryView->font());
    m_summaryView->verticalHeader()->hide();
    m_summaryView->setWordWrap(false);
    m_summaryView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_summaryView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_summaryView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_leftOut = new QLabel(page);
    m_leftOut->setObjectName(QStringLiteral("leftOut"));
    m_leftOut->setTextFormat(Qt::PlainText);
    m_leftOut->setWordWrap(true);
    layout->addWidget(m_summaryChoice);
    layout->addWidget(m_summaryView, 1);
    layout->addWidget(m_leftOut);
    return page;
}

// Needs m_sections to exist already, as the section commands are added to the table as well as to
// the menu. The slot parameter of add is generic so that it takes both member functions and
// lambdas.
void JobWindow::buildMenus()
{
    const auto add = [this](QMenu *menu, const QString &text, QKeySequence shortcut, auto slot) {
        QAction *action = menu->addAction(text);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("工程(&F)"));
    add(file, QStringLiteral("新建"), QKeySequence::New, &JobWindow::newJob);
    add(file, QStringLiteral("打开…"), QKeySequence::Open, &JobWindow::openDialog);
    m_recentMenu = file->addMenu(QStringLiteral("最近的工程"));
    // Filled each time it is about to show, so that it lists files remembered since, by this
    // window or by another running program.
    connect(m_recentMenu, &QMenu::aboutToShow, this, &JobWindow::fillRecentMenu);
    add(file, QStringLiteral("另存为…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &JobWindow::saveAsDialog);
    add(file, QStringLiteral("导出Excel…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
        &JobWindow::exportWorkbookDialog);
    // The key of 计算书… in the sheets' context menu.
    add(file, QStringLiteral("计算书…"), QKeySequence(Qt::CTRL | Qt::Key_I), &JobWindow::showCalculationSheet);
    file->addSeparator();
    add(file, QStringLiteral("关闭"), QKeySequence(Qt::CTRL | Qt::Key_W), &QWidget::close);

    // The section commands work on the current row of the table; 撤销 and
    // 重做 name the step they take back or do again.
    QMenu *edit = menuBar()->addMenu(QStringLiteral("段(&E)"));
    QUndoStack &steps = m_model.undoStack();
    // Builds both 撤销 and 重做 from pointers to the stack's members, so that the two behave alike.
    // The slots keep a reference to the stack after this method returns; that works because the
    // stack belongs to m_model, a member of this window.
    const auto step = [this, edit, add, &steps](const char *verb, QList<QKeySequence> keys, void (QUndoStack::*take)(),
                                                auto can, auto textChanged, auto canChanged, auto text) {
        QAction *action = add(edit, QString(), keys.first(), [this, &steps, take] {
            // An edit still waiting for its pause is a step of its own first.
            if (m_headerTimer->isActive())
                commitHeader();
            (steps.*take)();
        });
        // add() has set the first key alone; this replaces it with the whole list, which gives 重做
        // both Ctrl+Y and Ctrl+Shift+Z.
        action->setShortcuts(keys);
        const QString prefix = QString::fromUtf8(verb);
        const auto name = [action, prefix](const QString &what) {
            action->setText(what.isEmpty() ? prefix : prefix + QLatin1Char(' ') + what);
        };
        // The signals connected below tell of later changes only, so the present text and state
        // are taken over by hand first.
        name((steps.*text)());
        action->setEnabled((steps.*can)());
        connect(&steps, textChanged, action, name);
        connect(&steps, canChanged, action, &QAction::setEnabled);
        return action;
    };
    m_undo = step("撤销", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &QUndoStack::undo, &QUndoStack::canUndo,
                  &QUndoStack::undoTextChanged, &QUndoStack::canUndoChanged, &QUndoStack::undoText);
    m_redo = step("重做", {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                  &QUndoStack::redo, &QUndoStack::canRedo, &QUndoStack::redoTextChanged, &QUndoStack::canRedoChanged,
                  &QUndoStack::redoText);
    edit->addSeparator();
    QAction *open = add(edit, QStringLiteral("在计算表中打开"), QKeySequence(Qt::Key_Return), [this] {
        if (const auto row = currentRow())
            openSection(*row);
    });
    open->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Confines Enter to the table, to which the action is added next. With the default window-wide
    // context, Enter in a header box would open the current section as well.
    open->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_sections->addAction(open);
    add(edit, QStringLiteral("改桩号/部位"), QKeySequence(Qt::Key_F2), [this] {
        if (const auto row = currentRow())
            m_sections->edit(m_model.index(int(*row), JobModel::Label));
    });
    add(edit, QStringLiteral("复制此段"), QKeySequence(Qt::CTRL | Qt::Key_D),
        [this] { editCurrent(&JobModel::duplicate); });
    QAction *remove =
        add(edit, QStringLiteral("删除此段"), QKeySequence::Delete, [this] { editCurrent(&JobModel::remove); });
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_sections->addAction(remove);
    edit->addSeparator();
    add(edit, QStringLiteral("上移"), QKeySequence(Qt::ALT | Qt::Key_Up), [this] { moveCurrent(-1); });
    add(edit, QStringLiteral("下移"), QKeySequence(Qt::ALT | Qt::Key_Down), [this] { moveCurrent(+1); });
    m_sections->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The context menu shows the table's own actions in the order they were added. Opening and
    // removing were added above and so come first; they are skipped here because adding an action
    // again would move it to the end.
    for (QAction *action : edit->actions())
        if (!m_sections->actions().contains(action))
            m_sections->addAction(action);
}

void JobWindow::start()
{
    if (m_started)
        return;
    // Set before any question is asked: a dialog runs its own event loop, in which storeFrom() or
    // openFile() may call start() again, and the recovery job must not be offered twice.
    m_started = true;
    std::optional<Job> recovered = m_store.recovered();
    if (!recovered)
        return;
    const QString what =
        QStringLiteral("上次有一个未存为文件的工程（%1，共 %2 段）保存在恢复文件中。")
            .arg(recovered->header.name.empty() ? QStringLiteral("未命名") : qstr(recovered->header.name))
            .arg(recovered->sections.size());
    // With no file open and no sections, the recovered job can simply become the window's job. The
    // store already keeps a job without a file in that same recovery job, so nothing has to be
    // written. Any answer but the first sets it aside as the backup.
    if (m_store.path().isEmpty() && m_model.job().sections.empty()) {
        // Nothing is on screen yet: the recovered job takes its place.
        if (askChoice(QMessageBox::Question, what + QStringLiteral("是否恢复？"),
                      {QStringLiteral("恢复"), QStringLiteral("放弃")}) == 0)
            m_model.reset(std::move(*recovered));
        else
            m_store.discardRecovery();
        showWhereKept();
        return;
    }
    // A file was opened first (the program started from it): it stays on
    // screen, and the recovered job goes into a file of its own.
    for (;;) {
        // Cancelling the file dialog or failing to write comes back to this question, so the loop
        // ends either with the copy written or with the recovery job given up.
        if (askChoice(QMessageBox::Question,
                      what + QStringLiteral("刚打开的工程不受影响；可将恢复的工程另存为工程文件。"),
                      {QStringLiteral("另存为…"), QStringLiteral("放弃")}) != 0) {
            m_store.discardRecovery();
            return;
        }
        const QString path = QFileDialog::getSaveFileName(
            this, QStringLiteral("另存为"), suggestedPath(*recovered, documentsFolder(), kJobEnding), kFilter);
        if (path.isEmpty())
            continue;
        const QString named = withEnding(path, kJobEnding);
        // saveCopy() leaves the store's own path, lock and mark as they are, so the opened file
        // remains the one that later changes are saved to. It refuses that very file, which would
        // otherwise be overwritten by the recovered job.
        if (const QString failed = m_store.saveCopy(*recovered, named); !failed.isEmpty()) {
            showMessage(QMessageBox::Warning, failed);
            continue;
        }
        // Only after the copy has been written may the recovery job go; until then it is the place
        // the recovered sections are kept.
        m_store.removeRecovery();
        // Made absolute because the list of recent files is read again by later runs, which may
        // start in another working directory.
        rememberFile(QFileInfo(named).absoluteFilePath());
        statusBar()->showMessage(QStringLiteral("恢复的工程已存为：%1").arg(shown(named)), kToldMs);
        return;
    }
}

std::optional<std::size_t> JobWindow::currentRow() const
{
    const QModelIndex current = m_sections->currentIndex();
    return current.isValid() ? std::optional(std::size_t(current.row())) : std::nullopt;
}

void JobWindow::selectRow(std::size_t row)
{
    if (row < std::size_t(m_model.rowCount()))
        m_sections->setCurrentIndex(m_model.index(int(row), JobModel::Label));
}

void JobWindow::editCurrent(bool (JobModel::*change)(std::size_t))
{
    const auto row = currentRow();
    if (!row)
        return;
    // The model is not touched when read-only. written() is called just for its message, as its
    // read-only branch does not save.
    if (m_model.readOnly()) {
        written();
        return;
    }
    (m_model.*change)(*row);
}

void JobWindow::moveCurrent(int by)
{
    const auto row = currentRow();
    // Moving up from the first row stops here, since 0 - 1 would wrap to a huge unsigned row. For
    // the other end, the model's answer to move() decides whether the selection follows.
    if (!row || (by < 0 && *row == 0))
        return;
    const std::size_t to = std::size_t(std::ptrdiff_t(*row) + by);
    if (m_model.move(*row, to))
        selectRow(to);
}

void JobWindow::storeFrom(SheetWindow &sheet, bool asNew)
{
    // A waiting recovery job has to be offered before a section is stored. Without a file, the
    // first change is written to the recovery job, and it would replace what a former run left
    // there.
    start();
    if (m_model.readOnly()) {
        showMessage(
            QMessageBox::Warning,
            QStringLiteral("工程以只读方式打开，不能存入：%1\n可用“另存为…”存一份副本。").arg(shown(m_store.path())));
        return;
    }
    const CalculatorSheet &calculator = sheet.sheet();
    // Read once and used both for the section and for storedAs(), so that what the sheet is told
    // was stored is exactly what went into the job, even if a dialog was open in between.
    const Texts texts = sheet.texts();
    if (!asNew && sheet.section()) {
        // The sheet knows its section by id and not by row, because rows shift when sections move.
        // If the section has been removed from the job, no row is found and the texts go on to be
        // stored as a new section.
        if (const auto row = m_model.rowOf(sheet.section())) {
            const std::string label = m_model.job().sections[*row].label;
            if (m_model.update(sheet.section(), sectionOf(calculator, label, texts)))
                sheet.storedAs(texts);
            return;
        }
    }
    // The label of the sheet's last section, advanced by its length.
    QString offered;
    const std::vector<Section> &sections = m_model.job().sections;
    // Searched from the end, so the latest section made with the same sheet gives the label. When
    // the job has none, the dialog starts with an empty box.
    for (auto at = sections.rbegin(); at != sections.rend(); ++at)
        if (at->sheet == calculator.window.name) {
            offered = qstr(nextLabel(at->label));
            break;
        }
    bool ok = false;
    const QString label = QInputDialog::getText(&sheet, QStringLiteral("存入工程"), QStringLiteral("桩号或部位："),
                                                QLineEdit::Normal, offered, &ok);
    // ok tells cancelling apart from an empty label: confirming an empty box still stores the
    // section.
    if (!ok)
        return;
    if (m_model.append(sectionOf(calculator, label.toStdString(), texts))) {
        // A new section: the one the sheet held, if any, keeps what it had.
        sheet.releaseSection();
        sheet.storedAs(texts);
    }
}

void JobWindow::openSection(std::size_t row)
{
    if (row >= m_model.job().sections.size())
        return;
    const Section &section = m_model.job().sections[row];
    // Checked before any window is opened: a job file may name a sheet this program does not know,
    // and that section then stays in the job but cannot be shown.
    const std::optional<Texts> given = texts(section);
    if (!given) {
        showMessage(QMessageBox::Warning,
                    QStringLiteral("本程序不认识计算表 \"%1\"，不能打开此段。").arg(qstr(section.sheet)));
        return;
    }
    const JobModel::Id id = m_model.idAt(row);
    SheetWindow *sheet = m_openSheet(qstr(section.sheet));
    if (!sheet)
        return;
    // Asked before the sheet is bound or filled, so that cancelling leaves both its inputs and the
    // section it held unchanged.
    if (!sheet->inputsKept() &&
        askChoice(QMessageBox::Warning,
                  QStringLiteral("“%1”上的输入尚未存入工程，打开此段将替换它们。").arg(sheet->windowTitle()),
                  {QStringLiteral("替换"), QStringLiteral("取消")}) != 0)
        return;
    // The same sheet may be pushed again each time it opens a section; followHolders() drops the
    // repeats. Numbers shown to the user count from 1, hence row + 1.
    m_holders.push_back(sheet);
    sheet->holdSection(id, row + 1, qstr(section.label), heldFolder());
    sheet->showSection(*given);
}

QString JobWindow::heldFolder() const
{
    return m_store.path().isEmpty() ? QString() : QFileInfo(m_store.path()).absolutePath();
}

// Brings the sheets that hold a section up to date after a change, a reset or a move to another
// file. It rebuilds the list, leaving out windows that are gone, sheets that hold nothing and
// repeats. A sheet whose section is no longer in the job is released; the others are told their
// section's present place. A section moved from row 2 to row 0, for instance, is announced as
// number 1.
void JobWindow::followHolders()
{
    std::vector<QPointer<SheetWindow>> holding;
    for (const QPointer<SheetWindow> &sheet : m_holders) {
        if (!sheet || !sheet->section() || std::find(holding.begin(), holding.end(), sheet) != holding.end())
            continue;
        const std::optional<std::size_t> row = m_model.rowOf(sheet->section());
        if (!row) {
            sheet->releaseSection();
            continue;
        }
        sheet->holdSection(sheet->section(), *row + 1, qstr(m_model.job().sections[*row].label), heldFolder());
        holding.push_back(sheet);
    }
    m_holders = std::move(holding);
}

void JobWindow::showHeader()
{
    // While this is set, commitHeader() returns at once. Otherwise a commit during the loop would
    // read boxes that are only partly filled and take the old text in the rest for an edit.
    m_showing = true;
    const JobHeader &header = m_model.job().header;
    for (std::size_t i = 0; i < m_header.size(); ++i) {
        m_header[i]->setText(qstr(header.*kHeaderFields[i].text));
        m_header[i]->setReadOnly(m_model.readOnly());
    }
    m_showing = false;
    const QString name = qstr(header.name);
    setWindowTitle(QStringLiteral("工程 - %1").arg(name.isEmpty() ? QStringLiteral("未命名") : name));
}

void JobWindow::commitHeader()
{
    // Stopped before anything else, since an active timer is how the other methods tell that an
    // edit is still waiting.
    m_headerTimer->stop();
    if (m_showing || m_model.readOnly())
        return;
    JobHeader header = m_model.job().header;
    // The step is named after the field edited, or all of them.
    QStringList edited;
    for (std::size_t i = 0; i < m_header.size(); ++i) {
        const std::string text = m_header[i]->text().toStdString();
        // With one differing field the step is named after it, such as 修改工程名称; with several it is
        // 修改工程信息.
        if (header.*kHeaderFields[i].text != text)
            edited << QString::fromUtf8(kHeaderFields[i].caption);
        header.*kHeaderFields[i].text = text;
    }
    // Reached even when no box differs, as when a field is merely left, so setHeader() can be
    // given a header equal to the one it has.
    m_model.setHeader(header,
                      QStringLiteral("修改") + (edited.size() == 1 ? edited.first() : QStringLiteral("工程信息")));
}

void JobWindow::closeEvent(QCloseEvent *event)
{
    // A job whose last save failed is not left without a word: it is saved
    // elsewhere, given up, or kept on screen.
    if (m_headerTimer->isActive())
        commitHeader();
    // Asks only for a job with a file whose last write failed. A job without a file closes without
    // a question, because its changes go to the recovery job, which start() offers in the next
    // run.
    if (!m_store.path().isEmpty() && !m_store.failure().isEmpty()) {
        if (!mayReplaceJob()) {
            event->ignore();
            return;
        }
        // mayReplaceJob() agrees in two cases. Saved elsewhere, the failure is cleared and the job
        // stays; given up, the failure is still set, and the window goes back to an empty job so
        // that the one given up does not return when it is shown again.
        if (!m_store.failure().isEmpty())
            startAfresh();
    }
    QMainWindow::closeEvent(event);
}

void JobWindow::hideEvent(QHideEvent *event)
{
    // An edit still waiting for its pause is written before the window goes.
    if (m_headerTimer->isActive())
        commitHeader();
    QMainWindow::hideEvent(event);
}

// Runs after each change the model reports, and directly from editCurrent() for its read-only
// message. Saving comes first because the status line reads the outcome from the store. save()
// returns text only for a new failure, so a file that keeps failing does not raise a dialog at
// every edit, while the status line goes on showing it.
void JobWindow::written()
{
    if (m_model.readOnly()) {
        showMessage(
            QMessageBox::Warning,
            QStringLiteral("工程以只读方式打开，不能修改：%1\n可用“另存为…”存一份副本。").arg(shown(m_store.path())));
    } else if (const QString failed = m_store.save(m_model.job()); !failed.isEmpty()) {
        // The question may read the file again, which is no change of the
        // job: it is asked once this change is done.
        if (m_store.changedBehind())
            QMetaObject::invokeMethod(this, &JobWindow::askAboutChangedFile, Qt::QueuedConnection);
        else
            showMessage(QMessageBox::Warning, failed);
    }
    showWhereKept();
    followHolders();
    // Set before the two refreshes below: both go through summaries(), which would otherwise hand
    // back the sums of the job as it was. The first of them recalculates and the second reuses the
    // result.
    m_summaryStale = true;
    if (m_tabs->currentIndex() == 1 && isVisible())
        fillSummary();
    if (m_calculationSheet && m_calculationSheet->isVisible())
        updateCalculationSheet();
}

void JobWindow::showWhereKept()
{
    // The order of the cases matters. A file changed by another program also sets failure(), so it
    // is tested before the plain failure, and the case where the recovery job failed too comes
    // before both, since the job is then in no file at all.
    QString text;
    const QString recovery = m_store.recoveryFailure();
    if (m_store.path().isEmpty() && !recovery.isEmpty())
        text = recovery + QStringLiteral("；工程未保存在任何文件中，请用“另存为…”存为工程文件");
    else if (m_store.path().isEmpty())
        text = QStringLiteral("未存为文件：每次修改都自动保存在恢复文件 %1 中，可用“另存为…”存为工程文件")
                   .arg(shown(m_store.recoveryPath()));
    else if (m_store.readOnly() && !m_store.lockFailure().isEmpty())
        text = QStringLiteral("只读（%1）：%2").arg(m_store.lockFailure(), shown(m_store.path()));
    else if (m_store.readOnly())
        text = QStringLiteral("只读（另一个程序正在使用此文件）：%1").arg(shown(m_store.path()));
    else if (!m_store.failure().isEmpty() && !recovery.isEmpty())
        text = m_store.failure() + QStringLiteral("；恢复文件也未能保存，工程未保存在任何文件中");
    else if (m_store.changedBehind())
        text = m_store.failure() +
               QStringLiteral("；本窗口的修改未写入该文件，保存在恢复文件 %1 中").arg(shown(m_store.recoveryPath()));
    else if (!m_store.failure().isEmpty())
        text = m_store.failure() + QStringLiteral("；工程已保存在恢复文件中");
    else
        text = QStringLiteral("每次修改都已保存到 %1").arg(shown(m_store.path()));
    m_whereKept->setText(text);
}

// The reference points at the stored result, which is replaced when a later call finds the job
// changed, so use it at once and do not keep it.
const JobSummary &JobWindow::summaries()
{
    // Every view of the 汇总 and the calculation sheet from one Calculate of
    // each section, kept until the job changes.
    if (m_summaryStale || !m_summaries) {
        m_summaries = summarize(m_model.job());
        m_summaryStale = false;
    }
    return *m_summaries;
}

QString JobWindow::jobName() const
{
    const QString name = qstr(m_model.job().header.name);
    if (!name.isEmpty())
        return name;
    // Without a name in the header, the file's name serves up to its last dot: "K12.v2.abc" gives
    // "K12.v2". A job with neither name nor file is called 工程.
    const QString file = QFileInfo(m_store.path()).completeBaseName();
    return file.isEmpty() ? QStringLiteral("工程") : file;
}

// Needs m_calculationSheet to exist; the callers check this or have just created it. The whole
// sheet is built again, with a new time text.
void JobWindow::updateCalculationSheet()
{
    m_calculationSheet->setJobSheet(jobSheet(m_model.job(), summaries(), localTimeText()), jobName());
    m_calculationSheet->setStartFolder(heldFolder());
    returnFreedMemory();
}

CalculationSheetWindow *JobWindow::calculationSheetWindow()
{
    // A header edit still waiting for its pause goes onto the cover too.
    if (m_headerTimer->isActive())
        commitHeader();
    // Created at first use and then kept, so later calls refill the same window. As a child of
    // this window it is deleted along with it.
    if (!m_calculationSheet)
        m_calculationSheet = new CalculationSheetWindow(jobName(), this);
    updateCalculationSheet();
    return m_calculationSheet;
}

void JobWindow::showCalculationSheet()
{
    CalculationSheetWindow *window = calculationSheetWindow();
    window->show();
    window->raise();
    window->activateWindow();
}

void JobWindow::fillSummary()
{
    // Called for its effect: it makes sure m_summaries holds a result, which the lines below
    // dereference.
    summaries();
    const std::vector<LeftOut> *leftOut = &m_summaries->items.leftOut;
    const int choice = m_summaryChoice->currentIndex();
    SummaryTable table;
    // Index 0, the -1 of a box without a selection and an index beyond the sheets all fall to the
    // table of all items.
    if (choice > 0 && std::size_t(choice - 1) < m_summaries->sheets.size()) {
        const SheetSummary &summary = m_summaries->sheets[std::size_t(choice - 1)];
        table = summaryTable(summary, {});
        leftOut = &summary.leftOut;
    } else {
        table = itemsTable(m_summaries->items);
    }
    m_summary->setTable(std::move(table.heads), std::move(table.rows), table.total);
    QStringList told;
    for (const LeftOut &out : *leftOut) {
        // Names at most five sections and then the total: with eight left out, the first five are
        // listed, followed by …（共 8 段）.
        if (told.size() == 5) {
            told << QStringLiteral("…（共 %1 段）").arg(leftOut->size());
            break;
        }
        told << QStringLiteral("第 %1 段 %2：%3").arg(out.section + 1).arg(qstr(out.label), qstr(out.reason));
    }
    m_leftOut->setText(told.isEmpty() ? QString() : QStringLiteral("未计入合计：") + told.join(QStringLiteral("；")));
    m_summaryView->resizeColumnsToContents();
    returnFreedMemory();
}

// True means the caller may drop the job on screen. It asks only when something could be lost:
// sections that are in no file, or a file whose last write failed. The caller must replace the job
// itself, since giving it up here does no more than set the recovery job aside.
bool JobWindow::mayReplaceJob()
{
    QString told;
    if (m_store.path().isEmpty() && !m_model.job().sections.empty())
        told = QStringLiteral("当前工程还没有存为文件（共 %1 段），").arg(m_model.job().sections.size());
    else if (!m_store.path().isEmpty() && !m_store.failure().isEmpty())
        told = m_store.failure() + QStringLiteral("\n当前工程最近的修改未能存入此文件，");
    else
        return true;
    told += m_store.recoveryFailure().isEmpty()
                ? QStringLiteral("只保存在恢复文件中。")
                : QStringLiteral("恢复文件也未能保存（%1），只在窗口中。").arg(m_store.recoveryFailure());
    const int choice = askChoice(QMessageBox::Warning, told,
                                 {QStringLiteral("另存为…"), QStringLiteral("放弃此工程"), QStringLiteral("取消")});
    if (choice == 0) {
        saveAsDialog();
        // saveAsDialog() returns nothing, so the outcome is read from the store: after a cancelled
        // dialog or a failed write there is still no path, or still a failure, and the job must
        // stay.
        return !m_store.path().isEmpty() && m_store.failure().isEmpty();
    }
    if (choice == 1) {
        m_store.discardRecovery();
        return true;
    }
    return false;
}

void JobWindow::newJob()
{
    if (!mayReplaceJob())
        return;
    startAfresh();
}

void JobWindow::startAfresh()
{
    // The store lets go of the old file and its lock before the model changes. While it still had
    // that path, a save of the new empty job would be written over the old one.
    m_store.forgetFile();
    m_model.setReadOnly(false);
    m_model.reset(freshJob());
    showHeader();
    showWhereKept();
    m_summaryStale = true;
    if (m_calculationSheet && m_calculationSheet->isVisible())
        updateCalculationSheet();
}

bool JobWindow::openFile(const QString &path, From from)
{
    // Opening the file already on screen just shows the window. Reading it again would reset the
    // model for nothing.
    if (!m_store.path().isEmpty() && QFileInfo(path).absoluteFilePath() == m_store.path()) {
        show();
        return true;
    }
    if (!mayReplaceJob()) {
        // A file that came from outside is not dropped without a word.
        if (from == From::Outside)
            showMessage(QMessageBox::Information, QStringLiteral("未打开工程文件：%1\n当前工程仍在窗口中。")
                                                      .arg(shown(QFileInfo(path).absoluteFilePath())));
        // Though no file was opened, a recovery job may still be waiting, so each way out below
        // the first check goes through start().
        start();
        return false;
    }
    // A refused open leaves the store's path, lock and mark alone, so the job on screen goes on
    // being saved where it was. After a successful one the store already belongs to the new file,
    // and the model has to follow with takeJob().
    const JobRead read = m_store.open(path);
    if (!read.job) {
        showMessage(QMessageBox::Warning, qstr(read.refusal));
        start();
        return false;
    }
    takeJob(*read.job);
    rememberFile(m_store.path());
    returnFreedMemory();
    if (m_store.readOnly())
        showMessage(
            QMessageBox::Information,
            m_store.lockFailure().isEmpty()
                ? QStringLiteral("此工程文件正被另一个程序使用，现以只读方式打开：%1").arg(shown(m_store.path()))
                : m_store.lockFailure() +
                      QStringLiteral("\n为免与其他程序同时写入，现以只读方式打开：%1").arg(shown(m_store.path())));
    if (!read.notes.empty()) {
        QStringList notes;
        for (const std::string &note : read.notes)
            notes << qstr(note);
        showMessage(QMessageBox::Information, notes.join(QLatin1Char('\n')));
    }
    // A recovery job waiting is offered once the file is on screen.
    start();
    return true;
}

void JobWindow::takeJob(Job job)
{
    // Lifted for the reset, as the job before may have been read-only, and then set from the
    // store. The store must therefore have read the file before this method is called.
    m_model.setReadOnly(false);
    m_model.reset(std::move(job));
    m_model.setReadOnly(m_store.readOnly());
    showHeader();
    showWhereKept();
    m_summaryStale = true;
    if (m_tabs->currentIndex() == 1)
        fillSummary();
    if (m_calculationSheet && m_calculationSheet->isVisible())
        updateCalculationSheet();
}

void JobWindow::askAboutChangedFile()
{
    // This call was queued by written(), and the job may have been saved elsewhere or replaced
    // before it runs; then there is nothing left to ask.
    if (!m_store.changedBehind())
        return;
    const bool recovered = m_store.recoveryFailure().isEmpty();
    const QString kept = recovered ? QStringLiteral(
                                         "本窗口的工程没有写入该文件，已保存在恢复文件 %1 中。\n"
                                         "“重新载入”打开文件现在的内容，本窗口的工程仍留在恢复文件中；"
                                         "“另存为…”把本窗口的工程存为另一个文件。")
                                         .arg(shown(m_store.recoveryPath()))
                                   : QStringLiteral(
                                         "本窗口的工程没有写入该文件，恢复文件也未能保存（%1）。\n"
                                         "请用“另存为…”把本窗口的工程存为另一个文件；“重新载入”将放弃本窗口的修改。")
                                         .arg(m_store.recoveryFailure());
    // The first button is the one that loses nothing: reloading while the recovery job holds this
    // window's version, saving elsewhere when it does not. As the order varies, the choice is
    // compared by its text below and not by its index.
    const QStringList buttons = recovered ? QStringList{QStringLiteral("重新载入"), QStringLiteral("另存为…")}
                                          : QStringList{QStringLiteral("另存为…"), QStringLiteral("重新载入")};
    const int choice = askChoice(QMessageBox::Warning, m_store.failure() + QLatin1Char('\n') + kept, buttons);
    // Closed without a choice, the file stays marked as changed. Later edits go to the recovery
    // job without a new question for as long as that can be written.
    if (choice < 0)
        return;
    if (buttons[choice] == QStringLiteral("另存为…")) {
        saveAsDialog();
        return;
    }
    // reload() also clears the store's failure. save() removes the recovery job only after a
    // failure, so this window's former version stays there even when later saves succeed.
    const JobRead read = m_store.reload();
    if (!read.job) {
        showMessage(QMessageBox::Warning, qstr(read.refusal));
        return;
    }
    takeJob(*read.job);
}

bool JobWindow::saveAs(const QString &path)
{
    const QString named = withEnding(path, kJobEnding);
    if (const QString failed = m_store.saveAs(m_model.job(), named); !failed.isEmpty()) {
        showMessage(QMessageBox::Warning, failed);
        showWhereKept();
        return false;
    }
    // A job opened read-only can be edited from here on, because saveAs() succeeds only with the
    // lock of the new file held. showHeader() then unlocks the boxes, and followHolders() gives
    // the sheets the new folder.
    m_model.setReadOnly(false);
    showHeader();
    showWhereKept();
    followHolders();
    rememberFile(m_store.path());
    return true;
}

void JobWindow::openDialog()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开工程"), jobFolder(),
                                                      kFilter + QStringLiteral(";;所有文件 (*)"));
    if (!path.isEmpty())
        openFile(path);
}

void JobWindow::saveAsDialog()
{
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("另存为"),
                                     suggestedPath(m_model.job(), folderBeside(m_store.path()), kJobEnding), kFilter);
    if (!path.isEmpty())
        saveAs(path);
}

// Writes from the job in memory and leaves the store alone, so a read-only job, or one whose file
// cannot be written, can be exported too.
bool JobWindow::exportWorkbook(const QString &path)
{
    const QString named = withEnding(path, QStringLiteral(".xlsx"));
    // A header edit still waiting for its pause goes into the workbook too.
    if (m_headerTimer->isActive())
        commitHeader();
    const std::string failure = writeWorkbook(m_model.job(), QDir::toNativeSeparators(named).toStdString());
    if (!failure.empty()) {
        showMessage(QMessageBox::Warning, qstr(failure));
        return false;
    }
    rememberExport(named);
    statusBar()->showMessage(QStringLiteral("已导出：%1").arg(shown(named)), kToldMs);
    return true;
}

void JobWindow::exportWorkbookDialog()
{
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("导出Excel"),
                                     suggestedPath(m_model.job(), exportFolder(heldFolder()), QStringLiteral(".xlsx")),
                                     QStringLiteral("Excel 工作簿 (*.xlsx)"));
    if (!path.isEmpty())
        exportWorkbook(path);
}

QStringList JobWindow::recentFiles() { return settings().value(QStringLiteral("recentJobs")).toStringList(); }

void JobWindow::rememberFile(const QString &path)
{
    QStringList recent = recentFiles();
    // Removing the path before putting it in front keeps the list free of repeats with the newest
    // first; opening a seventh file drops the oldest.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentFiles)
        recent.removeLast();
    QSettings kept = settings();
    kept.setValue(QStringLiteral("recentJobs"), recent);
    kept.setValue(QStringLiteral("jobFolder"), QFileInfo(path).absolutePath());
}

void JobWindow::fillRecentMenu()
{
    m_recentMenu->clear();
    const QStringList recent = recentFiles();
    if (recent.isEmpty())
        m_recentMenu->addAction(QStringLiteral("（无）"))->setEnabled(false);
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        // The number becomes the entry's access key, which works while kRecentFiles stays below
        // ten. The path is filled in last, so a "%1" inside a file name is not taken for a place
        // to fill.
        QAction *action = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown(path)));
        connect(action, &QAction::triggered, this, [this, path] { openFile(path); });
    }
}

} // namespace roadworks
