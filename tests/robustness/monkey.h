#pragma once

#include "fixture.h"
#include "random_texts.h"
#include "rng.h"

#include "app/window_keeper.h"
#include "sheets/sheet.h"

#include <QList>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace roadworks::robustness {

// A message box as the user saw it, and the watched sheet's texts meanwhile.
using roadworks::testing::SeenBox;

// What an action may do to the program; everything else must stay as it was.
struct Expect {
    enum class Kind { Nothing, Edit, Calculate, Clear, Exit, Open, HideReference, End };
    Kind kind = Kind::Nothing;
    QString window;
    QString field;        // Edit
    NamedOutcome outcome; // Calculate: what the calculation gives on the texts before
};

struct Step {
    QString description;
    Expect expect;
};

// window -> field -> text, for every window that exists.
using Snapshot = std::map<QString, std::map<QString, QString>>;
// window -> visible, for every window that exists.
using Visibility = std::map<QString, bool>;

struct Failure {
    QString problem;
};

// A hang is a failure too, and the one that ctest's timeout would report
// without the seed: when one action has run for minutes, this says which one
// and ends the walk.
class Watchdog
{
public:
    Watchdog(std::uint64_t seed, int patienceSeconds);
    ~Watchdog();
    void starting(long number, const QString &description);

private:
    void watch();

    const std::uint64_t m_seed;
    const int m_patience;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    long m_number = 0;
    std::string m_description;
    std::thread m_thread;
};

// A seeded random walk through the whole program as a user would make it,
// checking after every action that nothing the action did not concern changed.
class Walk
{
public:
    explicit Walk(std::uint64_t seed);
    ~Walk();

    // Runs the actions; false, after a report on standard error, on the first
    // action that breaks the program.
    bool run(long actions);

private:
    void startProgram();
    Step act();
    std::optional<Step> chooseMenuEntry();
    std::optional<Step> clickButton(bool byKeyboard);
    std::optional<Step> typeIntoField(bool paste);
    std::optional<Step> pressKeyOnFocus();
    std::optional<Step> closeWindow();
    std::optional<Step> endProgram();
    std::optional<Step> activateWindow();
    std::optional<Step> tickClock();
    void announce(const Step &step);
    void count(const Expect &expect);

    Expect commandOf(QWidget *button, const Snapshot &before) const;
    Snapshot snapshot() const;
    Visibility visibility() const;
    QWidget *visibleCalculator() const;
    QList<QWidget *> visibleWindows() const;

    void verify(const Step &step, const Snapshot &before, const Visibility &visibleBefore, const QList<SeenBox> &boxes);
    void verifyBoxes(const Step &step, const Snapshot &before, const Snapshot &after,
                     const QList<SeenBox> &boxes) const;
    void verifyFields(const Step &step, const Snapshot &before, const Snapshot &after) const;
    void verifyWindows(const Step &step, const Visibility &before);
    void verifyEnded(const Snapshot &before, const Snapshot &after) const;

    std::uint64_t m_seed;
    Rng m_rng;
    RandomTexts m_texts;
    testing::BoxCatcher m_answerer{nullptr, false};
    std::unique_ptr<WindowKeeper> m_windows;
    std::map<QString, QWidget *> m_created; // each window as it was first created
    int m_endedSignals = 0;
    QStringList m_history;
    std::map<QString, long> m_counts;   // actions by kind
    std::map<QString, long> m_commands; // what the buttons and keys among them did
    long m_number = 0;
    Watchdog m_watchdog;
    long m_boxes = 0;
};

} // namespace roadworks::robustness
