// Every character the windows and the calculation sheets show is drawn from
// a face that has it, not as the empty box of a missing glyph: the captions,
// the texts and the menus of all eight windows, and the calculation sheet of
// every calculator sheet, with its signs, its brackets and its warning.
#include "fixture.h"

#include "sheets/calculation_sheet.h"
#include "sheets/catalog.h"
#include "ui/calculation_sheet_window.h"
#include "ui/startup.h"
#include "ui/text.h"

#include <QAbstractButton>
#include <QGlyphRun>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>
#include <QTextLayout>

using namespace roadworks;
using namespace roadworks::testing;

namespace {

// The lines of the text that the font, with the faces it falls back on,
// draws with a missing glyph (glyph 0) somewhere.
QStringList linesWithoutGlyphs(const QString &text, const QFont &font)
{
    QStringList missing;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(line, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun &run : layout.glyphRuns()) {
            if (run.glyphIndexes().contains(0)) {
                missing << line + QStringLiteral(" (") + run.rawFont().familyName() + QStringLiteral(")");
                break;
            }
        }
    }
    return missing;
}

// Offscreen under Windows, Qt reads fonts from one folder only and falls back
// on nothing; the windows platform has the system's fonts.
bool fontsAreThoseOfTheDesktop()
{
#ifdef _WIN32
    return QGuiApplication::platformName() != QLatin1String("offscreen");
#else
    return true;
#endif
}

} // namespace

class GlyphsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installInterface();
        if (!fontsAreThoseOfTheDesktop())
            QSKIP("offscreen on Windows, Qt sees one font folder and no fallback faces");
    }

    void every_text_of_a_window_has_its_glyphs_data() { addWindowRows(); }
    void every_text_of_a_window_has_its_glyphs()
    {
        QFETCH(QString, window);
        WindowKeeper windows;
        QWidget *shown = openWindow(windows, window);
        QStringList missing;
        for (const QLabel *label : shown->findChildren<QLabel *>())
            missing << linesWithoutGlyphs(label->text(), label->font());
        for (const QAbstractButton *button : shown->findChildren<QAbstractButton *>())
            missing << linesWithoutGlyphs(button->text(), button->font());
        for (const QLineEdit *box : shown->findChildren<QLineEdit *>())
            missing << linesWithoutGlyphs(box->text(), box->font());
        for (const QMenuBar *bar : shown->findChildren<QMenuBar *>())
            for (const QAction *action : bar->actions())
                missing << linesWithoutGlyphs(action->text(), bar->font());
        for (const QMenu *menu : shown->findChildren<QMenu *>())
            for (const QAction *action : menu->actions())
                missing << linesWithoutGlyphs(action->text(), menu->font());
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    void every_calculation_sheet_has_its_glyphs_data() { addWindowRows(WindowKind::Calculator); }
    void every_calculation_sheet_has_its_glyphs()
    {
        QFETCH(QString, window);
        const CalculatorSheet &sheet = *findSheet(window.toStdString());
        // Negative inputs give negative results, operands in brackets and the
        // warning; a blank input gives "（空）"; "1,5" is read in part.
        Texts typed = defaults(sheet);
        for (Slot slot = 0; slot < typed.size(); ++slot)
            typed[slot] = slot % 3 == 0 ? "-1.5" : slot % 3 == 1 ? "1,5" : " ";
        WindowKeeper windows;
        CalculationSheetWindow view(qstr(sheet.window.caption), openWindow(windows, window));
        view.setText(qstr(explain(sheet, typed, localTimeText()).text));
        const QString text = view.text();
        QVERIFY(text.contains(QStringLiteral("×")));
        const QStringList missing = linesWithoutGlyphs(text, view.findChild<QTextEdit *>()->font());
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(GlyphsTest)
#include "glyphs_test.moc"
