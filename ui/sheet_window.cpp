#include "ui/sheet_window.h"

#include "numeric/message_box.h"
#include "numeric/readnum.h"
#include "numeric/shownum.h"
#include "ui/clock.h"
#include "ui/field_text.h"
#include "ui/window_builder.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace roadworks {
SheetWindow::SheetWindow(const CalculatorSheet &sheet, std::function<void()> showMain)
    : m_sheet(sheet), m_showMain(std::move(showMain))
{
    buildControls(*this, sheet.window);
    placeWindow(*this, sheet.window);
    for (std::string_view name : textBoxes(sheet))
        m_fields.insert(qstr(name), findChild<QLineEdit *>(qstr(name)));

    const auto connectButton = [this](std::string_view name, void (SheetWindow::*command)()) {
        connect(findChild<QPushButton *>(qstr(name)), &QPushButton::clicked, this, command);
    };
    connectButton(sheet.calculateButton, &SheetWindow::calculate);
    connectButton(sheet.clearButton, &SheetWindow::clear);
    connectButton(sheet.exitButton, &SheetWindow::exit);

    if (!sheet.clockLabel.empty())
        m_clock = new Clock(findChild<QLabel *>(qstr(sheet.clockLabel)), this);
}

QLineEdit *SheetWindow::field(std::string_view name) const { return m_fields.value(qstr(name)); }

void SheetWindow::calculate()
{
    Fields before;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        before.emplace(it.key().toStdString(), it.value()->text().toStdString());

    const Outcome outcome = roadworks::calculate(m_sheet, before);
    if (outcome.refused()) {
        showMessage(QMessageBox::Warning, qstr(outcome.refusal));
        return;
    }
    // Only the fields the calculation wrote: an input is never rewritten, not
    // even with the same text.
    for (const auto &[name, text] : outcome.fields)
        if (text != before.at(name))
            writeField(*field(name), qstr(text));
    markPartlyReadInputs(outcome.fields);
    if (outcome.warn)
        warnnegative();
}

// An input typed as "1,000" reads as 1: the user sees which number was used.
// A default and a blank field read as their design says and stay unmarked.
void SheetWindow::markPartlyReadInputs(const Fields &texts)
{
    for (const auto &[name, text] : texts) {
        const Control *box = m_sheet.window.find(name);
        if (box->result || text == box->text || readsEntirely(text))
            continue;
        markPartlyRead(*field(name), qstr(shownum(readnum(text))));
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

} // namespace roadworks
