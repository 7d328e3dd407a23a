#include "ui/sheet_window.h"

#include "numeric/warnnegative.h"
#include "sheets/calculation_sheet.h"
#include "sheets/sheet_table.h"
#include "ui/calculation_sheet_window.h"
#include "ui/clock.h"
#include "ui/field_text.h"
#include "ui/message_box.h"
#include "ui/text.h"
#include "ui/window_builder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>

namespace roadworks {
namespace {

// The context menu's commands and their shortcuts: F9 calculates as a
// spreadsheet recalculates, Ctrl+I opens the calculation sheet as a file
// manager opens an item's properties, Ctrl+P prints, Ctrl+S stores as a
// document is saved, Ctrl+J shows the job, and the rest take Shift so that a
// text box keeps Ctrl+C and Ctrl+E.
struct Command {
    const char *text;
    QKeySequence shortcut;
    void (SheetWindow::*run)();
};

const Command kCommands[] = {
    {"计算", QKeySequence(Qt::Key_F9), &SheetWindow::calculate},
    {"计算书…", QKeySequence(Qt::CTRL | Qt::Key_I), &SheetWindow::showCalculationSheet},
    {"复制全部", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &SheetWindow::copyAll},
    {"打印…", QKeySequence(Qt::CTRL | Qt::Key_P), &SheetWindow::printCalculationSheet},
    {"导出PDF…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), &SheetWindow::exportCalculationSheet},
    {"存入工程", QKeySequence(Qt::CTRL | Qt::Key_S), &SheetWindow::storeInJob},
    {"存为新段", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &SheetWindow::storeAsNewSection},
    {"工程…", QKeySequence(Qt::CTRL | Qt::Key_J), &SheetWindow::showJob},
};

// Where the menu parts its commands: the results of this Calculate, then the job.
constexpr int kJobCommands = 5;
// 存入工程, the first of the job's, which names the section the sheet holds.
constexpr int kStoreCommand = kJobCommands;

} // namespace
SheetWindow::SheetWindow(const CalculatorSheet &sheet, std::function<void()> showMain)
    : m_sheet(sheet), m_notes(InputNotes::forSheet(sheet)), m_showMain(std::move(showMain))
{
    buildControls(*this, sheet.window);
    placeWindow(*this, sheet.window);
    for (std::string_view name : sheet.fields) {
        m_boxes.push_back(findChild<QLineEdit *>(qstr(name)));
        connect(m_boxes.back(), &QLineEdit::textChanged, this, &SheetWindow::followEdit);
    }

    const auto connectButton = [this](std::string_view name, void (SheetWindow::*command)()) {
        connect(findChild<QPushButton *>(qstr(name)), &QPushButton::clicked, this, command);
    };
    connectButton(sheet.calculateButton, &SheetWindow::calculate);
    connectButton(sheet.clearButton, &SheetWindow::clear);
    connectButton(sheet.exitButton, &SheetWindow::exit);

    if (!sheet.clockLabel.empty())
        m_clock = new Clock(findChild<QLabel *>(qstr(sheet.clockLabel)), this);

    // The shortcuts work from the first showing; the menu waits for its first use.
    for (const Command &command : kCommands) {
        auto *action = new QAction(QString::fromUtf8(command.text), this);
        action->setShortcut(command.shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, command.run);
        addAction(action);
        m_commands.append(action);
    }
    // The Menu key comes as a context menu from the platform; Shift+F10 does
    // only on Windows, so elsewhere the window turns it into one.
    if (QGuiApplication::platformName() != QLatin1String("windows")) {
        auto *shiftF10 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
        connect(shiftF10, &QShortcut::activated, this, &SheetWindow::contextMenuFromKeyboard);
    }
}

QLineEdit *SheetWindow::field(std::string_view name) const { return m_boxes.at(slotOf(m_sheet, name).value()); }

Texts SheetWindow::texts() const
{
    Texts texts;
    texts.reserve(m_boxes.size());
    for (const QLineEdit *box : m_boxes)
        texts.push_back(box->text().toStdString());
    return texts;
}

void SheetWindow::calculate()
{
    const Texts before = texts();
    const Outcome outcome = roadworks::calculate(m_sheet, before);
    m_lastTyped = before;
    m_lastTime = localTimeText();
    if (!outcome.refused()) {
        // Only the fields the calculation wrote: an input is never rewritten,
        // not even with the same text.
        m_writing = true;
        for (Slot slot = 0; slot < m_boxes.size(); ++slot)
            if (outcome.texts[slot] != before[slot])
                writeField(*m_boxes[slot], qstr(outcome.texts[slot]));
        m_writing = false;
        markNotedInputs(before, outcome.read);
    }
    m_lastShown = texts();
    m_refused = outcome.refused();
    if (!outcome.refused()) {
        m_resultsShown = m_lastShown;
        m_resultsTime = m_lastTime;
    }
    if (m_calculationSheet && m_calculationSheet->isVisible())
        updateCalculationSheet();
    if (outcome.refused())
        showMessage(QMessageBox::Warning, qstr(outcome.refusal));
    else if (outcome.warn)
        warnnegative();
}

// An input typed as "1,000" reads as 1, a thickness typed as 3.5 is taken as
// 3.5 m where 3.5 cm was most likely meant: the user sees which number was
// used. An input no step read, a default and a blank field stay unmarked, and
// a mark of an earlier Calculate goes.
void SheetWindow::markNotedInputs(const Texts &given, const FieldsRead &read)
{
    std::vector<const InputNote *> notes(m_boxes.size(), nullptr);
    const std::vector<InputNote> noted = m_notes.of(given, read);
    for (const InputNote &note : noted)
        notes[note.slot] = &note;
    for (Slot slot = 0; slot < m_boxes.size(); ++slot)
        if (notes[slot])
            markInput(*m_boxes[slot], qstr(notes[slot]->words()));
        else
            unmarkInput(*m_boxes[slot]);
}

bool SheetWindow::edited() const { return m_lastTyped && texts() != m_lastShown; }

QString SheetWindow::timeOfDay(const std::string &time) { return qstr(time).section(QLatin1Char(' '), -1); }

void SheetWindow::followEdit()
{
    if (!m_writing && m_calculationSheet && m_calculationSheet->isVisible() && edited() != m_shownEdited)
        updateCalculationSheet();
}

void SheetWindow::clear()
{
    releaseSection();
    for (const ClearStep &step : m_sheet.clear)
        writeField(*field(step.field), qstr(step.text));
    if (m_sheet.clearFocus.empty())
        setFocus(Qt::OtherFocusReason);
    else
        field(m_sheet.clearFocus)->setFocus(Qt::OtherFocusReason);
}

void SheetWindow::exit()
{
    releaseSection();
    if (m_sheet.exitOrder == ExitOrder::ShowMainThenHide) {
        m_showMain();
        hide();
    } else {
        hide();
        m_showMain();
    }
}

void SheetWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    exit();
}

QMenu *SheetWindow::contextMenu()
{
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("sheetMenu"));
        m_menu->setAccessibleName(QStringLiteral("计算书、导出与工程"));
        m_menu->addActions(m_commands.mid(0, kJobCommands));
        m_menu->addSeparator();
        m_menu->addActions(m_commands.mid(kJobCommands));
    }
    return m_menu;
}

// The background, a label, a frame or a button: a text box has its own menu.
void SheetWindow::contextMenuEvent(QContextMenuEvent *event)
{
    contextMenu()->popup(event->globalPos());
    event->accept();
}

// To the focused control, as the Menu key would: a text box shows its own menu,
// anything else passes it on to the window.
void SheetWindow::contextMenuFromKeyboard()
{
    QWidget *target = focusWidget() ? focusWidget() : this;
    const QPoint centre = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, target->mapToGlobal(centre));
    QApplication::sendEvent(target, &event);
}

CalculationSheet SheetWindow::calculationSheet() const
{
    if (!m_lastTyped)
        return {std::string(m_sheet.window.caption) + " 计算书\n\n尚未计算。\n", {}, {}};
    CalculationSheet sheet = explain(m_sheet, *m_lastTyped, m_lastTime).sheet;
    if (edited())
        sheet.heading =
            QStringLiteral("计算后已修改，以下为 %1 计算时的输入与结果\n").arg(timeOfDay(m_lastTime)).toStdString() +
            sheet.heading;
    return sheet;
}

QString SheetWindow::calculationSheetText() const { return qstr(calculationSheet().text()); }

void SheetWindow::updateCalculationSheet()
{
    m_shownEdited = edited();
    m_calculationSheet->setSheet(calculationSheet());
    m_calculationSheet->setFileName(m_section ? m_sectionLabel : QString());
    m_calculationSheet->setStartFolder(m_jobFolder);
}

CalculationSheetWindow *SheetWindow::calculationSheetWindow()
{
    if (!m_calculationSheet)
        m_calculationSheet = new CalculationSheetWindow(qstr(m_sheet.window.caption), this);
    updateCalculationSheet();
    return m_calculationSheet;
}

void SheetWindow::showCalculationSheet()
{
    CalculationSheetWindow *window = calculationSheetWindow();
    window->show();
    window->raise();
    window->activateWindow();
}

void SheetWindow::copyAll()
{
    // The results on screen are those of the last Calculate that wrote them,
    // a refused one after it notwithstanding.
    const Texts shown = texts();
    const bool stale = m_resultsShown && shown != *m_resultsShown;
    const std::string note = stale ? QStringLiteral("计算后已修改，以下结果未按当前输入重新计算（上次计算 %1）")
                                         .arg(timeOfDay(m_resultsTime))
                                         .toStdString()
                                   : std::string();
    const std::vector<TableRow> rows = sheetTable(m_sheet, shown);
    auto *data = new QMimeData;
    data->setText(qstr(tabSeparated(rows, note)));
    data->setHtml(qstr(htmlTable(rows, note)));
    QApplication::clipboard()->setMimeData(data);
}

void SheetWindow::storeInJob()
{
    calculate();
    if (!m_refused)
        emit storeRequested(false);
}

void SheetWindow::storeAsNewSection()
{
    calculate();
    if (!m_refused)
        emit storeRequested(true);
}

void SheetWindow::showJob() { emit jobRequested(); }

Texts SheetWindow::inputsOf(Texts texts) const
{
    for (Slot slot = 0; slot < texts.size(); ++slot)
        if (m_sheet.window.find(m_sheet.fields[slot])->result)
            texts[slot].clear();
    return texts;
}

void SheetWindow::holdSection(std::uint64_t section, std::size_t number, const QString &label, const QString &folder)
{
    m_section = section;
    m_sectionLabel = label;
    m_jobFolder = folder;
    const QString held = QStringLiteral("第 %1 段").arg(number);
    setWindowTitle(qstr(m_sheet.window.caption) + QStringLiteral(" — ") + held +
                   (label.isEmpty() ? QString() : QLatin1Char(' ') + label));
    m_commands[kStoreCommand]->setText(QStringLiteral("存入") + held +
                                       (label.isEmpty() ? QString() : QStringLiteral("（%1）").arg(label)));
    if (m_calculationSheet)
        updateCalculationSheet();
}

void SheetWindow::releaseSection()
{
    if (!m_section)
        return;
    m_section = 0;
    m_sectionLabel.clear();
    m_jobFolder.clear();
    setWindowTitle(qstr(m_sheet.window.caption));
    m_commands[kStoreCommand]->setText(QString::fromUtf8(kCommands[kStoreCommand].text));
    if (m_calculationSheet)
        updateCalculationSheet();
}

void SheetWindow::storedAs(const Texts &texts) { m_stored = inputsOf(texts); }

void SheetWindow::showSection(const Texts &texts)
{
    for (Slot slot = 0; slot < m_boxes.size() && slot < texts.size(); ++slot)
        if (m_boxes[slot]->text() != qstr(texts[slot]))
            writeField(*m_boxes[slot], qstr(texts[slot]));
    storedAs(texts);
    calculate();
}

bool SheetWindow::inputsKept() const
{
    const Texts shown = inputsOf(texts());
    return shown == inputsOf(defaults(m_sheet)) || (m_stored && shown == *m_stored);
}

void SheetWindow::printCalculationSheet() { calculationSheetWindow()->print(); }

void SheetWindow::exportCalculationSheet() { calculationSheetWindow()->exportPdf(); }

} // namespace roadworks
