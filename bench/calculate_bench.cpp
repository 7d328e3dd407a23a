// One Calculate click on each sheet, until its fields are written and
// repainted, against writing the same fields' texts with no calculation.
//
// Each sheet's window is opened as the menu opens it and takes turns between
// two sets of inputs, so that every click changes the same result fields; the
// baseline puts exactly those texts into exactly those fields. Typing the
// inputs in between is not timed on either side. Run on a real X server
// (scripts/bench.sh starts one), where a repaint ends in a flush to it.

#include "app/main_window.h"
#include "app/window_keeper.h"
#include "sheets/catalog.h"
#include "ui/sheet_window.h"
#include "ui/startup.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace roadworks;

QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// One set of inputs and what Calculate writes for it, coming from the other set.
struct Turn {
    std::vector<std::pair<QLineEdit *, QString>> inputs;
    std::vector<std::pair<QLineEdit *, QString>> results;
};

class Sheet
{
public:
    Sheet(WindowKeeper &windows, const CalculatorSheet &sheet) : m_sheet(sheet)
    {
        m_window = qobject_cast<SheetWindow *>(windows.open(qtext(sheet.window.name)));
        if (!m_window || !QTest::qWaitForWindowExposed(m_window))
            qFatal("the window of %s did not come up", sheet.window.name.data());
        m_button = m_window->findChild<QPushButton *>(qtext(sheet.calculateButton));

        // The inputs are the text boxes that Calculate leaves alone.
        Texts numbered = defaults(sheet);
        int k = 1;
        for (std::string &text : numbered)
            text = std::to_string(k++) + ".25";
        const Outcome probe = calculate(sheet, numbered);
        for (Slot slot = 0; slot < numbered.size(); ++slot)
            if (probe.texts[slot] == numbered[slot])
                m_inputs.push_back(slot);

        std::mt19937_64 random(11);
        const std::array<Texts, 2> given = {quietInputs(random), quietInputs(random)};
        std::array<Outcome, 2> outcome = {calculate(sheet, given[0]), calculate(sheet, given[1])};
        for (int t = 0; t < 2; ++t) {
            for (const Slot slot : m_inputs)
                m_turns[t].inputs.emplace_back(field(slot), qtext(given[t][slot]));
            for (Slot slot = 0; slot < numbered.size(); ++slot)
                if (outcome[t].texts[slot] != outcome[1 - t].texts[slot])
                    m_turns[t].results.emplace_back(field(slot), qtext(outcome[t].texts[slot]));
        }
    }

    // Types the next turn's inputs and lets them repaint.
    const Turn &typeNextTurn()
    {
        m_turn = 1 - m_turn;
        for (const auto &[edit, text] : m_turns[m_turn].inputs)
            edit->setText(text);
        QApplication::processEvents();
        return m_turns[m_turn];
    }

    void click() { m_button->click(); }

private:
    // Inputs for which nothing is refused and no result is negative, so that
    // no message box stops the click.
    Texts quietInputs(std::mt19937_64 &random) const
    {
        std::uniform_int_distribution<int> cents(10000, 300000);
        std::uniform_int_distribution<int> millimetres(5, 400);
        const Texts fresh = defaults(m_sheet);
        for (;;) {
            Texts fields = fresh;
            for (const Slot slot : m_inputs) {
                const bool thickness = !fresh[slot].empty();
                const int n = thickness ? millimetres(random) : cents(random);
                fields[slot] = thickness ? "0." + std::to_string(1000 + n).substr(1)
                                         : std::to_string(n / 100) + "." + std::to_string(100 + n % 100).substr(1);
            }
            const Outcome outcome = calculate(m_sheet, fields);
            if (!outcome.warn && !outcome.refused())
                return fields;
        }
    }

    QLineEdit *field(Slot slot) const { return m_window->findChild<QLineEdit *>(qtext(m_sheet.fields[slot])); }

    const CalculatorSheet &m_sheet;
    SheetWindow *m_window = nullptr;
    QPushButton *m_button = nullptr;
    std::vector<Slot> m_inputs;
    std::array<Turn, 2> m_turns;
    int m_turn = 0;
};

void clickCalculate(benchmark::State &state, Sheet *sheet)
{
    for (auto _ : state) {
        state.PauseTiming();
        sheet->typeNextTurn();
        state.ResumeTiming();
        sheet->click();
        QApplication::processEvents();
    }
}

void writeTexts(benchmark::State &state, Sheet *sheet)
{
    for (auto _ : state) {
        state.PauseTiming();
        const Turn &turn = sheet->typeNextTurn();
        state.ResumeTiming();
        for (const auto &[edit, text] : turn.results)
            edit->setText(text);
        QApplication::processEvents();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    installInterface();
    benchmark::Initialize(&argc, argv);

    WindowKeeper windows;
    windows.main().show();
    std::vector<std::unique_ptr<Sheet>> sheets;
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        sheets.push_back(std::make_unique<Sheet>(windows, *sheet));
        const std::string name(sheet->window.name);
        // Names are "figure/side", which scripts/bench.sh pairs into one ratio.
        benchmark::RegisterBenchmark(("calculate " + name + "/rule").c_str(), clickCalculate, sheets.back().get())
            ->UseRealTime();
        benchmark::RegisterBenchmark(("calculate " + name + "/bare").c_str(), writeTexts, sheets.back().get())
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
