#pragma once

#include "sheets/input_notes.h"
#include "sheets/sheet.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QContextMenuEvent;
class QLineEdit;
class QMenu;

namespace roadworks {

class CalculationSheetWindow;
class Clock;

// A calculator sheet's window, built from the sheet's table: Calculate reads
// every text box, runs the sheet's calculation and writes back what it
// changed; Clear and Exit follow the sheet's own lists and order. Enter in a
// text box presses Calculate. A context menu on the window and its labels,
// with shortcuts of their own, gets the results out: the calculation sheet
// of the last Calculate, the whole sheet as a table on the clipboard, print
// and PDF. The menu and the calculation-sheet window are made on first use.
class SheetWindow : public QWidget
{
    Q_OBJECT

public:
    SheetWindow(const CalculatorSheet &sheet, std::function<void()> showMain);

    const CalculatorSheet &sheet() const { return m_sheet; }
    Clock *clock() const { return m_clock; }

public slots:
    void calculate();
    void clear();
    void exit();

    // The commands of the context menu.
    void showCalculationSheet();
    void copyAll();
    void printCalculationSheet();
    void exportCalculationSheet();

public:
    // The context menu, made when first asked for.
    QMenu *contextMenu();
    // The calculation sheet of the last Calculate, as the window shows it.
    QString calculationSheetText() const;
    // Its window, made when first asked for.
    CalculationSheetWindow *calculationSheetWindow();

protected:
    // The frame's close box does what Exit does; otherwise the main window
    // would stay hidden with nothing on screen.
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void contextMenuFromKeyboard();

private:
    QLineEdit *field(std::string_view name) const;
    // Every text box's text, in Tab order.
    Texts texts() const;
    // Marks exactly the inputs with a note from this Calculate.
    void markNotedInputs(const Texts &given, const FieldsRead &read);
    // Whether the texts on screen differ from what the last Calculate left;
    // never before the first.
    bool edited() const;
    // The time of day of a Calculate's time, "13:10:25".
    static QString timeOfDay(const std::string &time);
    void updateCalculationSheet();
    // After a text box's text changes: an open calculation sheet gains or
    // loses its line about the edit.
    void followEdit();

    const CalculatorSheet &m_sheet;
    const InputNotes m_notes;
    std::function<void()> m_showMain;
    std::vector<QLineEdit *> m_boxes; // one for each slot
    Clock *m_clock = nullptr;
    QList<QAction *> m_commands;
    QMenu *m_menu = nullptr;
    CalculationSheetWindow *m_calculationSheet = nullptr;
    // What the last Calculate started from, and when: its calculation sheet
    // is worked out again from them when it is asked for. None before the
    // first Calculate.
    std::optional<Texts> m_lastTyped;
    std::string m_lastTime;
    Texts m_lastShown; // the texts on screen after it
    // The texts on screen after the last Calculate that wrote its results,
    // and when: a refused one leaves the results of the one before on screen.
    std::optional<Texts> m_resultsShown;
    std::string m_resultsTime;
    bool m_writing = false;     // Calculate is writing its results
    bool m_shownEdited = false; // what the calculation-sheet window says of edits
};

} // namespace roadworks
