/*
 * Drives the calculator sheet windows with simulated typing, keys and button presses, then
 * compares texts, message boxes, focus, visibility and geometry with what is expected. Where slots
 * come in pairs, Qt Test calls the one ending in _data to fill a table and then runs its partner
 * once for each row, so column names and types must agree between the two. Each test opens its
 * sheet through a new WindowKeeper, and a BoxCatcher has to stand before the press whose boxes it
 * reports. seenAfter and compareSeen serve the test that sets one way of calculating against
 * another.
 */
#include "fixture.h"

#include "sheets/catalog.h"
#include "ui/clock.h"
#include "ui/field_text.h"
#include "ui/frame_box.h"
#include "ui/properties.h"
#include "ui/sheet_window.h"
#include "ui/startup.h"
#include "ui/text.h"
#include "ui/twips.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRawFont>

#include <algorithm>
#include <functional>

using namespace roadworks;
using namespace roadworks::testing;

namespace {

// With cdmj 1000 the expected xlslqsl is 930, 70 less, and with rxdmj 500 the expected dbmjsl is
// 463, 37 less. A row that changes only these two inputs keeps both differences, so cdmj 50 gives
// -20 and rxdmj 20 gives -17.
const FieldTexts kCjslExample = {{"cdmj", "1000"}, {"cscd", "200"}, {"rxdmj", "500"}, {"zbpscd", "100"}};
const FieldTexts kDl2Example = {{"Text1", "1000"}, {"Text2", "400"}, {"Text3", "200"},  {"Text4", "180"},
                                {"Text25", "100"}, {"Text26", "90"}, {"Text39", "500"}, {"Text40", "150"}};
// The expected total in Text11 is the sum of the four results before it: 15 + 18 + 38.4 + 13.896 =
// 85.296.
const FieldTexts kJtgclExample = {{"Text3", "250"}, {"Text5", "0.15"}, {"Text4", "120"}, {"Text6", "0.15"},
                                  {"Text12", "96"}, {"Text1", "4"},    {"Text2", "2"},   {"Text13", "1"},
                                  {"Text14", "3"},  {"Text15", "5.5"}};
// The expected results fit together: Text9 is 3.5 - 1.2 = 2.3, Text13 is 2.3 + 0.8 = 3.1, and
// Text16 is 1200 * (4.295 - 3.1) = 1434.
const FieldTexts kTsldclExample = {
    {"Text1", "1200"}, {"Text2", "3.5"}, {"Text3", "1.2"}, {"Text4", "5.2"}, {"Text5", "0.8"}};

// Takes the base by value, so the shared examples stay as they are for the other rows. A change
// replaces the text of a field that the base has and adds a field that it lacks, as the refusal
// rows do with xlsdw.
FieldTexts with(FieldTexts base, const FieldTexts &changes)
{
    for (const auto &[field, text] : changes)
        base[field] = text;
    return base;
}

// What a Calculate does as the user sees it: the texts after it, the boxes it
// shows and the fields it marks.
struct Seen {
    FieldTexts texts;
    QList<SeenBox> boxes;
    // Object names in the order findChildren returns the edits. Two lists are comparable because
    // both come from windows of the same sheet.
    QStringList marked;
};

Seen seenAfter(QWidget *window, const std::function<void()> &action)
{
    // The catcher must be in place before the action runs, since the boxes come up during the
    // action and not after it.
    BoxCatcher catcher(window);
    action();
    Seen seen{fieldTexts(window), catcher.boxes(), {}};
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        if (isMarked(*edit))
            seen.marked << edit->objectName();
    return seen;
}

// A failing QCOMPARE returns from this helper only, not from the test that called it. A caller
// that goes on afterwards has to ask QTest::currentTestFailed().
void compareSeen(const Seen &actual, const Seen &expected)
{
    QCOMPARE(actual.texts, expected.texts);
    QCOMPARE(actual.marked, expected.marked);
    // Comparing the sizes first keeps the loop below from indexing past the end of the shorter
    // list.
    QCOMPARE(actual.boxes.size(), expected.boxes.size());
    for (qsizetype i = 0; i < actual.boxes.size(); ++i) {
        QCOMPARE(actual.boxes[i].title, expected.boxes[i].title);
        QCOMPARE(actual.boxes[i].text, expected.boxes[i].text);
        QCOMPARE(actual.boxes[i].icon, expected.boxes[i].icon);
        QCOMPARE(actual.boxes[i].buttonTexts, expected.boxes[i].buttonTexts);
        QCOMPARE(actual.boxes[i].fieldsMeanwhile, expected.boxes[i].fieldsMeanwhile);
    }
}

} // namespace

class SheetWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once, before any other, so every window of the tests is built with
    // the interface already installed.
    void initTestCase() { installInterface(); }

    void calculate_writes_the_results_as_typed_inputs_give_them_data();
    void calculate_writes_the_results_as_typed_inputs_give_them();
    void a_refusal_shows_its_warning_and_changes_no_field_data();
    void a_refusal_shows_its_warning_and_changes_no_field();
    void clear_writes_its_texts_keeps_thicknesses_and_moves_the_focus_data();
    void clear_writes_its_texts_keeps_thicknesses_and_moves_the_focus();
    void tab_visits_the_controls_in_the_sheets_order_data();
    void tab_visits_the_controls_in_the_sheets_order();
    void exit_shows_the_main_window_and_hides_the_sheet_in_its_order_data();
    void exit_shows_the_main_window_and_hides_the_sheet_in_its_order();
    void every_control_stands_where_its_table_puts_it_data();
    void every_control_stands_where_its_table_puts_it();
    void a_sheet_clock_ticks_while_the_sheet_is_hidden();
    void enter_in_any_control_of_a_sheet_presses_nothing_data();
    void enter_in_any_control_of_a_sheet_presses_nothing();
    void f9_anywhere_in_a_sheet_calculates_as_clicking_calculate_does_data();
    void f9_anywhere_in_a_sheet_calculates_as_clicking_calculate_does();
};

// A row lists only the results it cares about, and warnings is the number of boxes one Calculate
// brings up. Texts are compared and not numbers, so 1073.00 must keep its two decimals. In the row
// with U+FEFF the copies keep the character, yet dbmjsl is -25 and not 463, so those two texts do
// not count as 500 and 100.
void SheetWindowTest::calculate_writes_the_results_as_typed_inputs_give_them_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<FieldTexts>("typed");
    QTest::addColumn<FieldTexts>("expected");
    QTest::addColumn<int>("warnings");

    // clang-format off
    QTest::newRow("cjsl_worked_example")
        << "cjsl" << kCjslExample
        << FieldTexts{{"pssl", "200"}, {"cssl", "200"}, {"zbpssl", "100"}, {"xlslqsl", "930"}, {"zlslqsl", "930"},
                 {"xfcsl", "930"}, {"ehsssl", "1073.00"}, {"htsl", "1113"}, {"hnthjsl", "9.475"},
                 {"dbmjsl", "463"}, {"sjsl", "463"}, {"xshntsl", "463"}, {"shtsl", "500"}}
        << 0;
    QTest::newRow("cjsl_two_negatives_warn_once")
        << "cjsl" << with(kCjslExample, {{"cdmj", "50"}, {"rxdmj", "20"}})
        << FieldTexts{{"xlslqsl", "-20"}, {"dbmjsl", "-17"}, {"ehsssl", "123.00"}, {"shtsl", "20"}} << 1;
    // Full-width digits are read as numbers, so the results equal those of the worked example, but
    // zbpssl is a copy of the text and stays full-width.
    QTest::newRow("cjsl_full_width_typing")
        << "cjsl" << with(kCjslExample, {{"cdmj", "１０００"}, {"zbpscd", "１００"}})
        << FieldTexts{{"xlslqsl", "930"}, {"zbpssl", "１００"}, {"hnthjsl", "9.475"}} << 0;
    // clang-format on
    // U+FEFF at the start of a text is no byte-order mark here: a copy keeps
    // it. (Built from a QChar: QString's UTF-8 constructor would drop it.)
    const QString noBreak(QChar(0xFEFF));
    // clang-format off
    QTest::newRow("cjsl_copies_keep_a_leading_zero_width_no_break_space")
        << "cjsl" << with(kCjslExample, {{"zbpscd", noBreak + "100"}, {"rxdmj", noBreak + "500"}})
        << FieldTexts{{"zbpssl", noBreak + "100"}, {"shtsl", noBreak + "500"}, {"dbmjsl", "-25"}} << 1;
    QTest::newRow("dl2_worked_example")
        << "dl2" << kDl2Example
        << FieldTexts{{"Text6", "930"},     {"Text8", "930"},     {"Text10", "930"},    {"Text12", "1073"},
                 {"Text14", "1133"},   {"Text16", "337"},    {"Text18", "337"},    {"Text20", "337"},
                 {"Text22", "459.85"}, {"Text24", "504.85"}, {"Text32", "458.45"}, {"Text34", "458.45"},
                 {"Text36", "458.45"}, {"Text38", "500"},    {"Text27", "380"},    {"Text28", "380"},
                 {"Text29", "190"},    {"Text30", "18.0025"}}
        << 0;
    // Text29 is a result that the user can type over. The typed 100 has to give way to 100 + 90 =
    // 190, from Text25 and Text26, and Text32 must come out as in the worked example.
    QTest::newRow("dl2_typed_result_is_overwritten_before_it_is_read")
        << "dl2" << with(kDl2Example, {{"Text29", "100"}}) << FieldTexts{{"Text29", "190"}, {"Text32", "458.45"}} << 0;
    QTest::newRow("dl2_negative_sidewalk_warns_once")
        << "dl2" << with(kDl2Example, {{"Text39", "-5"}, {"Text1", "50"}})
        << FieldTexts{{"Text32", "-46.55"}, {"Text38", "-5"}, {"Text6", "-20"}} << 1;
    QTest::newRow("jtgcl_worked_example")
        << "jtgcl" << kJtgclExample
        << FieldTexts{{"Text7", "15"}, {"Text8", "18"}, {"Text9", "38.4"}, {"Text10", "13.896"}, {"Text11", "85.296"}}
        << 0;
    // A length of 250 gives 15 in the worked example and -100 gives -6 here, the same 0.06 for
    // each unit. Unlike cjsl and dl2, this sheet shows no box for a negative result.
    QTest::newRow("jtgcl_negative_length_no_message")
        << "jtgcl" << FieldTexts{{"Text3", "-100"}} << FieldTexts{{"Text7", "-6"}} << 0;
    QTest::newRow("tsldcl_worked_example")
        << "tsldcl" << kTsldclExample
        << FieldTexts{{"Text8", "1200"}, {"Text9", "2.3"},   {"Text10", "3.5"}, {"Text11", "1.2"}, {"Text12", "4.295"},
                 {"Text13", "3.1"}, {"Text14", "1440"}, {"Text15", "960"}, {"Text16", "1434"}}
        << 0;
    // Text4 falls by 4.7, from 5.2 to 0.5, and takes Text12 from 4.295 to -0.405. Text16 follows
    // as 1200 * (-0.405 - 3.1) = -4206, again without a box.
    QTest::newRow("tsldcl_negative_volume_no_message")
        << "tsldcl" << with(kTsldclExample, {{"Text4", "0.5"}}) << FieldTexts{{"Text12", "-0.405"}, {"Text16", "-4206"}}
        << 0;
    // clang-format on
}

void SheetWindowTest::calculate_writes_the_results_as_typed_inputs_give_them()
{
    QFETCH(QString, sheet);
    QFETCH(FieldTexts, typed);
    QFETCH(FieldTexts, expected);
    QFETCH(int, warnings);
    WindowKeeper windows;
    QWidget *window = openFromMenu(windows, sheet);
    typeAll(window, typed);
    // Null when no widget of the application has the focus, which is why the check further down
    // tests it first.
    QWidget *focused = QApplication::focusWidget();

    BoxCatcher catcher(window);
    press(window, QStringLiteral("计算"));
    QCOMPARE(catcher.boxes().size(), warnings);
    const FieldTexts after = fieldTexts(window);
    for (const auto &[field, text] : expected)
        QCOMPARE(after.at(field), text);
    if (warnings) {
        const SeenBox &box = catcher.boxes().first();
        QCOMPARE(box.text, QStringLiteral("结果出现负数,请检查！"));
        QCOMPARE(box.title, QStringLiteral("工程量计算"));
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.buttons, 1);
        QCOMPARE(box.fieldsMeanwhile, after); // every result was written before the box came up
    }
    // An input that is not also listed as a result must still hold exactly what was typed. The
    // exception lets a row type into a result field, as the one with Text29 does.
    for (const auto &[field, text] : typed)
        if (!expected.count(field))
            QCOMPARE(after.at(field), text);
    // Calculate leaves the focus where it was on the other three sheets; cjsl is exempt from the
    // check.
    if (focused && sheet != QLatin1String("cjsl"))
        QCOMPARE(QApplication::focusWidget(), focused);

    // A second Calculate on the same texts writes the same texts.
    press(window, QStringLiteral("计算"));
    QCOMPARE(fieldTexts(window), after);
    // The catcher has been collecting since before the first press, so the boxes of both presses
    // add up.
    QCOMPARE(catcher.boxes().size(), 2 * warnings);
}

// Each typed number is finite by itself, since a double reaches about 1.8e308, so it is the
// arithmetic that leaves the range. For tsldcl, 1e308 * 10 would be 1e309, where the worked
// example has 1200 * 1.2 = 1440 in Text14.
void SheetWindowTest::a_refusal_shows_its_warning_and_changes_no_field_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<FieldTexts>("typed");
    QTest::addColumn<QString>("message");
    const QString beyond = QStringLiteral("计算结果超出数值范围，请检查输入！");
    // clang-format off
    QTest::newRow("cjsl_base") << "cjsl" << with(kCjslExample, {{"xlsdw", "1e308"}, {"zlsdw", "1e308"}})
                               << beyond;
    QTest::newRow("cjsl_overflow") << "cjsl" << with(kCjslExample, {{"htdw", "1e308"}}) << beyond;
    QTest::newRow("dl2_overflow") << "dl2" << with(kDl2Example, {{"Text1", "1.7e308"}, {"Text3", "-1e308"}})
                                  << beyond;
    QTest::newRow("jtgcl_overflow") << "jtgcl" << with(kJtgclExample, {{"Text3", "1e308"}, {"Text5", "10"}})
                                    << beyond;
    QTest::newRow("tsldcl_overflow") << "tsldcl" << with(kTsldclExample, {{"Text1", "1e308"}, {"Text3", "10"}})
                                     << beyond;
    // clang-format on
}

void SheetWindowTest::a_refusal_shows_its_warning_and_changes_no_field()
{
    QFETCH(QString, sheet);
    QFETCH(FieldTexts, typed);
    QFETCH(QString, message);
    WindowKeeper windows;
    QWidget *window = openFromMenu(windows, sheet);
    // Results of an earlier Calculate stay on screen through the refusal.
    {
        // This catcher lives only for the inner block, so it is gone before the second one is set
        // up and the count below starts at zero.
        BoxCatcher first(window);
        press(window, QStringLiteral("计算"));
    }
    typeAll(window, typed);
    // Taken after typing and with earlier results on screen. Had the refused Calculate written
    // even one result before giving up, the comparison with this copy would show it.
    const FieldTexts before = fieldTexts(window);

    BoxCatcher catcher(window);
    press(window, QStringLiteral("计算"));
    QCOMPARE(catcher.boxes().size(), 1);
    const SeenBox &box = catcher.boxes().first();
    QCOMPARE(box.text, message);
    QCOMPARE(box.title, QStringLiteral("工程量计算"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, 1);
    QCOMPARE(fieldTexts(window), before);
    QVERIFY(window->isVisible());

    // And the sheet still answers.
    press(window, QStringLiteral("清除"));
    // Proves that the refusal left the sheet working: Clear changes the texts, and no further box
    // follows.
    QVERIFY(fieldTexts(window) != before);
    QCOMPARE(catcher.boxes().size(), 1);
}

// A single blank and an empty text are different values here, and the sheets differ in which they
// write. jtgcl mixes the two: Text3, Text9 and Text14 become empty, and its other cleared fields
// become a blank.
void SheetWindowTest::clear_writes_its_texts_keeps_thicknesses_and_moves_the_focus_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<FieldTexts>("edited");  // typed before Clear, kept by it
    QTest::addColumn<FieldTexts>("cleared"); // the texts Clear writes
    QTest::addColumn<QString>("focus");      // empty: the window itself

    FieldTexts cjsl;
    for (const char *f : {"cdmj", "rxdmj", "cscd", "zbpscd", "xlslqsl", "zlslqsl", "xfcsl", "ehsssl", "htsl", "dbmjsl",
                          "sjsl", "xshntsl", "shtsl", "pssl", "cssl", "zbpssl", "hnthjsl"})
        cjsl[f] = " ";
    QTest::newRow("cjsl") << "cjsl" << FieldTexts{{"xlsdw", "0.04"}, {"dbdw", "x"}, {"htdw", ""}} << cjsl << QString();

    FieldTexts dl2;
    for (const char *f : {"Text1",  "Text2",  "Text3",  "Text4",  "Text6",  "Text8",  "Text10", "Text12", "Text14",
                          "Text16", "Text18", "Text20", "Text22", "Text24", "Text25", "Text26", "Text27", "Text28",
                          "Text29", "Text30", "Text32", "Text36", "Text34", "Text38", "Text39", "Text40"})
        dl2[f] = "";
    QTest::newRow("dl2") << "dl2" << FieldTexts{{"Text5", "0.04"}, {"Text23", "1"}} << dl2 << "Text1";

    const FieldTexts jtgcl = {{"Text1", " "},  {"Text2", " "}, {"Text3", ""},   {"Text4", " "},  {"Text7", " "},
                              {"Text8", " "},  {"Text9", ""},  {"Text10", " "}, {"Text11", " "}, {"Text12", " "},
                              {"Text13", " "}, {"Text14", ""}, {"Text15", " "}};
    QTest::newRow("jtgcl") << "jtgcl" << FieldTexts{{"Text5", "0.2"}} << jtgcl << "Text3";

    FieldTexts tsldcl;
    for (const char *f : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text8", "Text9", "Text10", "Text11", "Text12",
                          "Text13", "Text14", "Text15", "Text16"})
        tsldcl[f] = " ";
    QTest::newRow("tsldcl") << "tsldcl" << FieldTexts{{"Text7", "0.5"}} << tsldcl << "Text1";
}

void SheetWindowTest::clear_writes_its_texts_keeps_thicknesses_and_moves_the_focus()
{
    QFETCH(QString, sheet);
    QFETCH(FieldTexts, edited);
    QFETCH(FieldTexts, cleared);
    QFETCH(QString, focus);
    WindowKeeper windows;
    QWidget *window = openFromMenu(windows, sheet);
    // Keyboard focus needs an active window. Without one focusWidget() could be null and the focus
    // checks would say nothing about Clear.
    QVERIFY(activate(window));
    // Fills every other field, results included, with a text that Clear never writes, so a field
    // that Clear misses still shows 7 and fails.
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        if (!edited.count(edit->objectName()))
            typeInto(window, edit->objectName(), QStringLiteral("7"));
    typeAll(window, edited);
    const FieldTexts before = fieldTexts(window);

    for (int time = 0; time < 2; ++time) { // Clear twice leaves the same texts
        press(window, QStringLiteral("清除"));
        const FieldTexts after = fieldTexts(window);
        // Walks over all the fields of the window and not just the listed ones. A field outside
        // the cleared list must equal its text from before the first Clear, so one wrongly wiped
        // is caught too.
        for (const auto &[field, text] : after)
            QCOMPARE(text, cleared.count(field) ? cleared.at(field) : before.at(field));
        // For cjsl the focus goes to no field at all but to the window, which the table gives as
        // an empty name.
        QWidget *expected = focus.isEmpty() ? window : fieldOf(window, focus);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
}

void SheetWindowTest::tab_visits_the_controls_in_the_sheets_order_data()
{
    QTest::addColumn<QString>("sheet");
    // The rows come from the catalog, so a sheet added there is tested without a change here. Both
    // calls read the name up to a terminating null, so it has to be null-terminated.
    for (const CalculatorSheet *sheet : calculatorSheets())
        QTest::newRow(sheet->window.name.data()) << QString::fromUtf8(sheet->window.name.data());
}

void SheetWindowTest::tab_visits_the_controls_in_the_sheets_order()
{
    QFETCH(QString, sheet);
    WindowKeeper windows;
    QWidget *window = openFromMenu(windows, sheet);
    QVERIFY(activate(window));
    const CalculatorSheet &design = *findSheet(sheet.toStdString());
    QStringList visited;
    // Notes the focused control before each Tab. The first entry is therefore where the focus
    // stands when the sheet opens, and after as many Tabs as there are controls the focus should
    // be back on it.
    for (std::size_t i = 0; i < design.window.tabOrder.size(); ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QStringList expected;
    for (std::string_view name : design.window.tabOrder)
        expected << QString::fromUtf8(name.data(), qsizetype(name.size()));
    QCOMPARE(visited, expected);
    QCOMPARE(QApplication::focusWidget()->objectName(), expected.first()); // and round again

    // Neither Enter nor Esc presses a button of a sheet.
    BoxCatcher catcher(window);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(fieldOf(window, expected.first()), Qt::Key_Return);
    QVERIFY(window->isVisible());
    // Exit would show the main window, so a hidden one tells that neither key pressed that button.
    QVERIFY(!windows.main().isVisible());
}

// cjsl shows the main window before it hides itself, while the other three hide first. The tests
// hold each sheet to its own order.
void SheetWindowTest::exit_shows_the_main_window_and_hides_the_sheet_in_its_order_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("cjsl") << "cjsl" << QStringList{"show Form1", "hide cjsl"};
    QTest::newRow("dl2") << "dl2" << QStringList{"hide dl2", "show Form1"};
    QTest::newRow("jtgcl") << "jtgcl" << QStringList{"hide jtgcl", "show Form1"};
    QTest::newRow("tsldcl") << "tsldcl" << QStringList{"hide tsldcl", "show Form1"};
}

namespace {

// Records show and hide events of top-level windows by object name, in the order they arrive. One
// log watches both windows, which is what makes their order relative to each other visible.
class VisibilityLog : public QObject
{
public:
    QStringList events;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            if (object->isWidgetType() && static_cast<QWidget *>(object)->isWindow())
                events << QString(event->type() == QEvent::Show ? "show " : "hide ") + object->objectName();
        // Returning false passes the event on, so watching does not alter how the windows behave.
        return false;
    }
};

} // namespace

void SheetWindowTest::exit_shows_the_main_window_and_hides_the_sheet_in_its_order()
{
    QFETCH(QString, sheet);
    QFETCH(QStringList, order);
    WindowKeeper windows;
    QWidget *window = openFromMenu(windows, sheet);
    VisibilityLog log;
    // Installed only after the sheet is open, so the events of opening it stay out of the log and
    // only those of Exit are compared.
    window->installEventFilter(&log);
    windows.main().installEventFilter(&log);
    press(window, QStringLiteral("退出"));
    QCOMPARE(log.events, order);
}

void SheetWindowTest::every_control_stands_where_its_table_puts_it_data()
{
    // Shares the table of the Tab test: one row for each sheet of the catalog.
    tab_visits_the_controls_in_the_sheets_order_data();
}

void SheetWindowTest::every_control_stands_where_its_table_puts_it()
{
    QFETCH(QString, sheet);
    WindowKeeper windows;
    QWidget *window = openFromMenu(windows, sheet);
    const CalculatorSheet &design = *findSheet(sheet.toStdString());
    QCOMPARE(window->windowTitle(), QString::fromUtf8(design.window.caption.data()));
    QCOMPARE(window->size(), QSize(pixels(design.window.width), pixels(design.window.height)));
    QVERIFY(!window->windowIcon().isNull());
    for (const Control &row : design.window.controls) {
        const QString name = QString::fromUtf8(row.name.data(), qsizetype(row.name.size()));
        auto *widget = window->findChild<QWidget *>(name);
        QVERIFY2(widget, qPrintable(name));
        // Geometry is relative to the parent widget, so this check means something only together
        // with the parent check that follows. An empty parent in the table stands for the window
        // itself.
        QCOMPARE(widget->geometry(), pixels(row.at));
        const QString parent = row.parent.empty() ? QString() : QString::fromUtf8(row.parent.data());
        QCOMPARE(widget->parentWidget() == window ? QString() : widget->parentWidget()->objectName(), parent);
        if (row.color)
            QCOMPARE(foreColor(*widget), *row.color);

        // Every character of a caption exists in the font the control really gets.
        QString caption;
        QFont font = widget->font();
        if (auto *label = qobject_cast<QLabel *>(widget))
            caption = label->text();
        else if (auto *button = qobject_cast<QPushButton *>(widget))
            caption = button->text();
        else if (auto *frame = qobject_cast<FrameBox *>(widget)) {
            caption = frame->caption();
            font = frame->captionLabel()->font();
        }
        // QRawFont is one concrete font without the fallback fonts that QFont would draw from, so
        // a character it lacks fails here even if it would still appear on screen in another face.
        const QRawFont raw = QRawFont::fromFont(font);
        for (const QChar c : caption)
            if (!c.isSpace())
                QVERIFY2(raw.supportsCharacter(c), qPrintable(name + QLatin1Char(' ') + c));
        // A clock's font gets smaller where the locale's time would not fit.
        if (row.name == design.clockLabel)
            QVERIFY(font.pointSizeF() <= row.font.points);
        else if (!row.font.family.empty())
            QCOMPARE(font.pointSizeF(), row.font.points);
    }
}

void SheetWindowTest::a_sheet_clock_ticks_while_the_sheet_is_hidden()
{
    WindowKeeper windows;
    auto *window = qobject_cast<SheetWindow *>(openFromMenu(windows, QStringLiteral("cjsl")));
    auto *label = window->findChild<QLabel *>(QStringLiteral("Label28"));
    // The clock label starts empty and gets its text with a tick, so any text found later was
    // written by a tick.
    QCOMPARE(label->text(), QString());
    press(window, QStringLiteral("退出"));
    QVERIFY(window->clock()->timer()->isActive());
    // Ticks by hand so that the test need not wait for the timer. The line before has already
    // shown that the timer keeps running once Exit has hidden the sheet.
    window->clock()->tick();
    QVERIFY(!label->text().isEmpty());
    QCOMPARE(foreColor(*label), 0x000000FFu);
}

void SheetWindowTest::enter_in_any_control_of_a_sheet_presses_nothing_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<FieldTexts>("typed"); // a Calculate would write results and warn on cjsl and dl2
    QTest::newRow("cjsl") << "cjsl" << with(kCjslExample, {{"cdmj", "50"}, {"rxdmj", "20"}});
    QTest::newRow("dl2") << "dl2" << with(kDl2Example, {{"Text39", "-5"}, {"Text1", "50"}});
    QTest::newRow("jtgcl") << "jtgcl" << kJtgclExample;
    QTest::newRow("tsldcl") << "tsldcl" << kTsldclExample;
}

// No button is a default button: Enter, the main keyboard's or the keypad's,
// in a text box or on a button, changes no field, shows no box and leaves the
// sheet on screen.
void SheetWindowTest::enter_in_any_control_of_a_sheet_presses_nothing()
{
    QFETCH(QString, sheet);
    QFETCH(FieldTexts, typed);
    WindowKeeper windows;
    QWidget *window = openFromMenu(windows, sheet);
    QVERIFY(activate(window));
    typeAll(window, typed);
    const FieldTexts before = fieldTexts(window);
    BoxCatcher catcher(window);
    for (std::string_view name : findSheet(sheet.toStdString())->window.tabOrder) {
        auto *control = window->findChild<QWidget *>(qstr(name));
        for (const auto &[key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers(Qt::NoModifier)},
                                             std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
            // The focus is set again for each key, so an earlier key that moved it cannot send the
            // next one to another control.
            control->setFocus();
            QTest::keyClick(control, key, modifiers);
            QCOMPARE(fieldTexts(window), before);
            QVERIFY2(catcher.boxes().isEmpty(), qPrintable(qstr(name)));
            QVERIFY(!QApplication::activePopupWidget());
            QVERIFY(window->isVisible());
            // With the sheet still visible and the main window still hidden, Enter on the exit
            // button did nothing either.
            QVERIFY(!windows.main().isVisible());
        }
    }
}

void SheetWindowTest::f9_anywhere_in_a_sheet_calculates_as_clicking_calculate_does_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<FieldTexts>("typed");
    // clang-format off
    QTest::newRow("cjsl_worked_example") << "cjsl" << kCjslExample;
    QTest::newRow("cjsl_negative_warns") << "cjsl" << with(kCjslExample, {{"cdmj", "50"}, {"rxdmj", "1,000"}});
    QTest::newRow("dl2_negative_warns") << "dl2" << with(kDl2Example, {{"Text39", "-5"}, {"Text5", "3.5"}});
    QTest::newRow("jtgcl_worked_example") << "jtgcl" << kJtgclExample;
    QTest::newRow("tsldcl_worked_example") << "tsldcl" << kTsldclExample;
    QTest::newRow("tsldcl_refused") << "tsldcl" << with(kTsldclExample, {{"Text1", "1e308"}, {"Text3", "10"}});
    // clang-format on
}

// F9, the shortcut of the context menu's 计算, from a text box, a result or a
// button: the same texts, the same box and the same marks as a click on 计算.
void SheetWindowTest::f9_anywhere_in_a_sheet_calculates_as_clicking_calculate_does()
{
    QFETCH(QString, sheet);
    QFETCH(FieldTexts, typed);
    const CalculatorSheet &design = *findSheet(sheet.toStdString());
    // The reference outcome comes from a real click and not from a table, so F9 is held to
    // whatever Calculate does for these inputs, refusals included. The window is gone before the
    // F9 windows open.
    Seen clicked;
    {
        WindowKeeper windows;
        QWidget *window = openFromMenu(windows, sheet);
        typeAll(window, typed);
        clicked = seenAfter(window, [window] { press(window, QStringLiteral("计算")); });
    }

    const auto isResult = [&design](std::string_view name) { return design.window.find(name)->result; };
    // Relies on the sheet having at least one result among its fields, since the iterator is
    // dereferenced without a check.
    const std::string_view firstResult = *std::find_if(design.fields.begin(), design.fields.end(), isResult);
    // One ordinary text box, one result and one button. Each starts from a new window, because a
    // Calculate would leave results and marks behind for the next.
    for (const std::string_view target : {design.fields.front(), firstResult, design.clearButton}) {
        WindowKeeper windows;
        QWidget *window = openFromMenu(windows, sheet);
        QVERIFY(activate(window));
        typeAll(window, typed);
        auto *focus = window->findChild<QWidget *>(qstr(target));
        focus->setFocus();
        const Seen pressed = seenAfter(window, [focus] { QTest::keyClick(focus, Qt::Key_F9); });
        compareSeen(pressed, clicked);
        // Stops at the first target that differs and names it, because the row name tells the
        // sheet and the inputs but not where the focus was.
        if (QTest::currentTestFailed()) {
            qInfo("F9 with the focus on %s", qPrintable(qstr(target)));
            return;
        }
    }
}

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source and not in a header.
QTEST_MAIN(SheetWindowTest)
#include "sheet_window_test.moc"
