/*
 * Checks one action of the random walk by comparing the program before and after it. verify takes
 * the second snapshot, tests how often the program ended and which boxes came up, then either
 * checks the ended program and starts a new one, or goes on to windows and fields. The step's
 * Expect says what may differ; other texts and visibilities must be equal. The first mismatch
 * throws a Failure, so later checks can rely on what earlier ones have established.
 */
#include "monkey.h"

#include "sheet_facts.h"

#include "app/main_window.h"
#include "sheets/catalog.h"
#include "ui/clock.h"
#include "ui/sheet_window.h"

#include <QApplication>

#include <set>

namespace roadworks::robustness {
namespace {

const QStringList &kWindowNames = windowNames();

// Null for a window that is no calculator sheet, such as Form1; the checks below use this as their
// test for a sheet.
const CalculatorSheet *sheetOf(const QString &window) { return findSheet(window.toStdString()); }

QString qs(const std::string &text) { return fieldText(text); }

[[noreturn]] void fail(const QString &problem) { throw Failure{problem}; }

QString diff(const QString &window, const QString &field, const QString &was, const QString &now)
{
    // One arg call with all four values replaces the markers in a single pass, so a percent sign
    // and digit inside a field's text is not taken for a marker.
    return QStringLiteral("%1.%2 changed from %3 to %4").arg(window, field, preview(was), preview(now));
}

} // namespace

void Walk::verify(const Step &step, const Snapshot &before, const Visibility &visibleBefore,
                  const QList<SeenBox> &boxes)
{
    const Snapshot after = snapshot();
    const bool ended = step.expect.kind == Expect::Kind::End;
    // A second signal from the same ending fails too. The count has to be back at 0 before the
    // next action is checked.
    if (m_endedSignals != (ended ? 1 : 0))
        fail(QStringLiteral("the program ended %1 times; expected %2").arg(m_endedSignals).arg(ended ? 1 : 0));
    verifyBoxes(step, before, after, boxes);
    if (ended) {
        verifyEnded(before, after);
        // Comes after verifyEnded, which looks at the ended program's windows through m_windows.
        // The return skips checks whose rules describe a program that goes on running.
        startProgram();
        return;
    }
    verifyWindows(step, visibleBefore);
    verifyFields(step, before, after);
}

void Walk::verifyBoxes(const Step &step, const Snapshot &before, const Snapshot &after,
                       const QList<SeenBox> &boxes) const
{
    QString wanted; // the one box this action must show, if any
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    const NamedOutcome &outcome = step.expect.outcome;
    if (step.expect.kind == Expect::Kind::Calculate) {
        if (outcome.refused()) {
            wanted = qs(outcome.refusal);
            icon = QMessageBox::Warning;
            // The expected text comes from the calculation itself, so a wrong message there would
            // match the box it causes; the separate list of the sheet's refusals catches that.
            if (!refusalMessages(step.expect.window).contains(wanted))
                fail(QStringLiteral("the calculation refused with a message of its own: ") + wanted);
        } else if (outcome.warn) {
            wanted = kNegativeWarning;
            icon = QMessageBox::Information;
        }
    }
    // Comparing the count first means boxes.first() below is reached with exactly one box; a right
    // box followed by a second one fails here.
    if (boxes.size() != (wanted.isEmpty() ? 0 : 1)) {
        QStringList seen;
        for (const SeenBox &box : boxes)
            seen << box.text;
        fail(QStringLiteral("%1 message boxes came up (%2); expected %3")
                 .arg(boxes.size())
                 .arg(seen.join(QStringLiteral(" | ")), wanted.isEmpty() ? QStringLiteral("none") : wanted));
    }
    if (wanted.isEmpty())
        return;
    const SeenBox &box = boxes.first();
    if (box.text != wanted || box.icon != icon || box.title != kTitle || box.buttons != 1)
        fail(QStringLiteral("the box said \"%1\" titled \"%2\" with icon %3 and %4 buttons; expected \"%5\"")
                 .arg(box.text, box.title)
                 .arg(int(box.icon))
                 .arg(box.buttons)
                 .arg(wanted));
    // A refusal shows its box before anything is written, the negative
    // warning after everything is.
    const Snapshot &meanwhile = outcome.refused() ? before : after;
    if (box.fieldsMeanwhile != meanwhile.at(step.expect.window))
        fail(QStringLiteral("the fields were not as they must be while the box was up"));
}

void Walk::verifyWindows(const Step &step, const Visibility &before)
{
    const QString &concerned = step.expect.window;
    // Starts from the old visibility and changes just what the action may change. Opening cjsl
    // turns {Form1: true} into {Form1: false, cjsl: true}; opening a window that is no sheet
    // leaves Form1 alone.
    Visibility expected = before;
    switch (step.expect.kind) {
    case Expect::Kind::Open:
        expected[concerned] = true;
        if (sheetOf(concerned))
            expected[QStringLiteral("Form1")] = false;
        break;
    case Expect::Kind::Exit:
        expected[concerned] = false;
        expected[QStringLiteral("Form1")] = true;
        break;
    case Expect::Kind::HideReference:
        expected[concerned] = false;
        break;
    default:
        break;
    }
    const Visibility now = visibility();
    if (now != expected) {
        QStringList wrong;
        for (const QString &name : kWindowNames)
            if (now.count(name) != expected.count(name) || (now.count(name) && now.at(name) != expected.at(name)))
                wrong << QStringLiteral("%1 is %2")
                             .arg(name, !now.count(name) ? QStringLiteral("not created")
                                        : now.at(name)   ? QStringLiteral("shown")
                                                         : QStringLiteral("hidden"));
        fail(QStringLiteral("windows shown or hidden that the action did not concern: ") + wrong.join(", "));
    }

    // One window of each kind, the same object from its creation on.
    std::map<QString, int> kinds;
    // Searches the application's top-level widgets because m_windows gives one window per name and
    // so cannot reveal a second.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (kWindowNames.contains(top->objectName()))
            ++kinds[top->objectName()];
    for (const auto &[name, count] : kinds)
        if (count > 1)
            fail(QStringLiteral("%1 windows %2").arg(count).arg(name));
    for (const QString &name : kWindowNames) {
        QWidget *window = m_windows->find(name);
        if (!window)
            continue;
        // The count above would accept a window destroyed and built again, so the pointer must
        // also stay the one first seen.
        auto known = m_created.find(name);
        if (known == m_created.end())
            m_created[name] = window;
        else if (known->second != window)
            fail(QStringLiteral("%1 was made a second time").arg(name));
    }

    int calculatorsShown = 0;
    for (const auto &[name, visible] : now)
        calculatorsShown += visible && sheetOf(name);
    if (calculatorsShown > 1)
        fail(QStringLiteral("%1 calculator sheets on screen at once").arg(calculatorsShown));
    // Equal values are the two failures: true and true is Form1 beside a sheet, false and false is
    // neither on screen. The count can only be 0 or 1 here.
    if (m_windows->main().isVisible() == (calculatorsShown == 1))
        fail(m_windows->main().isVisible() ? QStringLiteral("Form1 is shown beside a calculator sheet")
                                           : QStringLiteral("Form1 is hidden with no calculator sheet shown"));

    // Alive: every clock still runs, shown or hidden.
    if (!m_windows->main().clock()->timer()->isActive())
        fail(QStringLiteral("the clock of Form1 stopped"));
    // The cast gives null both for a window not yet created and for one of another class, so both
    // are passed over.
    for (const QString &name : kWindowNames)
        if (auto *sheet = qobject_cast<SheetWindow *>(m_windows->find(name)))
            if (sheet->clock() && !sheet->clock()->timer()->isActive())
                fail(QStringLiteral("the clock of %1 stopped").arg(name));
}

// Holds each field to one rule: default, calculated, cleared or unchanged text. A window that has
// vanished is left to verifyWindows, which runs before.
void Walk::verifyFields(const Step &step, const Snapshot &before, const Snapshot &after) const
{
    const Expect &expect = step.expect;
    for (const auto &[window, texts] : after) {
        const auto was = before.find(window);
        if (was == before.end()) { // opened just now: every text its design default
            const CalculatorSheet *sheet = sheetOf(window);
            if (!(expect.kind == Expect::Kind::Open && expect.window == window))
                fail(window + QStringLiteral(" came into being without being opened"));
            for (const auto &[field, text] : texts)
                if (!sheet || text != qs(named(*sheet, defaults(*sheet)).at(field.toStdString())))
                    fail(QStringLiteral("%1.%2 opened with %3").arg(window, field, preview(text)));
            continue;
        }
        // Tested before the loop, so that an added box is reported here instead of making at()
        // throw below.
        if (was->second.size() != texts.size())
            fail(window + QStringLiteral(" has gained or lost a text box"));

        // A refused calculation does not count as calculated, so its fields fall to the last
        // branch, where no text may change.
        const bool calculated =
            expect.kind == Expect::Kind::Calculate && expect.window == window && !expect.outcome.refused();
        const bool cleared = expect.kind == Expect::Kind::Clear && expect.window == window;
        const QStringList results = calculated ? resultFields(window) : QStringList();
        std::map<QString, QString> clearTexts;
        if (cleared)
            for (const ClearStep &clear : sheetOf(window)->clear)
                clearTexts[qs(std::string(clear.field))] = qs(std::string(clear.text));

        for (const auto &[field, text] : texts) {
            const QString &old = was->second.at(field);
            if (calculated) {
                const QString computed = qs(expect.outcome.fields.at(field.toStdString()));
                if (text != computed)
                    fail(QStringLiteral("%1.%2 shows %3 where the calculation gives %4")
                             .arg(window, field, preview(text), preview(computed)));
                // The text already equals the computed one here, so this catches a calculation
                // that itself gives an input a new value.
                if (text != old && !results.contains(field))
                    fail(QStringLiteral("Calculate wrote a field that is no result: ") +
                         diff(window, field, old, text));
            } else if (cleared && clearTexts.count(field)) {
                if (text != clearTexts.at(field))
                    fail(QStringLiteral("Clear left %1.%2 as %3").arg(window, field, preview(text)));
            } else if (text != old &&
                       !(expect.kind == Expect::Kind::Edit && expect.window == window && expect.field == field)) {
                // Not reached for the edited field, whatever it now holds: Expect names the field
                // but not its new text.
                fail(QStringLiteral("a field the action did not concern: ") + diff(window, field, old, text));
            }
        }
    }
}

void Walk::verifyEnded(const Snapshot &before, const Snapshot &after) const
{
    // The maps also list which windows exist, so ending must hide the windows and not destroy
    // them.
    if (before != after)
        fail(QStringLiteral("ending the program changed a field"));
    for (const QString &name : kWindowNames) {
        QWidget *window = m_windows->find(name);
        if (!window)
            continue;
        if (window->isVisible())
            fail(name + QStringLiteral(" is still shown after the program ended"));
        for (QTimer *timer : window->findChildren<QTimer *>())
            if (timer->isActive())
                fail(QStringLiteral("a timer of %1 still runs after the program ended").arg(name));
    }
}

} // namespace roadworks::robustness
