// What a calculator sheet's fields show after Calculate and Clear, read off
// the screen: a long result from its first character, a mark on an input that
// was read only in part or gives a thickness above a metre, on exactly the
// inputs the Calculate read, an input's own history kept; and Qt's own texts
// in Chinese, whatever the locale.
#include "fixture.h"

#include "sheets/field_names.h"
#include "ui/field_text.h"
#include "ui/sheet_window.h"
#include "ui/startup.h"
#include "ui/text.h"

#include <QAccessible>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QStyleHints>

using namespace roadworks;
using namespace roadworks::testing;

namespace {

void calculateAnswering(QWidget *window)
{
    BoxCatcher catcher(window);
    press(window, QStringLiteral("计算"));
}

QImage shown(QLineEdit *field) { return field->grab().toImage(); }

// What the field shows when the user scrolls it to the start or to the end.
QImage scrolled(QLineEdit *field, bool toStart)
{
    const int cursor = field->cursorPosition();
    toStart ? field->home(false) : field->end(false);
    const QImage image = shown(field);
    field->setCursorPosition(cursor);
    return image;
}

QString description(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

QString withoutMnemonic(QString text)
{
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.remove(QStringLiteral("(&") + text.section(QStringLiteral("(&"), 1).left(2));
    return text.remove(QLatin1Char('&'));
}

} // namespace

class FieldTextTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installInterface(); }

    void a_result_wider_than_its_field_shows_its_first_character_data();
    void a_result_wider_than_its_field_shows_its_first_character();
    void an_input_read_only_in_part_is_marked_with_the_number_used_data();
    void an_input_read_only_in_part_is_marked_with_the_number_used();
    void a_thickness_above_a_metre_is_marked_and_computed_as_typed_data();
    void a_thickness_above_a_metre_is_marked_and_computed_as_typed();
    void the_marked_inputs_are_those_the_calculation_sheet_lists_as_read_data();
    void the_marked_inputs_are_those_the_calculation_sheet_lists_as_read();
    void the_mark_goes_when_the_field_is_edited_or_cleared();
    void calculate_keeps_every_input_and_its_undo_history_data();
    void calculate_keeps_every_input_and_its_undo_history();
    void qt_speaks_chinese_in_message_boxes_and_context_menus();
    void a_field_holding_a_page_of_text_keeps_its_caret_still_while_focused();
};

void FieldTextTest::a_result_wider_than_its_field_shows_its_first_character_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<FieldTexts>("typed");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("dl2_negative_sidewalk") << "dl2" << FieldTexts{{"Text39", "-1000"}, {"Text40", "1286.769"}}
                                           << "Text32" << "-1160.846125";
    QTest::newRow("dl2_non_motor_base") << "dl2" << FieldTexts{{"Text2", "4000.123456789"}, {"Text4", "1800.125"}}
                                        << "Text22" << "4598.665019289";
    QTest::newRow("tsldcl_volume") << "tsldcl" << FieldTexts{{"Text1", "123456.789123"}, {"Text2", "3.5"}, {"Text3", "1.2"},
                                                        {"Text4", "5.2"}, {"Text5", "0.8"}}
                                   << "Text16" << "147530.863001985";
    QTest::newRow("jtgcl_solid_line") << "jtgcl" << FieldTexts{{"Text4", "-1200.789123"}, {"Text6", "0.0000151234567"}}
                                      << "Text8" << "-0.0181600823075215";
    QTest::newRow("cjsl_sidewalk") << "cjsl" << FieldTexts{{"rxdmj", "5000.123456789"}, {"cscd", "2000.7"}}
                                   << "dbmjsl" << "4749.998456789";
    // clang-format on
}

void FieldTextTest::a_result_wider_than_its_field_shows_its_first_character()
{
    QFETCH(QString, sheet);
    QFETCH(FieldTexts, typed);
    QFETCH(QString, field);
    QFETCH(QString, text);
    WindowKeeper windows;
    QWidget *window = openFromMenu(windows, sheet);
    QVERIFY(activate(window));
    typeAll(window, typed);
    calculateAnswering(window);
    QLineEdit *result = fieldOf(window, field);
    QCOMPARE(result->text(), text);
    // The case holds only if the field cannot show the whole text at once.
    QVERIFY2(scrolled(result, true) != scrolled(result, false), "the text fits its field");
    QCOMPARE(shown(result), scrolled(result, true));

    // Clear writes from the start too, and a second Calculate after it.
    press(window, QStringLiteral("清除"));
    typeAll(window, typed);
    calculateAnswering(window);
    QCOMPARE(shown(result), scrolled(result, true));
}

void FieldTextTest::an_input_read_only_in_part_is_marked_with_the_number_used_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("tip"); // empty: no mark
    QTest::newRow("thousands_comma") << "1,000"
                                     << "按 1 计算";
    QTest::newRow("pasted_thousands") << "8,000"
                                      << "按 8 计算";
    QTest::newRow("thousands_blank") << "4 000"
                                     << "按 4 计算";
    QTest::newRow("unit") << "12m"
                          << "按 12 计算";
    QTest::newRow("no_number") << "abc"
                               << "按 0 计算";
    QTest::newRow("full_width_comma") << "１，５"
                                      << "按 1 计算";
    QTest::newRow("plain_number") << "1000"
                                  << "";
    QTest::newRow("blanks_around") << " 1000 "
                                   << "";
    QTest::newRow("full_width_number") << "１０００．５"
                                       << "";
    QTest::newRow("chinese_full_stop") << "1000。5"
                                       << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blank") << " "
                           << "";
}

void FieldTextTest::an_input_read_only_in_part_is_marked_with_the_number_used()
{
    QFETCH(QString, typed);
    QFETCH(QString, tip);
    WindowKeeper windows;
    QWidget *window = openFromMenu(windows, QStringLiteral("cjsl"));
    QVERIFY(activate(window));
    typeAll(window, {{"cdmj", typed}, {"cscd", "200"}});
    QLineEdit *lane = fieldOf(window, QStringLiteral("cdmj"));
    const QImage before = shown(lane);
    const QRect place = lane->geometry();
    calculateAnswering(window);

    QCOMPARE(lane->text(), typed);
    QCOMPARE(lane->geometry(), place);
    QCOMPARE(isMarked(*lane), !tip.isEmpty());
    QCOMPARE(lane->toolTip(), tip);
    QCOMPARE(description(lane), tip);
    // Seen on screen: the corner changes, and nothing else of the field.
    const QImage after = shown(lane);
    QCOMPARE(after.pixel(2, 2) != before.pixel(2, 2), !tip.isEmpty());
    QCOMPARE(after.copy(10, 0, after.width() - 10, after.height()),
             before.copy(10, 0, before.width() - 10, before.height()));

    // The kerb was whole, and a thickness left at its default is never marked.
    QVERIFY(!isMarked(*fieldOf(window, QStringLiteral("cscd"))));
    QVERIFY(!isMarked(*fieldOf(window, QStringLiteral("xlsdw"))));
}

void FieldTextTest::a_thickness_above_a_metre_is_marked_and_computed_as_typed_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("tip"); // empty: no mark
    const QString centimetres = QStringLiteral("厚度 3.5 米？厘米请换算为米");
    // clang-format off
    QTest::newRow("dl2_fine_asphalt_in_centimetres") << "dl2" << "Text5" << "3.5" << centimetres;
    QTest::newRow("dl2_with_its_unit_typed") << "dl2" << "Text5" << "3.5cm"
                                             << QStringLiteral("按 3.5 计算；") + centimetres;
    QTest::newRow("dl2_non_motor_base") << "dl2" << "Text21" << "15" << "厚度 15 米？厘米请换算为米";
    QTest::newRow("dl2_one_metre_is_a_thickness") << "dl2" << "Text5" << "1" << "";
    QTest::newRow("dl2_negative") << "dl2" << "Text5" << "-3.5" << "";
    QTest::newRow("cjsl_fine_asphalt") << "cjsl" << "xlsdw" << "3.5" << centimetres;
    QTest::newRow("cjsl_sidewalk_enters_no_result") << "cjsl" << "dbdw" << "3.5" << "";
    QTest::newRow("tsldcl_structure") << "tsldcl" << "Text6" << "50.5" << "厚度 50.5 米？厘米请换算为米";
    QTest::newRow("tsldcl_default") << "tsldcl" << "Text7" << "0.4" << "";
    QTest::newRow("tsldcl_area_is_no_thickness") << "tsldcl" << "Text1" << "1200" << "";
    // clang-format on
}

// A layer is centimetres to decimetres thick: 3.5 was most likely meant as
// 3.5 cm. The mark says so quietly; the results are those of 3.5 m.
void FieldTextTest::a_thickness_above_a_metre_is_marked_and_computed_as_typed()
{
    QFETCH(QString, sheet);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, tip);
    WindowKeeper windows;
    auto *window = qobject_cast<SheetWindow *>(openFromMenu(windows, sheet));
    QVERIFY(activate(window));
    typeAll(window, {{field, typed}});
    QLineEdit *thickness = fieldOf(window, field);
    const QString described = description(thickness);
    const NamedOutcome expected = calculateNamed(window->sheet(), toNamed(fieldTexts(window)));
    calculateAnswering(window);

    for (const auto &[name, text] : expected.fields)
        QCOMPARE(fieldOf(window, qstr(name))->text(), qstr(text));
    QCOMPARE(isMarked(*thickness), !tip.isEmpty());
    QCOMPARE(thickness->toolTip(), tip);
    QCOMPARE(description(thickness),
             tip.isEmpty() || described.isEmpty() ? described + tip : described + QStringLiteral("，") + tip);
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        QVERIFY2(edit == thickness || !isMarked(*edit), qPrintable(edit->objectName()));
}

void FieldTextTest::the_marked_inputs_are_those_the_calculation_sheet_lists_as_read_data()
{
    addWindowRows(WindowKind::Calculator);
}

// With "abc" in every input, each input a step reads is read in part; one the
// steps never read, as cjsl's sidewalk thicknesses, gets no mark. The marks and
// the calculation sheet's list of inputs agree.
void FieldTextTest::the_marked_inputs_are_those_the_calculation_sheet_lists_as_read()
{
    QFETCH(QString, window);
    WindowKeeper windows;
    auto *sheet = qobject_cast<SheetWindow *>(openFromMenu(windows, window));
    QVERIFY(activate(sheet));
    const WindowDesign &design = sheet->sheet().window;
    for (const std::string_view name : sheet->sheet().fields)
        if (!design.find(name)->result)
            typeInto(sheet, qstr(name), QStringLiteral("abc"));
    calculateAnswering(sheet);

    QStringList marked;
    for (const std::string_view name : sheet->sheet().fields) {
        QLineEdit *field = fieldOf(sheet, qstr(name));
        if (!isMarked(*field))
            continue;
        marked << qstr(quantityName(design, name));
        QCOMPARE(field->toolTip(), QStringLiteral("按 0 计算"));
        QVERIFY(description(field).endsWith(QStringLiteral("按 0 计算")));
    }
    QStringList listed;
    const QString text = sheet->calculationSheetText();
    const QString inputs = text.section(QStringLiteral("\n输入\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    for (const QString &line : inputs.split(QLatin1Char('\n'))) {
        const qsizetype end = line.indexOf(QStringLiteral("：abc（按 0 计算）"));
        QVERIFY2(end > 0, qPrintable(line));
        listed << line.left(end);
    }
    QVERIFY(!marked.isEmpty());
    QCOMPARE(marked, listed);
    if (window == QLatin1String("cjsl"))
        for (const char *sidewalk : {"dbdw", "sjdw", "xshntdw", "shtdw"})
            QVERIFY2(!isMarked(*fieldOf(sheet, QString::fromUtf8(sidewalk))), sidewalk);
}

void FieldTextTest::the_mark_goes_when_the_field_is_edited_or_cleared()
{
    WindowKeeper windows;
    QWidget *window = openFromMenu(windows, QStringLiteral("dl2"));
    QVERIFY(activate(window));
    typeAll(window, {{"Text1", "1,000"}, {"Text40", "150米"}, {"Text5", "0.035m"}});
    calculateAnswering(window);
    QLineEdit *lane = fieldOf(window, QStringLiteral("Text1"));
    QLineEdit *kerb = fieldOf(window, QStringLiteral("Text40"));
    QLineEdit *thickness = fieldOf(window, QStringLiteral("Text5"));
    QVERIFY(isMarked(*lane) && isMarked(*kerb) && isMarked(*thickness));
    QCOMPARE(kerb->toolTip(), QStringLiteral("按 150 计算"));

    typeInto(window, QStringLiteral("Text1"), QStringLiteral("1000"));
    QVERIFY(!isMarked(*lane));
    QCOMPARE(lane->toolTip(), QString());
    QCOMPARE(description(lane), QString());

    // Clear empties the kerb; the thickness, which Clear keeps, keeps its mark.
    press(window, QStringLiteral("清除"));
    QVERIFY(!isMarked(*kerb));
    QVERIFY(isMarked(*thickness));
    QCOMPARE(thickness->toolTip(), QStringLiteral("按 0.035 计算"));
    QTest::qWait(0); // the mark is gone from the screen, too
    QCOMPARE(kerb->findChildren<QWidget *>().size(), 0);
}

void FieldTextTest::calculate_keeps_every_input_and_its_undo_history_data() { addWindowRows(WindowKind::Calculator); }

// Writing an input, even with its own text, would end its undo history.
void FieldTextTest::calculate_keeps_every_input_and_its_undo_history()
{
    QFETCH(QString, window);
    WindowKeeper windows;
    QWidget *sheet = openFromMenu(windows, window);
    QVERIFY(activate(sheet));
    int n = 0;
    QList<QLineEdit *> inputs;
    for (QLineEdit *edit : sheet->findChildren<QLineEdit *>()) {
        if (description(edit).startsWith(QStringLiteral("结果")))
            continue;
        typeInto(sheet, edit->objectName(), QString::number(++n) + QStringLiteral("1"));
        edit->backspace(); // "n1" then "n": two steps back lead to the old text
        inputs << edit;
    }
    calculateAnswering(sheet);
    int i = 0;
    for (QLineEdit *edit : inputs) {
        ++i;
        QCOMPARE(edit->text(), QString::number(i));
        QVERIFY2(edit->isUndoAvailable(), qPrintable(edit->objectName()));
        edit->undo();
        QCOMPARE(edit->text(), QString::number(i) + QStringLiteral("1"));
    }
}

void FieldTextTest::qt_speaks_chinese_in_message_boxes_and_context_menus()
{
    WindowKeeper windows;
    QWidget *window = openFromMenu(windows, QStringLiteral("cjsl"));
    QVERIFY(activate(window));
    typeAll(window, {{"cdmj", "50"}, {"cscd", "200"}});
    BoxCatcher catcher(window);
    press(window, QStringLiteral("计算"));
    QCOMPARE(catcher.boxes().size(), 1);
    QCOMPARE(catcher.boxes().first().buttonTexts, QStringList{QStringLiteral("确定")});

    std::unique_ptr<QMenu> menu(fieldOf(window, QStringLiteral("cdmj"))->createStandardContextMenu());
    QStringList entries;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            entries << withoutMnemonic(action->text());
    // Qt's own translation writes 撤消, the older form of 撤销.
    const QStringList chinese = {"撤消", "重做", "剪切", "复制", "粘贴", "删除", "全选"};
    QCOMPARE(entries, chinese);
}

namespace {

// Counts the repaints of a widget.
class Repaints : public QObject
{
public:
    explicit Repaints(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

void FieldTextTest::a_field_holding_a_page_of_text_keeps_its_caret_still_while_focused()
{
    QStyleHints *hints = QGuiApplication::styleHints();
    const int flashTime = hints->cursorFlashTime();
    QVERIFY(flashTime >= 2);
    WindowKeeper windows;
    QWidget *window = openFromMenu(windows, QStringLiteral("cjsl"));
    QVERIFY(activate(window));
    QLineEdit *area = fieldOf(window, QStringLiteral("cdmj"));
    QLineEdit *other = fieldOf(window, QStringLiteral("cscd"));
    area->setFocus();
    QTRY_VERIFY(area->hasFocus());

    // A short text blinks: the field repaints while nothing else happens.
    Repaints repaints(area);
    QTest::qWait(flashTime * 2);
    QVERIFY2(repaints.count >= 2, qPrintable(QString::number(repaints.count)));

    // A page of text pasted: once it has been drawn, nothing more.
    area->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("12.5 左幅 ").repeated(20000));
    area->paste();
    QTest::qWait(flashTime / 2);
    repaints.count = 0;
    QTest::qWait(flashTime * 2);
    QCOMPARE(repaints.count, 0);
    QCOMPARE(area->text().size(), 160000);

    // The caret blinks again in another field, and back in this one once its
    // text is short again.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(hints->cursorFlashTime(), flashTime);
    area->setFocus();
    QTRY_VERIFY(area->hasFocus());
    QCOMPARE(hints->cursorFlashTime(), 0);
    typeInto(window, QStringLiteral("cdmj"), QStringLiteral("500"));
    QCOMPARE(hints->cursorFlashTime(), flashTime);
    repaints.count = 0;
    QTest::qWait(flashTime * 2);
    QVERIFY2(repaints.count >= 2, qPrintable(QString::number(repaints.count)));
}

QTEST_MAIN(FieldTextTest)
#include "field_text_test.moc"
