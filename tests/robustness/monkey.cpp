/*
 * Drives the Qt program with a random stream of clicks, keys, pastes and window closings, and
 * holds the result of each action against an expectation. run() records the windows' state, lets
 * act() draw and perform one action, then passes the returned Step to verify(). Expectations are
 * worked out before the action, since a command may change the fields it depends on. The choices
 * are drawn from one seeded generator, so adding, dropping or reordering draws changes what a seed
 * replays. A second thread ends the process when an action hangs.
 */
#include "monkey.h"

#include "fixture.h"
#include "sheet_facts.h"

#include "app/main_window.h"
#include "sheets/catalog.h"
#include "ui/clock.h"
#include "ui/sheet_window.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace roadworks::robustness {
namespace {

// visibleWindows() lists windows in this order and the actions pick from that list by index, so a
// new order makes a seed choose other windows.
const QStringList &kWindowNames = windowNames();

// The windows a menu entry opens: all but Form1.
const std::vector<const CatalogEntry *> &menuWindows()
{
    // Filled on the first call and kept. The pointers lead into the entries everyWindow() gives,
    // so those must live as long as the program.
    static const std::vector<const CatalogEntry *> all = [] {
        std::vector<const CatalogEntry *> opened;
        for (const CatalogEntry &entry : everyWindow())
            if (entry.kind != WindowKind::Main)
                opened.push_back(&entry);
        return opened;
    }();
    return all;
}

// Null for a window that is no calculator; callers use that as their test.
const CalculatorSheet *sheetOf(const QString &window) { return findSheet(window.toStdString()); }

// Names a widget by window and object, with a button's caption added, as in Form1.Command1 "退出".
QString describe(QWidget *widget)
{
    QString text = widget->window()->objectName() + QLatin1Char('.') + widget->objectName();
    if (auto *button = qobject_cast<QPushButton *>(widget))
        text += QStringLiteral(" \"%1\"").arg(button->text());
    return text;
}

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *name;
    // Decides whether a key pressed in a text box is expected to be an edit. Keys that only select
    // or copy, such as Ctrl+A and Ctrl+C, are false.
    bool edits; // in a text box it may change the text
};
constexpr Key kKeys[] = {
    {Qt::Key_Tab, Qt::NoModifier, "Tab", false},
    {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab", false},
    {Qt::Key_Escape, Qt::NoModifier, "Esc", false},
    {Qt::Key_Return, Qt::NoModifier, "Enter", false},
    {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter", false},
    {Qt::Key_F9, Qt::NoModifier, "F9", false},
    {Qt::Key_Space, Qt::NoModifier, "Space", true},
    {Qt::Key_Backspace, Qt::NoModifier, "Backspace", true},
    {Qt::Key_Delete, Qt::NoModifier, "Delete", true},
    {Qt::Key_Home, Qt::NoModifier, "Home", false},
    {Qt::Key_End, Qt::ShiftModifier, "Shift+End", false},
    {Qt::Key_A, Qt::ControlModifier, "Ctrl+A", false},
    {Qt::Key_C, Qt::ControlModifier, "Ctrl+C", false},
    {Qt::Key_X, Qt::ControlModifier, "Ctrl+X", true},
    {Qt::Key_V, Qt::ControlModifier, "Ctrl+V", true},
    {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z", true},
    {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y", true},
    {Qt::Key_K, Qt::ControlModifier, "Ctrl+K", true},
};

} // namespace

// The thread enters watch() as soon as m_thread is constructed, so the members it reads must be
// initialised earlier. That order follows the declarations in the class, not this list.
Watchdog::Watchdog(std::uint64_t seed, int patienceSeconds)
    : m_seed(seed), m_patience(patienceSeconds), m_thread([this] { watch(); })
{}

// The flag is set under the mutex so that watch() cannot miss it between testing its condition and
// going to sleep. The join is required, because destroying a joinable std::thread terminates the
// program.
Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

// Called from the walking thread before an action. It does not wake the watcher, which notices the
// new values when its current wait runs out.
void Watchdog::starting(long number, const QString &description)
{
    std::lock_guard lock(m_mutex);
    m_number = number;
    m_description = description.toStdString();
}

// Reports an action when a full wait passes with the same number and description. An action that
// starts in the middle of a wait gets the rest of it and then a whole one: with a patience of 300
// s, one that starts 299 s into a wait is reported after 301 s more.
void Watchdog::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        // Copies, because the wait releases the mutex and starting() may then replace the members.
        const long number = m_number;
        const std::string description = m_description;
        if (m_wake.wait_for(lock, std::chrono::seconds(m_patience),
                            [&] { return m_stop || m_number != number || m_description != description; }))
            continue;
        std::fprintf(stderr, "monkey: FAILED with seed %llu: action %ld still runs after %d s: %s\n",
                     static_cast<unsigned long long>(m_seed), number, m_patience, description.c_str());
        // The walking thread is stuck and cannot unwind, so the process ends at once, without
        // destructors or exit handlers.
        std::_Exit(1);
    }
}

// The watchdog already runs when startProgram() is called, so a hang while the first program
// starts is caught too.
Walk::Walk(std::uint64_t seed) : m_seed(seed), m_rng(seed), m_texts(m_rng), m_watchdog(seed, 300) { startProgram(); }

// Tallies the commands expected from buttons and keys. A refused calculation counts both as
// Calculate and as refused, and a refusal takes precedence over the negative warning.
void Walk::count(const Expect &expect)
{
    if (expect.kind == Expect::Kind::Calculate) {
        ++m_commands[QStringLiteral("Calculate")];
        if (expect.outcome.refused())
            ++m_commands[QStringLiteral("Calculate refused")];
        else if (expect.outcome.warn)
            ++m_commands[QStringLiteral("Calculate with the negative warning")];
    } else if (expect.kind == Expect::Kind::Clear) {
        ++m_commands[QStringLiteral("Clear")];
    } else if (expect.kind == Expect::Kind::Exit) {
        ++m_commands[QStringLiteral("Exit")];
    }
}

// Must come before the action itself; otherwise a hang would be reported under the previous
// action's name.
void Walk::announce(const Step &step) { m_watchdog.starting(m_number, step.description); }

Walk::~Walk() = default;

void Walk::startProgram()
{
    // The old windows go before the new ones are made, so two programs never exist side by side.
    // m_created is cleared with them because it holds pointers to those windows.
    m_windows.reset();
    m_created.clear();
    m_endedSignals = 0;
    m_windows = std::make_unique<WindowKeeper>();
    QObject::connect(m_windows.get(), &WindowKeeper::programEnded, [this] { ++m_endedSignals; });
    m_windows->main().show();
    QCoreApplication::processEvents();
    // find() gives null for a window that does not exist yet, and at this point only Form1 may
    // exist.
    for (const QString &name : kWindowNames)
        if (name != u"Form1" && m_windows->find(name))
            throw Failure{QStringLiteral("a fresh program already has the window %1").arg(name)};
    m_created[QStringLiteral("Form1")] = &m_windows->main();
}

// Returns true when the given number of actions passed, and false after the first Failure, whose
// details go to stderr.
bool Walk::run(long actions)
{
    // Printed before the first action, so the seed is known even if the process dies on the way.
    std::fprintf(stderr, "monkey: seed %llu, %ld actions (replay: --seed %llu --actions %ld)\n",
                 static_cast<unsigned long long>(m_seed), actions, static_cast<unsigned long long>(m_seed), actions);
    long number = 0;
    QString description;
    try {
        for (number = 1; number <= actions; ++number) {
            m_number = number;
            const Snapshot before = snapshot();
            const Visibility visibleBefore = visibility();
            // A message box opened by the action can hold up act() until it is answered, so the
            // answerer has to be armed first.
            m_answerer.arm(visibleCalculator());
            const Step step = act();
            // Delivers events the action left in the queue, so that verify() sees their effects
            // and boxes opened by them are still answered.
            QCoreApplication::processEvents();
            const QList<SeenBox> boxes = m_answerer.disarm();
            description = step.description;
            m_history.append(QStringLiteral("#%1 %2").arg(number).arg(description));
            if (m_history.size() > 12)
                m_history.removeFirst();
            m_boxes += boxes.size();
            verify(step, before, visibleBefore, boxes);
        }
    } catch (const Failure &failure) {
        std::fprintf(stderr, "monkey: FAILED with seed %llu at action %ld: %s\n  %s\nthe actions before it:\n",
                     static_cast<unsigned long long>(m_seed), number, qPrintable(description),
                     qPrintable(failure.problem));
        for (const QString &line : m_history)
            std::fprintf(stderr, "  %s\n", qPrintable(line));
        return false;
    }
    std::fprintf(stderr, "monkey: %ld actions passed, %ld message boxes answered\n", actions, m_boxes);
    for (const auto &[kind, count] : m_counts)
        std::fprintf(stderr, "  %6ld %s\n", count, qPrintable(kind));
    std::fprintf(stderr, "commands the buttons and keys gave:\n");
    for (const auto &[kind, count] : m_commands)
        std::fprintf(stderr, "  %6ld %s\n", count, qPrintable(kind));
    return true;
}

// Draws a kind of action and tries it, drawing again when it is not possible just now. The limits
// are cumulative: a roll of 25 is past 9 and below 29, so it clicks a button, which has a 20 in
// 100 chance. The loop can always end, because tickClock() finds at least the main window's clock.
Step Walk::act()
{
    // Weights, roughly as a busy user spreads his hands; ending the program
    // is rare so that each program lives through a few hundred actions.
    for (;;) {
        std::optional<Step> step;
        const int roll = m_rng.below(100);
        if (roll < 9)
            step = chooseMenuEntry();
        else if (roll < 29)
            step = clickButton(false);
        else if (roll < 35)
            step = clickButton(true);
        else if (roll < 57)
            step = typeIntoField(false);
        else if (roll < 71)
            step = typeIntoField(true);
        else if (roll < 84)
            step = pressKeyOnFocus();
        else if (roll < 90)
            step = closeWindow();
        else if (roll < 91)
            step = endProgram();
        else if (roll < 96)
            step = activateWindow();
        else
            step = tickClock();
        if (step)
            return *step;
    }
}

std::optional<Step> Walk::chooseMenuEntry()
{
    // The menu belongs to the main window, so a hidden one offers no entry to choose.
    if (!m_windows->main().isVisible())
        return std::nullopt;
    const CatalogEntry &entry = *m_rng.pick(menuWindows());
    const QString name = fieldText(std::string(entry.menuEntry));
    QAction *action = testing::menuAction(*m_windows, name);
    if (!action)
        throw Failure{QStringLiteral("the menu has no entry %1").arg(name)};
    Step step{QStringLiteral("menu %1 \"%2\"").arg(name, action->text()),
              {Expect::Kind::Open, fieldText(std::string(entry.name))}};
    ++m_counts[QStringLiteral("menu entries")];
    announce(step);
    action->trigger();
    return step;
}

// Tells what pressing the button should do. It has to be called before the press, because the
// outcome of Calculate is worked out from the field texts in before. A button that matches none of
// the sheet's three commands is a Failure.
Expect Walk::commandOf(QWidget *button, const Snapshot &before) const
{
    const QString window = button->window()->objectName();
    if (window == u"Form1")
        return {Expect::Kind::End, window};
    const CalculatorSheet *sheet = sheetOf(window);
    if (!sheet)
        throw Failure{QStringLiteral("a button on a window that has none: ") + describe(button)};
    const std::string name = button->objectName().toStdString();
    if (name == sheet->calculateButton)
        return {Expect::Kind::Calculate, window, {}, calculateNamed(*sheet, testing::toNamed(before.at(window)))};
    if (name == sheet->clearButton)
        return {Expect::Kind::Clear, window};
    if (name == sheet->exitButton)
        return {Expect::Kind::Exit, window};
    throw Failure{QStringLiteral("a button that is no command: ") + describe(button)};
}

std::optional<Step> Walk::clickButton(bool byKeyboard)
{
    QList<QPushButton *> buttons;
    for (QWidget *window : visibleWindows())
        if (window != &m_windows->main()) // its one button ends the program: endProgram() does that, rarely
            buttons += window->findChildren<QPushButton *>();
    if (buttons.isEmpty())
        return std::nullopt;
    // This draw is made even when Calculate replaces its result below. That second roll happens
    // only while a calculator is visible.
    QPushButton *button = buttons.at(m_rng.below(int(buttons.size())));
    // Calculate is what the texts typed are for: press it more often.
    if (QWidget *sheet = visibleCalculator(); sheet && m_rng.percent(40))
        button = testing::buttonOf(sheet, QString::fromUtf8(sheetOf(sheet->objectName())->calculateButton.data()));
    // Name, caption and expected command are read here, since the press may change the fields or
    // close the window.
    Step step{(byKeyboard ? QStringLiteral("Space on ") : QStringLiteral("click ")) + describe(button),
              commandOf(button, snapshot())};
    count(step.expect);
    ++m_counts[byKeyboard ? QStringLiteral("buttons pressed with Space") : QStringLiteral("buttons clicked")];
    announce(step);
    if (byKeyboard) {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
    } else {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    return step;
}

std::optional<Step> Walk::typeIntoField(bool paste)
{
    QWidget *sheet = visibleCalculator();
    if (!sheet)
        return std::nullopt;
    // Mostly the inputs, where typing changes what Calculate gives.
    QList<QLineEdit *> fields = sheet->findChildren<QLineEdit *>();
    // In 65 of 100 cases the result fields are left out; otherwise a result field may be drawn as
    // well. The draw below needs at least one field to remain.
    if (m_rng.percent(65)) {
        const QStringList results = resultFields(sheet->objectName());
        fields.removeIf([&](QLineEdit *field) { return results.contains(field->objectName()); });
    }
    QLineEdit *field = fields.at(m_rng.below(int(fields.size())));
    const bool replace = m_rng.percent(70);
    const QString text = paste ? m_texts.any() : m_texts.shortText();
    Step step{QStringLiteral("%1 %2 %3 %4")
                  .arg(paste ? "paste" : "type", preview(text), replace ? "over" : "into", describe(field)),
              {Expect::Kind::Edit, sheet->objectName(), field->objectName()}};
    ++m_counts[paste ? QStringLiteral("texts pasted") : QStringLiteral("texts typed")];
    announce(step);

    // Puts the cursor at a random place in the field. A width of 80 gives x from 1 to 78; qMax
    // keeps the range at one or more for a very narrow field.
    const QPoint where(1 + m_rng.below(qMax(1, field->width() - 2)), field->height() / 2);
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, where);
    // With the old text selected, what follows replaces it; without this it goes in where the
    // click put the cursor.
    if (replace)
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (paste) {
        // The text stays on the clipboard, so a later Ctrl+V from pressKeyOnFocus() can paste it
        // again.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else {
        testing::typeKeys(field, text);
    }
    return step;
}

std::optional<Step> Walk::pressKeyOnFocus()
{
    // Without a focused widget in a visible window there is nothing to send a key to, so a window
    // is activated instead.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !focus->window()->isVisible())
        return activateWindow();
    const Key &key = m_rng.pick(kKeys);
    Step step{QStringLiteral("%1 on %2").arg(key.name, describe(focus)), {}};
    auto *field = qobject_cast<QLineEdit *>(focus);
    const CalculatorSheet *sheet = sheetOf(focus->window()->objectName());
    // The order of the cases matters. Space in a text box is an edit, while Space on a button is
    // that button's command. Esc ends the program only when Form1 is the active window; keys that
    // match no case keep the empty expectation.
    if (field && key.edits)
        step.expect = {Expect::Kind::Edit, field->window()->objectName(), field->objectName()};
    else if (sheet && key.key == Qt::Key_F9) // the shortcut of 计算, anywhere in the sheet
        step.expect = commandOf(focus->window()->findChild<QPushButton *>(QString::fromUtf8(
                                    sheet->calculateButton.data(), qsizetype(sheet->calculateButton.size()))),
                                snapshot());
    else if (qobject_cast<QPushButton *>(focus) && key.key == Qt::Key_Space)
        step.expect = commandOf(focus, snapshot());
    else if (key.key == Qt::Key_Escape && QApplication::activeWindow() == &m_windows->main())
        step.expect = {Expect::Kind::End, QStringLiteral("Form1")};
    if (key.key == Qt::Key_V || key.key == Qt::Key_Y)
        step.description += QStringLiteral(" (clipboard %1)").arg(preview(QGuiApplication::clipboard()->text()));
    count(step.expect);
    ++m_counts[QStringLiteral("keys pressed")];
    announce(step);
    QTest::keyClick(focus, key.key, key.modifiers);
    return step;
}

std::optional<Step> Walk::closeWindow()
{
    QList<QWidget *> windows = visibleWindows();
    // Closing the main window ends the program, which endProgram() does at its own, lower rate.
    windows.removeAll(&m_windows->main());
    if (windows.isEmpty())
        return std::nullopt;
    QWidget *window = windows.at(m_rng.below(int(windows.size())));
    const bool calculator = sheetOf(window->objectName());
    // Closing a calculator's frame must have the same effect as its Exit button; other windows are
    // expected to hide.
    Step step{QStringLiteral("close %1 through its frame").arg(window->objectName()),
              {calculator ? Expect::Kind::Exit : Expect::Kind::HideReference, window->objectName()}};
    ++m_counts[QStringLiteral("windows closed through the frame")];
    announce(step);
    window->close();
    return step;
}

std::optional<Step> Walk::endProgram()
{
    MainWindow &main = m_windows->main();
    if (!main.isVisible())
        return std::nullopt;
    // The index is also the case number in the switch below, where the last way falls under
    // default. A new way needs an entry in both.
    static constexpr const char *kWays[] = {"menu tc \"退出\"", "click Form1.Command1 \"退出\"",
                                            "Space on Form1.Command1 \"退出\"", "Esc on Form1",
                                            "close Form1 through its frame"};
    const int way = m_rng.below(int(std::size(kWays)));
    Step step{QString::fromUtf8(kWays[way]), {Expect::Kind::End, QStringLiteral("Form1")}};
    ++m_counts[QStringLiteral("program ends")];
    announce(step);
    QPushButton *exit = testing::buttonOf(&main, QStringLiteral("Command1"));
    switch (way) {
    case 0:
        testing::menuAction(*m_windows, QStringLiteral("tc"))->trigger();
        break;
    case 1:
        QTest::mouseClick(exit, Qt::LeftButton);
        break;
    case 2:
        exit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(exit, Qt::Key_Space);
        break;
    case 3:
        // Esc is expected to end the program only from the active window, so Form1 is brought
        // forward first. The key goes to the focused widget, or to Form1 itself when nothing has
        // the focus.
        if (!testing::activate(&main))
            throw Failure{QStringLiteral("Form1 could not be made the active window")};
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main, Qt::Key_Escape);
        break;
    default:
        main.close();
    }
    return step;
}

// Carries an empty expectation, since bringing a window forward is no command. It is also the
// fallback of pressKeyOnFocus().
std::optional<Step> Walk::activateWindow()
{
    const QList<QWidget *> windows = visibleWindows();
    if (windows.isEmpty())
        return std::nullopt;
    QWidget *window = windows.at(m_rng.below(int(windows.size())));
    ++m_counts[QStringLiteral("windows activated")];
    const Step step{QStringLiteral("activate %1").arg(window->objectName()), {}};
    announce(step);
    if (!testing::activate(window))
        throw Failure{window->objectName() + QStringLiteral(" could not be made the active window")};
    return step;
}

std::optional<Step> Walk::tickClock()
{
    // The main window's clock is in the list from the start, so the draw below has at least one
    // choice. Clocks of hidden sheets take part too; windows not created yet give null and are
    // passed over.
    QList<Clock *> clocks{m_windows->main().clock()};
    for (const QString &name : kWindowNames)
        if (auto *sheet = qobject_cast<SheetWindow *>(m_windows->find(name)); sheet && sheet->clock())
            clocks.append(sheet->clock());
    Clock *clock = clocks.at(m_rng.below(int(clocks.size())));
    ++m_counts[QStringLiteral("clock ticks")];
    const Step step{QStringLiteral("tick the clock of %1").arg(clock->parent()->objectName()), {}};
    announce(step);
    // Called directly, so the walk need not wait for time to pass.
    clock->tick();
    return step;
}

QList<QWidget *> Walk::visibleWindows() const
{
    QList<QWidget *> windows;
    for (const QString &name : kWindowNames)
        if (QWidget *window = m_windows->find(name); window && window->isVisible())
            windows.append(window);
    return windows;
}

// The first visible calculator in the order of kWindowNames, or null when none is shown.
QWidget *Walk::visibleCalculator() const
{
    for (QWidget *window : visibleWindows())
        if (sheetOf(window->objectName()))
            return window;
    return nullptr;
}

// Takes the field texts of hidden windows too. A window that has not been created has no entry.
Snapshot Walk::snapshot() const
{
    Snapshot texts;
    for (const QString &name : kWindowNames)
        if (QWidget *window = m_windows->find(name))
            texts[name] = testing::fieldTexts(window);
    return texts;
}

// A missing entry means the window does not exist yet, while false means it exists but is hidden.
Visibility Walk::visibility() const
{
    Visibility visible;
    for (const QString &name : kWindowNames)
        if (QWidget *window = m_windows->find(name))
            visible[name] = window->isVisible();
    return visible;
}

} // namespace roadworks::robustness
