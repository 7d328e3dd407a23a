#include "ui/sheet_window.h"

#include "numeric/readnum.h"
#include "numeric/shownum.h"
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

// The context menu's commands and their shortcuts: Ctrl+I opens the
// calculation sheet as a file manager opens an item's properties, Ctrl+P
// prints, and the rest take Shift so that a text box keeps Ctrl+C and Ctrl+E.
struct Command {
    const char *text;
    QKeySequence shortcut;
    void (SheetWindow::*run)();
};

const Command kCommands[] = {
    {"计算书…", QKeySequence(Qt::CTRL | Qt::Key_I), &SheetWindow::showCalculationSheet},
    {"复制全部", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &SheetWindow::copyAll},
    {"打印…", QKeySequence(Qt::CTRL | Qt::Key_P), &SheetWindow::printCalculationSheet},
    {"导出PDF…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), &SheetWindow::exportCalculationSheet},
};

} // namespace
SheetWindow::SheetWindow(const CalculatorSheet &sheet, std::function<void()> showMain)
    : m_sheet(sheet), m_showMain(std::move(showMain))
{
    buildControls(*this, sheet.window);
    placeWindow(*this, sheet.window);
    for (std::string_view name : sheet.fields)
        m_boxes.push_back(findChild<QLineEdit *>(qstr(name)));

    const auto connectButton = [this](std::string_view name, void (SheetWindow::*command)()) {
        connect(findChild<QPushButton *>(qstr(name)), &QPushButton::clicked, this, command);
    };
    connectButton(sheet.calculateButton, &SheetWindow::calculate);
    connectButton(sheet.clearButton, &SheetWindow::clear);
    connectButton(sheet.exitButton, &SheetWindow::exit);

    if (!sheet.clockLabel.empty())
        m_clock = new Clock(findChild<QLabel *>(qstr(sheet.clockLabel)), this);

    // Enter in a text box, as on a default button.
    auto *calculateButton = findChild<QPushButton *>(qstr(sheet.calculateButton));
    for (QLineEdit *box : m_boxes)
        connect(box, &QLineEdit::returnPressed, calculateButton, &QPushButton::click);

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
    if (m_calculationSheet && m_calculationSheet->isVisible())
        m_calculationSheet->setText(calculationSheetText());
    if (outcome.refused()) {
        showMessage(QMessageBox::Warning, qstr(outcome.refusal));
        return;
    }
    // Only the fields the calculation wrote: an input is never rewritten, not
    // even with the same text.
    for (Slot slot = 0; slot < m_boxes.size(); ++slot)
        if (outcome.texts[slot] != before[slot])
            writeField(*m_boxes[slot], qstr(outcome.texts[slot]));
    markPartlyReadInputs(outcome.texts);
    if (outcome.warn)
        warnnegative();
}

// An input typed as "1,000" reads as 1: the user sees which number was used.
// A default and a blank field read as their design says and stay unmarked.
void SheetWindow::markPartlyReadInputs(const Texts &texts)
{
    for (Slot slot = 0; slot < m_boxes.size(); ++slot) {
        const Control *box = m_sheet.window.find(m_sheet.fields[slot]);
        const std::string &text = texts[slot];
        if (box->result || text == box->text || readsEntirely(text))
            continue;
        markPartlyRead(*m_boxes[slot], qstr(shownum(readnum(text))));
    }
}

void SheetWindow::clear()
{
    for (const ClearStep &step : m_sheet.clear)
        writeField(*field(step.field), qstr(step.text));
    if (m_sheet.clearFocus.empty())
        setFocus(Qt::OtherFocusReason);
    else
        field(m_sheet.clearFocus)->setFocus(Qt::OtherFocusReason);
}

void SheetWindow::exit()
{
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
        m_menu->setAccessibleName(QStringLiteral("计算书与导出"));
        m_menu->addActions(m_commands);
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

QString SheetWindow::calculationSheetText() const
{
    if (!m_lastTyped)
        return qstr(m_sheet.window.caption) + QStringLiteral(" 计算书\n\n尚未计算。\n");
    return qstr(explain(m_sheet, *m_lastTyped, m_lastTime).text);
}

CalculationSheetWindow *SheetWindow::calculationSheetWindow()
{
    if (!m_calculationSheet)
        m_calculationSheet = new CalculationSheetWindow(windowTitle(), this);
    m_calculationSheet->setText(calculationSheetText());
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
    const std::vector<TableRow> rows = sheetTable(m_sheet, texts());
    auto *data = new QMimeData;
    data->setText(qstr(tabSeparated(rows)));
    data->setHtml(qstr(htmlTable(rows)));
    QApplication::clipboard()->setMimeData(data);
}

void SheetWindow::printCalculationSheet() { calculationSheetWindow()->print(); }

void SheetWindow::exportCalculationSheet() { calculationSheetWindow()->exportPdf(); }

} // namespace roadworks
