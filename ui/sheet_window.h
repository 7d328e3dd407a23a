#pragma once

#include "sheets/calculation_sheet.h"
#include "sheets/input_notes.h"
#include "sheets/sheet.h"

#include <QWidget>

#include <cstdint>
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
    // 存入工程: Calculate, then the job stores the inputs, into the section
    // the sheet was opened from or else as a new one; 存为新段 always as a
    // new one; 工程… shows the job window.
    void storeInJob();
    void storeAsNewSection();
    void showJob();

public:
    // The context menu, made when first asked for.
    QMenu *contextMenu();
    // The calculation sheet of the last Calculate, as the window shows it,
    // and as plain text.
    CalculationSheet calculationSheet() const;
    QString calculationSheetText() const;
    // Its window, made when first asked for.
    CalculationSheetWindow *calculationSheetWindow();

    // Every text box's text, in Tab order.
    Texts texts() const;
    // The job's section the sheet holds, opened from the job window and
    // stored into by 存入工程 from then on; 0 for none.
    std::uint64_t section() const { return m_section; }
    // Holds that section, its number and label as the job shows them now:
    // the title names it (" — 第 3 段 K0+360～K0+540"), so does 存入工程
    // (存入第 3 段（K0+360～K0+540）), and so is its calculation sheet's PDF,
    // offered in `folder` (the job file's) until a PDF has been saved.
    void holdSection(std::uint64_t section, std::size_t number, const QString &label, const QString &folder);
    // Holds no section from now on: the title is the window's own again, and
    // 存入工程 asks for a label. 退出 and 清除 do this too.
    void releaseSection();
    // After the job stored the texts, or showed them: they are kept there.
    void storedAs(const Texts &texts);
    // Shows a section's texts, as stored, and calculates them.
    void showSection(const Texts &texts);
    // Whether the inputs on screen are the window's defaults or what was
    // last stored or shown from the job; else showing a section would lose them.
    bool inputsKept() const;

signals:
    // 存入工程 after a Calculate that was not refused: into section() when
    // `asNew` is false and there is one.
    void storeRequested(bool asNew);
    void jobRequested();

protected:
    // The frame's close box does what Exit does; otherwise the main window
    // would stay hidden with nothing on screen.
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void contextMenuFromKeyboard();

private:
    QLineEdit *field(std::string_view name) const;
    // The inputs of the texts, results left out.
    Texts inputsOf(Texts texts) const;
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
    const InputNotes &m_notes;
    std::function<void()> m_showMain;
    std::vector<QLineEdit *> m_boxes; // one for each slot
    Clock *m_clock = nullptr;
    QList<QAction *> m_commands;
    QMenu *m_menu = nullptr;
    CalculationSheetWindow *m_calculationSheet = nullptr;
    QString m_sectionLabel; // of section()
    QString m_jobFolder;    // where the file of section()'s job is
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
    bool m_refused = false; // the last Calculate was refused
    std::uint64_t m_section = 0;
    std::optional<Texts> m_stored; // the inputs last stored into the job or shown from it
    bool m_writing = false;        // Calculate is writing its results
    bool m_shownEdited = false;    // what the calculation-sheet window says of edits
};

} // namespace roadworks
