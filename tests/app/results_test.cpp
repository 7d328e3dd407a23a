/*
 * Drives the calculator sheets through their own fields, buttons and shortcuts and checks what
 * comes out: the context menu, the calculation sheet, the clipboard, the PDF and the print dialog.
 * A typical test opens a sheet, types its worked example, clicks the calculate button and compares
 * the result with what explain() or sheetTable() gives for the same texts. Much of it turns on
 * time: the calculation sheet keeps the account of the last Calculate, while the copy holds what
 * is on screen, and both must say so once the two differ. The clipboard and the printer list are
 * shared by the whole process, so tests set them up afresh and put the printer list back.
 */
#include "fixture.h"

#include "sheets/calculation_sheet.h"
#include "sheets/calculation_table.h"
#include "sheets/catalog.h"
#include "sheets/sheet_table.h"
#include "ui/calculation_sheet_window.h"
#include "ui/sheet_window.h"
#include "ui/startup.h"
#include "ui/text.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace roadworks;
using namespace roadworks::testing;

namespace {

// Each calculator sheet, its worked example and a label on it.
struct Example {
    QString sheet;
    // Field object names with the text to type into them; the calculation itself is left to the
    // calculate button.
    FieldTexts typed;
    // Looked up by object name in the menu test, so it must exist on the sheet.
    QString label;
};

// The one list behind both example() and addSheetColumn(). A new entry becomes a data row in the
// tests that run over the sheets, so its inputs must calculate without a refusal.
const Example kExamples[] = {
    {"cjsl", {{"cdmj", "1000"}, {"cscd", "200"}, {"rxdmj", "500"}, {"zbpscd", "100"}}, "Label14"},
    {"dl2",
     {{"Text1", "1000"},
      {"Text2", "400"},
      {"Text3", "200"},
      {"Text4", "180"},
      {"Text25", "100"},
      {"Text26", "90"},
      {"Text39", "500"},
      {"Text40", "150"}},
     "Label26"},
    {"jtgcl",
     {{"Text3", "250"},
      {"Text4", "120"},
      {"Text12", "96"},
      {"Text1", "4"},
      {"Text2", "2"},
      {"Text13", "1"},
      {"Text14", "3"},
      {"Text15", "5.5"}},
     "Label3"},
    {"tsldcl", {{"Text1", "1200"}, {"Text2", "3.5"}, {"Text3", "1.2"}, {"Text4", "5.2"}, {"Text5", "0.8"}}, "Label12"},
};

// The reference points into kExamples and stays valid for the whole run.
const Example &example(const QString &sheet)
{
    for (const Example &e : kExamples)
        if (e.sheet == sheet)
            return e;
    // qFatal ends the program, so a misspelt sheet name stops here and no return is needed.
    qFatal("no example");
}

SheetWindow *openSheet(WindowKeeper &windows, const QString &name)
{
    auto *sheet = qobject_cast<SheetWindow *>(windows.open(name));
    // Qt matches a window's shortcuts only while that window is active, and several tests press
    // them right after this.
    activate(sheet);
    return sheet;
}

// The sheet's definition names its button, so this works for sheets whose buttons are named
// differently.
void clickCalculate(SheetWindow *sheet) { buttonOf(sheet, qstr(sheet->sheet().calculateButton))->click(); }

SheetWindow *calculated(WindowKeeper &windows, const QString &name)
{
    // The order is fixed: the fields must hold the example before the click, because the
    // calculation sheet records the inputs at that moment.
    SheetWindow *sheet = openSheet(windows, name);
    typeAll(sheet, example(name).typed);
    clickCalculate(sheet);
    return sheet;
}

// What 复制全部 puts on the clipboard, its shortcut pressed in the sheet.
const QMimeData *copiedAll(SheetWindow *sheet)
{
    // The calculation sheet's window may have been shown on top, so the calculator is made active
    // again before the shortcut.
    activate(sheet);
    QWidget *focus = sheet->focusWidget();
    // The key goes to the focused field when there is one, which also shows that a text box does
    // not swallow the shortcut.
    QTest::keyClick(focus ? focus : sheet, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // The clipboard owns the data. Read it before the next copy, which replaces it.
    return QApplication::clipboard()->mimeData();
}

// Whether the calculation sheet's table holds the row, whatever field it is of.
bool holdsRow(const CalculationSheet &sheet, CalculationRow row)
{
    for (CalculationRow held : sheet.rows) {
        // With the field made equal, == decides on the remaining members, and expected rows can be
        // written without a field.
        row.field = held.field;
        if (held == row)
            return true;
    }
    return false;
}

// A calculation sheet without its line of the time.
QString withoutTime(const QString &text)
{
    QStringList lines = text.split('\n');
    // The time is the second line, after the caption. This holds for an unmarked sheet only: the
    // line about a later edit would come first and push the caption into second place.
    lines.removeAt(1);
    return lines.join('\n');
}

// The column name must match the QFETCH(QString, sheet) in the tests that use it.
void addSheetColumn()
{
    QTest::addColumn<QString>("sheet");
    for (const Example &e : kExamples)
        QTest::newRow(qPrintable(e.sheet)) << e.sheet;
}

} // namespace

class ResultsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installInterface(); }

    // Qt Test calls the slot ending in _data first and then runs the test of the same name once
    // for each row it added.
    void the_menu_comes_up_on_the_background_and_on_a_label_data() { addSheetColumn(); }
    void the_menu_comes_up_on_the_background_and_on_a_label();
    void the_keyboard_brings_the_menu_up_away_from_a_text_box_which_keeps_its_own();
    void the_calculation_sheet_shows_the_last_calculate_data() { addSheetColumn(); }
    void the_calculation_sheet_shows_the_last_calculate();
    void the_open_calculation_sheet_follows_the_next_calculate_and_tells_before_the_first();
    void nothing_is_made_before_it_is_first_used();
    void copy_all_puts_the_sheet_on_the_clipboard_as_plain_numbers();
    void after_an_edit_the_calculation_sheet_and_the_copy_say_whose_results_they_hold_data() { addSheetColumn(); }
    void after_an_edit_the_calculation_sheet_and_the_copy_say_whose_results_they_hold();
    void a_refused_calculate_leaves_the_copy_saying_whose_results_are_on_screen();
    void the_pdf_holds_every_result_line();
    void print_asks_through_the_print_dialog();
    void print_without_a_printer_says_so_and_opens_no_dialog();
    void the_menu_and_the_calculation_sheet_are_named_for_screen_readers();
    void esc_closes_the_calculation_sheet();
    void a_pasted_page_of_text_is_quoted_in_part_in_the_calculation_sheet();
};

void ResultsTest::the_menu_comes_up_on_the_background_and_on_a_label()
{
    QFETCH(QString, sheet);
    WindowKeeper windows;
    SheetWindow *window = openSheet(windows, sheet);
    auto *label = window->findChild<QLabel *>(example(sheet).label);
    QVERIFY(label);
    // The casts give both entries the same type, without which the braced list could not be looped
    // over.
    for (QWidget *target : {static_cast<QWidget *>(window), static_cast<QWidget *>(label)}) {
        // The event is built by hand with matching local and global positions, so the test does
        // not depend on how a platform turns a right click into one.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &click);
        // Searched for after the event, because the menu is not made until it is first needed.
        QMenu *menu = window->findChild<QMenu *>(QStringLiteral("sheetMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->accessibleName(), QStringLiteral("计算书、导出与工程"));
        QStringList entries;
        // A separator has neither text nor shortcut and comes out as a single space, which is the
        // " " in the expected list.
        for (QAction *action : menu->actions())
            entries << action->text() + " " + action->shortcut().toString(QKeySequence::PortableText);
        QCOMPARE(entries, (QStringList{"计算 F9", "计算书… Ctrl+I", "复制全部 Ctrl+Shift+C", "打印… Ctrl+P",
                                       "导出PDF… Ctrl+Shift+E", " ", "存入工程 Ctrl+S", "存为新段 Ctrl+Shift+S",
                                       "工程… Ctrl+J"}));
        // Hidden again so that the second pass shows that the label brings the menu up by itself.
        menu->hide();
    }
}

void ResultsTest::the_keyboard_brings_the_menu_up_away_from_a_text_box_which_keeps_its_own()
{
    WindowKeeper windows;
    SheetWindow *window = openSheet(windows, QStringLiteral("cjsl"));
    QPushButton *clear = buttonOf(window, QStringLiteral("qc"));
    clear->setFocus();
    // Shift+F10 arrives as an ordinary key press, unlike the Menu key below, so the two ways are
    // tested apart.
    QTest::keyClick(clear, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(window->contextMenu()->isVisible());
    window->contextMenu()->hide();
    // The Menu key, as the platform delivers it: a context menu to the focus.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, clear->rect().center(),
                              clear->mapToGlobal(clear->rect().center()));
    QApplication::sendEvent(clear, &menuKey);
    QTRY_VERIFY(window->contextMenu()->isVisible());
    window->contextMenu()->hide();

    QLineEdit *box = fieldOf(window, QStringLiteral("cdmj"));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F10, Qt::ShiftModifier);
    // The box's own menu is not known by name, so it is found as the active popup and only has to
    // be a different one from the sheet's.
    QTRY_VERIFY(QApplication::activePopupWidget());
    QVERIFY(QApplication::activePopupWidget() != window->contextMenu());
    QVERIFY(!window->contextMenu()->isVisible());
    // An open popup takes the keyboard and mouse for itself and would disturb the tests that
    // follow.
    QApplication::activePopupWidget()->close();
}

void ResultsTest::the_calculation_sheet_shows_the_last_calculate()
{
    QFETCH(QString, sheet);
    WindowKeeper windows;
    SheetWindow *window = calculated(windows, sheet);
    // Pressed inside a text box, where the shortcut has to win over the box's own key handling.
    QTest::keyClick(fieldOf(window, qstr(window->sheet().fields.front())), Qt::Key_I, Qt::ControlModifier);
    CalculationSheetWindow *shown = window->findChild<CalculationSheetWindow *>();
    QVERIFY(shown);
    QTRY_VERIFY(shown->isVisible());
    // The expected text is worked out from the example's inputs, not read back from the window, so
    // a wrong field reading would show up.
    const Explained expected = explain(window->sheet(), typedOver(window->sheet(), toNamed(example(sheet).typed)), "");
    // The time cannot be known in advance. It is cut from both texts and checked by its pattern on
    // the next line.
    QCOMPARE(withoutTime(shown->text()), withoutTime(qstr(expected.text)));
    QVERIFY(shown->text().contains(QRegularExpression("\n计算时间：20\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\n")));
    QCOMPARE(shown->windowTitle(), window->windowTitle() + QStringLiteral(" 计算书"));

    auto *view = shown->findChild<QTextEdit *>();
    QVERIFY(view->isReadOnly());
    QCOMPARE(view->accessibleName(), QStringLiteral("计算书"));
    view->selectAll();
    // Only the lengths are compared: selectedText() separates paragraphs with U+2029 where
    // toPlainText() has a newline, so the texts themselves would differ.
    QCOMPARE(view->textCursor().selectedText().size(), view->toPlainText().size());
    QStringList buttons;
    for (QPushButton *button : shown->findChildren<QPushButton *>())
        buttons << button->accessibleName();
    QCOMPARE(buttons, (QStringList{"打印…", "导出PDF…", "关闭"}));
}

void ResultsTest::the_open_calculation_sheet_follows_the_next_calculate_and_tells_before_the_first()
{
    WindowKeeper windows;
    SheetWindow *window = openSheet(windows, QStringLiteral("cjsl"));
    // Shown before the first Calculate and left open; the checks after the click rely on this same
    // window updating itself.
    window->showCalculationSheet();
    CalculationSheetWindow *shown = window->calculationSheetWindow();
    QCOMPARE(shown->text(), QStringLiteral("道路工程量（无机非分隔带） 计算书\n\n尚未计算。\n"));
    // Chosen to go negative: 50 − 200 × 0.35 = 50 − 70 = -20, which brings up the warning.
    typeAll(window, {{"cdmj", "50"}, {"cscd", "200"}});
    {
        // In place before the click, since the warning comes up during it, and gone at the end of
        // the block.
        BoxCatcher warning(window);
        buttonOf(window, QStringLiteral("js"))->click();
        QTRY_COMPARE(warning.boxes().size(), 1);
    }
    QVERIFY(shown->text().contains(QStringLiteral("\n车道面积：50 平方米\n")));
    QVERIFY(shown->text().contains(QStringLiteral("\n结果出现负数,请检查！\n")));
    // Typing over a result changes the sheet, not the account of its Calculate.
    typeInto(window, QStringLiteral("xlslqsl"), QStringLiteral("7"));
    window->showCalculationSheet();
    // The row still reads -20, the calculated value, and not the 7 typed since.
    QVERIFY(holdsRow(shown->sheet(),
                     {"车行道 细粒式沥青", "车道面积取整 − 侧石长度取整 × 0.35", "50 − 200 × 0.35", "-20", "平方米"}));
}

void ResultsTest::nothing_is_made_before_it_is_first_used()
{
    WindowKeeper windows;
    SheetWindow *window = calculated(windows, QStringLiteral("dl2"));
    // Calculating by the button must not build the menu or the calculation sheet's window.
    QVERIFY(!window->findChild<QMenu *>(QStringLiteral("sheetMenu")));
    QVERIFY(!window->findChild<CalculationSheetWindow *>());
    // Copying works from the sheet's data and needs no window for it either.
    window->copyAll();
    QVERIFY(!window->findChild<CalculationSheetWindow *>());
}

void ResultsTest::copy_all_puts_the_sheet_on_the_clipboard_as_plain_numbers()
{
    WindowKeeper windows;
    SheetWindow *window = openSheet(windows, QStringLiteral("dl2"));
    typeAll(window, example(QStringLiteral("dl2")).typed);
    // A unit typed after the number. The rows expected below hold a plain 150, which a spreadsheet
    // can add up.
    typeInto(window, QStringLiteral("Text40"), QStringLiteral("150m"));
    clickCalculate(window);
    QTest::keyClick(fieldOf(window, QStringLiteral("Text1")), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QMimeData *data = QApplication::clipboard()->mimeData();
    const QStringList rows = data->text().split('\n', Qt::SkipEmptyParts);
    // One heading line and one line for each field, inputs and results alike.
    QCOMPARE(rows.size(), 1 + int(window->sheet().fields.size()));
    QCOMPARE(rows.front(), QStringLiteral("分组\t名称\t数值\t单位"));
    for (const char *row : {"\t车道面积（平方米）\t1000\t平方米", "机动车道\t细粒式沥青\t930\t平方米",
                            "非机动车道\t二灰碎石\t459.85\t平方米", "人行道\t混凝土护脚（立方米）\t18.0025\t立方米",
                            "\t人行道侧石（米）\t150\t米", "机动车道\t细粒式沥青 厚度（米）\t0.035\t米"})
        QVERIFY2(rows.contains(QString::fromUtf8(row)),
                 qPrintable(QString::fromUtf8(row) + " not in:\n" + data->text()));
    // The number appears as text and again in sdval and x:num, attributes from which spreadsheet
    // programs take a cell's numeric value.
    QVERIFY(data->html().contains(QStringLiteral(
        "<tr><td>非机动车道</td><td>二灰碎石</td><td sdval=\"459.85\" sdnum=\"1033;\" x:num=\"459.85\">459.85</td>"
        "<td>平方米</td></tr>")));
    // Built from the texts now in the window, so results are included as they stand there.
    QCOMPARE(data->html(),
             qstr(htmlTable(sheetTable(window->sheet(), typedOver(window->sheet(), toNamed(fieldTexts(window)))))));
}

// Inputs edited after 计算 stand beside the results of the inputs before: the
// calculation sheet, which shows those, and the copy, which holds what is on
// screen, say so in their first line, with the time of that 计算.
void ResultsTest::after_an_edit_the_calculation_sheet_and_the_copy_say_whose_results_they_hold()
{
    QFETCH(QString, sheet);
    WindowKeeper windows;
    SheetWindow *window = openSheet(windows, sheet);
    const QString firstInput = qstr(window->sheet().fields.front());
    // Reads the fields when it is called, so it has to be called after the edit it is to describe.
    // An empty note stands for no first line.
    const auto copiedTable = [window](const QString &note) {
        const std::vector<TableRow> rows =
            sheetTable(window->sheet(), typedOver(window->sheet(), toNamed(fieldTexts(window))));
        return std::pair{qstr(tabSeparated(rows, note.toStdString())), qstr(htmlTable(rows, note.toStdString()))};
    };
    // Checks the copy and the calculation sheet together; the text passed in tells the calls apart
    // when a check fails. A failed check returns from this lambda only.
    const auto expectUnmarked = [&](const char *when) {
        const QMimeData *data = copiedAll(window);
        QVERIFY2(data->text().startsWith(QStringLiteral("分组\t名称\t数值\t单位\n")), when);
        QCOMPARE(std::pair(data->text(), data->html()), copiedTable(QString()));
        QVERIFY2(window->calculationSheetText().startsWith(qstr(window->sheet().window.caption) + " 计算书\n"), when);
    };

    // Typing before the first 计算 leaves nothing stale.
    typeInto(window, firstInput, QStringLiteral("12"));
    expectUnmarked("before any Calculate");
    // Overwrites the 12 typed above, so the click calculates the plain example.
    typeAll(window, example(sheet).typed);
    clickCalculate(window);
    expectUnmarked("right after Calculate");
    // Kept as the reference: after an edit the sheet must be this very text with one line in
    // front.
    const QString calculatedSheet = window->calculationSheetText();
    // Only the time of day is captured, since the notes give it without the date.
    const QRegularExpressionMatch time =
        QRegularExpression(QStringLiteral("\n计算时间：\\d{4}-\\d\\d-\\d\\d (\\d\\d:\\d\\d:\\d\\d)\n"))
            .match(calculatedSheet);
    QVERIFY(time.hasMatch());
    // Ends in a newline because it is put straight in front of the sheet's text. The copy's line
    // has none, as it also goes into an HTML cell.
    const QString sheetLine = QStringLiteral("计算后已修改，以下为 %1 计算时的输入与结果\n").arg(time.captured(1));
    const QString copyLine =
        QStringLiteral("计算后已修改，以下结果未按当前输入重新计算（上次计算 %1）").arg(time.captured(1));
    // Left open to the end of the test, so that the later checks on its text see it follow the
    // edits.
    window->showCalculationSheet();
    CalculationSheetWindow *shown = window->calculationSheetWindow();
    QTRY_VERIFY(shown->isVisible());

    // An input edited: the open calculation sheet gains the line at once.
    const QString typed = fieldOf(window, firstInput)->text();
    // A digit added at the end makes a different valid number: 1000 would become 10007.
    typeInto(window, firstInput, typed + QStringLiteral("7"));
    // Everything after the new line is unchanged, the old input included.
    QCOMPARE(shown->text(), sheetLine + calculatedSheet);
    QCOMPARE(window->calculationSheetText(), sheetLine + calculatedSheet);
    const QMimeData *data = copiedAll(window);
    QVERIFY(data->text().startsWith(copyLine + QStringLiteral("\n分组\t名称\t数值\t单位\n")));
    // The tab closes the cell, so the 7 is found at the end of a value and not somewhere inside
    // another number.
    QVERIFY(data->text().contains(typed + QStringLiteral("7\t"))); // what is on screen
    QVERIFY(data->html().contains(QStringLiteral("<table>\n<tr><td colspan=\"4\">") + copyLine +
                                  QStringLiteral("</td></tr>\n<tr><th>分组</th>")));
    QCOMPARE(std::pair(data->text(), data->html()), copiedTable(copyLine));

    // Typed back as it was, the screen is again what 计算 left.
    typeInto(window, firstInput, typed);
    QCOMPARE(shown->text(), calculatedSheet);
    expectUnmarked("the edit undone");

    // A result typed over, or cleared, is an edit too.
    const QString result = qstr(window->sheet().fields.back());
    typeInto(window, result, QStringLiteral("1"));
    QVERIFY(copiedAll(window)->text().startsWith(copyLine + QLatin1Char('\n')));
    press(window, QStringLiteral("清除"));
    // With the fields emptied, the copy still names the last Calculate, and the calculation sheet
    // still holds its account.
    QVERIFY(copiedAll(window)->text().startsWith(copyLine + QLatin1Char('\n')));
    QVERIFY(window->calculationSheetText().startsWith(sheetLine));

    // 计算 again: the line is gone.
    typeAll(window, example(sheet).typed);
    // The example is typed again after the clearing, but with the changed first input, so the
    // sheet must show new inputs and not just drop its line.
    typeInto(window, firstInput, typed + QStringLiteral("7"));
    clickCalculate(window);
    QVERIFY(shown->text().startsWith(qstr(window->sheet().window.caption) + " 计算书\n"));
    QVERIFY(shown->text().contains(typed + QStringLiteral("7")));
    expectUnmarked("after the second Calculate");
}

// A refusal writes no result, so the results on screen are still those of the
// Calculate before it, beside inputs they were not worked out from.
void ResultsTest::a_refused_calculate_leaves_the_copy_saying_whose_results_are_on_screen()
{
    WindowKeeper windows;
    SheetWindow *window = calculated(windows, QStringLiteral("cjsl"));
    // Takes the time of the first, successful Calculate, which the copy has to go on naming.
    const QRegularExpressionMatch time =
        QRegularExpression(QStringLiteral("\n计算时间：\\S+ (\\S+)\n")).match(window->calculationSheetText());
    QVERIFY(time.hasMatch());
    QTest::qWait(1100); // the refusal's own time differs by a second at least
    // One 1e308 still fits a double, whose largest value is about 1.8e308; even the sum of two
    // does not.
    typeInto(window, QStringLiteral("htdw"), QStringLiteral("1e308"));
    typeInto(window, QStringLiteral("cscd"), QStringLiteral("1e308"));
    {
        BoxCatcher catcher(window);
        clickCalculate(window);
        // One box shows that the click was refused, without which the checks below would prove
        // nothing.
        QCOMPARE(catcher.boxes().size(), 1);
    }
    // No line about an edit here: the calculation sheet tells of the latest click, refused or not,
    // and the inputs have not changed since. The copy differs because the results on screen are
    // older.
    QVERIFY(window->calculationSheetText().startsWith(qstr(window->sheet().window.caption) + " 计算书\n"));
    const QString copied = copiedAll(window)->text();
    QVERIFY2(copied.startsWith(
                 QStringLiteral("计算后已修改，以下结果未按当前输入重新计算（上次计算 %1）\n").arg(time.captured(1))),
             qPrintable(copied.left(80)));
}

void ResultsTest::the_pdf_holds_every_result_line()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Without the tool the PDF's text cannot be read back, so the test is skipped and not failed.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sheet.pdf"));
    WindowKeeper windows;
    SheetWindow *window = calculated(windows, QStringLiteral("cjsl"));
    // 导出PDF… asks for the file; cancelled, it writes nothing.
    QString asked;
    // Set up before the key press, because the dialog runs its own event loop and the press does
    // not return until it is closed.
    whenModal([&asked](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        asked = dialog->windowTitle();
        dialog->reject();
    });
    QTest::keyClick(fieldOf(window, QStringLiteral("cdmj")), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    // Also shows that a dialog came up at all: asked would otherwise still be empty.
    QCOMPARE(asked, QStringLiteral("导出PDF"));
    QVERIFY(QDir(dir.path()).isEmpty());
    // The file the user names.
    QVERIFY(window->calculationSheetWindow()->exportPdfTo(file));
    QVERIFY(QFileInfo(file).size() > 0);

    QProcess text;
    // The final dash sends the text to standard output, where it is read below.
    text.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // Long lines wrap on the page: compare without the blanks and breaks.
    printed.remove(QRegularExpression("\\s"));
    // Every line of the heading, and every cell of the table.
    const CalculationSheet sheet = window->calculationSheet();
    // The lines before and after the table are checked in the same way as its cells.
    QStringList cells = qstr(sheet.heading + sheet.closing).split('\n', Qt::SkipEmptyParts);
    for (const std::string_view head : kTableHeads)
        cells << qstr(head);
    for (const CalculationRow &row : sheet.rows)
        for (const std::string *cell : {&row.item, &row.captions, &row.numbers, &row.quantity, &row.unit})
            cells << qstr(*cell);
    int found = 0;
    for (QString cell : cells) {
        // Blanks are removed here just as from the page, so a cell that wraps over two lines still
        // matches.
        cell.remove(QRegularExpression("\\s"));
        QVERIFY2(printed.contains(cell), qPrintable(cell + QStringLiteral(" not in ") + printed));
        ++found;
    }
    // Guards against a loop that passes because the calculation sheet came out nearly empty.
    QVERIFY(found > 80);
}

void ResultsTest::print_asks_through_the_print_dialog()
{
#ifdef _WIN32
    QSKIP("Windows shows its own print dialog, not a Qt widget a test can answer");
#endif
    // Whatever printers this machine has.
    CalculationSheetWindow::setPrinterNames([] { return QStringList{QStringLiteral("办公室打印机")}; });
    // The printer list is static and would carry over into other tests. The guard also runs when a
    // failed check leaves the test early.
    const auto restore = qScopeGuard([] { CalculationSheetWindow::setPrinterNames({}); });
    WindowKeeper windows;
    SheetWindow *window = calculated(windows, QStringLiteral("tsldcl"));
    QString seen;
    whenModal([&seen](QWidget *modal) {
        seen = modal->windowTitle();
        QVERIFY(qobject_cast<QPrintDialog *>(modal));
        qobject_cast<QDialog *>(modal)->reject();
    });
    QTest::keyClick(fieldOf(window, QStringLiteral("Text1")), Qt::Key_P, Qt::ControlModifier);
    // If no dialog opens, the handler does not run and seen stays empty, which fails here.
    QCOMPARE(seen, QStringLiteral("打印"));
}

void ResultsTest::print_without_a_printer_says_so_and_opens_no_dialog()
{
    // An empty list, as on a machine without printers. The message then points the user to the PDF
    // instead.
    CalculationSheetWindow::setPrinterNames([] { return QStringList(); });
    const auto restore = qScopeGuard([] { CalculationSheetWindow::setPrinterNames({}); });
    WindowKeeper windows;
    SheetWindow *window = calculated(windows, QStringLiteral("cjsl"));
    BoxCatcher boxes;
    QTest::keyClick(fieldOf(window, QStringLiteral("cdmj")), Qt::Key_P, Qt::ControlModifier);
    // Exactly one box, and it is the message checked next, so no print dialog followed it.
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().front().text, QStringLiteral("没有可用的打印机，可用“导出PDF…”"));
}

void ResultsTest::the_menu_and_the_calculation_sheet_are_named_for_screen_readers()
{
    WindowKeeper windows;
    SheetWindow *window = calculated(windows, QStringLiteral("jtgcl"));
    QMenu *menu = window->contextMenu();
    // popup() returns at once, where exec() would block until the menu closes.
    menu->popup(window->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(menu->isVisible());
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(menu);
    QCOMPARE(spoken->role(), QAccessible::PopupMenu);
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("计算书、导出与工程"));
    QStringList items;
    // The children are read as a screen reader meets them, with the shortcut given apart from the
    // name. The separator again comes out as a single space.
    for (int i = 0; i < spoken->childCount(); ++i)
        items << spoken->child(i)->text(QAccessible::Name) + " " + spoken->child(i)->text(QAccessible::Accelerator);
    QCOMPARE(items,
             (QStringList{"计算 F9", "计算书… Ctrl+I", "复制全部 Ctrl+Shift+C", "打印… Ctrl+P", "导出PDF… Ctrl+Shift+E",
                          " ", "存入工程 Ctrl+S", "存为新段 Ctrl+Shift+S", "工程… Ctrl+J"}));
    menu->hide();

    window->showCalculationSheet();
    CalculationSheetWindow *shown = window->calculationSheetWindow();
    QTRY_VERIFY(shown->isVisible());
    QAccessibleInterface *sheet = QAccessible::queryAccessibleInterface(shown);
    QCOMPARE(sheet->role(), QAccessible::Window);
    QCOMPARE(sheet->text(QAccessible::Name), QStringLiteral("交通工程量 计算书"));
    QAccessibleInterface *text = QAccessible::queryAccessibleInterface(shown->findChild<QTextEdit *>());
    QCOMPARE(text->text(QAccessible::Name), QStringLiteral("计算书"));
    QVERIFY(text->state().readOnly);
    // Checked first because the next statement reads the text through this interface.
    QVERIFY(text->textInterface());
    // Read without the word joiners that hold names and numbers together.
    const QString heard = text->textInterface()->text(0, text->textInterface()->characterCount()).remove(QChar(0x2060));
    QVERIFY2(heard.contains(QStringLiteral("热融漆总量")) && heard.contains(QStringLiteral("85.296")),
             qPrintable(heard));
}

void ResultsTest::esc_closes_the_calculation_sheet()
{
    WindowKeeper windows;
    SheetWindow *window = calculated(windows, QStringLiteral("cjsl"));
    window->showCalculationSheet();
    CalculationSheetWindow *shown = window->calculationSheetWindow();
    QVERIFY(activate(shown));
    // Sent to the text view, where a reader's focus would be, so Esc has to get from there to the
    // window.
    QTest::keyClick(shown->findChild<QTextEdit *>(), Qt::Key_Escape);
    QTRY_VERIFY(!shown->isVisible());
    // Closing the calculation sheet must leave the calculator behind it open.
    QVERIFY(window->isVisible());
}

void ResultsTest::a_pasted_page_of_text_is_quoted_in_part_in_the_calculation_sheet()
{
    WindowKeeper windows;
    SheetWindow *window = openSheet(windows, QStringLiteral("cjsl"));
    typeAll(window, example(QStringLiteral("cjsl")).typed);
    // A number, then a million characters of whatever was on the clipboard.
    const QString pasted = QStringLiteral("1000") + QStringLiteral("车道面积 m² ").repeated(125000);
    QCOMPARE(pasted.size(), 1000004);
    QLineEdit *area = fieldOf(window, QStringLiteral("cdmj"));
    area->selectAll();
    QApplication::clipboard()->setText(pasted);
    // Pasted in one step, as a user would do it; typing a million keys would take far too long.
    area->paste();
    // QLineEdit stops at 32767 characters by default, so this also shows that the field has a
    // higher limit.
    QCOMPARE(area->text(), pasted);
    clickCalculate(window);

    // The input is quoted by its first 200 characters and counted; its note
    // stays, and the results are those of 1000.
    const QString text = window->calculationSheetText();
    // The whole sheet stays under 3000 characters, so the long input may not turn up at full
    // length in any other line either.
    QVERIFY2(text.size() < 3000, qPrintable(QString::number(text.size())));
    const QString quoted =
        QStringLiteral("车道面积：") + pasted.left(200) + QStringLiteral("…（共 1000004 个字符）（按 1000 计算）\n");
    QVERIFY2(text.contains(quoted), qPrintable(text.left(600)));
    const CalculationSheet sheet = window->calculationSheet();
    QVERIFY(holdsRow(sheet, {"车道面积取整", "取整(车道面积)", "取整(1000) = 1000", "1000", "平方米"}));
    // 200 × 0.35 = 70, and 1000 − 70 = 930: the text after the number has no part in the result.
    QVERIFY(holdsRow(
        sheet, {"车行道 细粒式沥青", "车道面积取整 − 侧石长度取整 × 0.35", "1000 − 200 × 0.35", "930", "平方米"}));
    // The window shows the same.
    window->showCalculationSheet();
    QCOMPARE(window->calculationSheetWindow()->text(), text);
}

QTEST_MAIN(ResultsTest)
#include "results_test.moc"
