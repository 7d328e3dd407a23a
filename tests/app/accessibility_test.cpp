// What a screen reader is told about every window, read through Qt's
// accessibility interfaces as the AT-SPI bridge reads them.
#include "fixture.h"

#include "sheets/catalog.h"
#include "ui/frame_box.h"
#include "ui/startup.h"
#include "ui/text.h"

#include <QAccessible>
#include <QLabel>
#include <QSet>

using namespace roadworks;
using namespace roadworks::testing;

namespace {

// The interface stays in Qt's own cache, so callers use the pointer without deleting it. A null
// would crash the two helpers below.
QAccessibleInterface *accessible(QWidget *widget) { return QAccessible::queryAccessibleInterface(widget); }

QString nameOf(QWidget *widget) { return accessible(widget)->text(QAccessible::Name); }

QString descriptionOf(QWidget *widget) { return accessible(widget)->text(QAccessible::Description); }

// The fields one Calculate writes: every text box gets a text of its own, so
// that a copied or computed result differs from what stood in its field.
QSet<QString> fieldsCalculateWrites(const CalculatorSheet &sheet)
{
    // Runs the calculation on made-up input and compares slot by slot. This finds the results from
    // what calculate does, not from what the design says about its fields.
    Texts before = defaults(sheet);
    int i = 0;
    // Five characters keep the texts apart: 3 + 0.37 * 0 gives "3.000", the next "3.370", and the
    // twentieth, 10.03, gives "10.03". With equal texts a result copied from another box would
    // look unchanged and be missed below.
    for (std::string &text : before)
        text = std::to_string(3 + 0.37 * i++).substr(0, 5);
    const Outcome outcome = calculate(sheet, before);
    QSet<QString> written;
    // A slot is the same index in the texts before, the texts after and the sheet's field names.
    for (Slot slot = 0; slot < before.size(); ++slot)
        if (before[slot] != outcome.texts[slot])
            written.insert(qstr(sheet.fields[slot]));
    return written;
}

} // namespace

// Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row
// added there, so the two names must be changed together.
class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installInterface(); }

    void every_text_box_has_a_name_of_its_own_data() { addWindowRows(); }
    void every_text_box_has_a_name_of_its_own();
    void every_window_is_announced_as_a_window_and_no_name_breaks_its_line_data() { addWindowRows(); }
    void every_window_is_announced_as_a_window_and_no_name_breaks_its_line();
    void a_caption_label_is_the_buddy_of_its_text_box_and_names_it_data() { addWindowRows(); }
    void a_caption_label_is_the_buddy_of_its_text_box_and_names_it();
    void text_boxes_are_announced_with_their_names_and_descriptions_data();
    void text_boxes_are_announced_with_their_names_and_descriptions();
    void exactly_the_fields_calculate_writes_say_they_are_results_data();
    void exactly_the_fields_calculate_writes_say_they_are_results();
    void buttons_frames_and_pictures_are_named_by_what_they_show_data() { addWindowRows(); }
    void buttons_frames_and_pictures_are_named_by_what_they_show();
};

// Two boxes of one window with the same name could not be told apart by ear,
// nor in roadcalc's help; dl2's two carriageways have the same layers.
void AccessibilityTest::every_text_box_has_a_name_of_its_own()
{
    QFETCH(QString, window);
    WindowKeeper windows;
    QWidget *shown = openWindow(windows, window);
    QSet<QString> names;
    for (QLineEdit *edit : shown->findChildren<QLineEdit *>()) {
        QCOMPARE(accessible(edit)->role(), QAccessible::EditableText);
        const QString name = nameOf(edit);
        // A name made of blanks alone counts as missing.
        QVERIFY2(!name.trimmed().isEmpty(), qPrintable(edit->objectName()));
        // Checked before the insert, so the second of two equal names fails and the message gives
        // its object name.
        QVERIFY2(!names.contains(name), qPrintable(edit->objectName() + " repeats " + name));
        names.insert(name);
    }
}

void AccessibilityTest::every_window_is_announced_as_a_window_and_no_name_breaks_its_line()
{
    QFETCH(QString, window);
    WindowKeeper windows;
    QWidget *shown = openWindow(windows, window);
    QCOMPARE(accessible(shown)->role(), QAccessible::Window);
    QCOMPARE(nameOf(shown), shown->windowTitle());
    // The search goes through all levels of children, so widgets inside frames are checked as well
    // as those directly in the window.
    for (QWidget *widget : shown->findChildren<QWidget *>()) {
        const QString name = nameOf(widget);
        QVERIFY2(!name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r')),
                 qPrintable(widget->objectName() + ": " + name));
    }
}

// Works out the expected name from the window's design and compares it with what the accessibility
// interface says, so a changed caption needs no change here.
void AccessibilityTest::a_caption_label_is_the_buddy_of_its_text_box_and_names_it()
{
    QFETCH(QString, window);
    WindowKeeper windows;
    QWidget *shown = openWindow(windows, window);
    const WindowDesign *design = nullptr;
    if (const CalculatorSheet *sheet = findSheet(window.toStdString()))
        design = &sheet->window;
    if (!design)
        return; // Form1 and the reference sheets have no text boxes to caption
    int captions = 0;
    for (const Control &row : design->controls) {
        // A control that names no field captions nothing; the others carry the object name of
        // their text box in names.
        if (row.names.empty())
            continue;
        auto *label = shown->findChild<QLabel *>(qstr(row.name));
        QLineEdit *field = fieldOf(shown, qstr(row.names));
        // Both are used as pointers from here on, so a missing one has to end the test at this
        // line.
        QVERIFY2(label && field, row.name.data());
        QCOMPARE(label->buddy(), field);
        // The group is looked up through the field's parent below, which is right for the label
        // only if both have the same parent.
        QCOMPARE(label->parentWidget(), field->parentWidget());
        // In a frame, the frame's caption comes first: it says which group;
        // under a heading (cjsl's 车行道 and 人行道), the heading does.
        const auto *frame = qobject_cast<FrameBox *>(field->parentWidget());
        const Control *heading = design->find(design->find(row.names)->group);
        // The frame wins over the heading, and with neither the name is the caption alone. Under a
        // heading 人行道, a label 平石： would be expected as "人行道 平石".
        const QString group = frame ? frame->caption() : heading ? qstr(heading->text).simplified() : QString();
        QString caption = label->text().simplified();
        if (caption.endsWith(QStringLiteral("：")))
            caption.chop(1); // the label's colon is not the name's
        QCOMPARE(nameOf(field), group.isEmpty() ? caption : group + " " + caption);
        ++captions;
    }
    // A design without a single caption would pass the loop unchecked; this makes it fail.
    QVERIFY(captions > 0);
}

// Expected strings are written out here, while the buddy test derives them from the design. They
// cover names built from a group, a row and a column, and units that stand in the name in some
// rows and in the description in others.
void AccessibilityTest::text_boxes_are_announced_with_their_names_and_descriptions_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    // clang-format off
    QTest::newRow("cjsl_input_by_its_caption") << "cjsl" << "cdmj" << "车道面积" << "";
    QTest::newRow("cjsl_thickness_by_row_and_column") << "cjsl" << "xlsdw" << "车行道 细粒式沥青 厚度（米）" << "";
    QTest::newRow("cjsl_sidewalk_thickness") << "cjsl" << "shtdw" << "人行道 石灰土 厚度（米）" << "";
    // The description of a result starts with 结果, with a unit after the comma where there is one.
    // The results test further down relies on that start.
    QTest::newRow("cjsl_result") << "cjsl" << "xlslqsl" << "车行道 细粒式沥青" << "结果";
    QTest::newRow("cjsl_result_with_unit") << "cjsl" << "pssl" << "人行道 平石" << "结果，米";
    QTest::newRow("cjsl_unit_before_its_box") << "cjsl" << "hnthjsl" << "人行道 混凝土护脚" << "结果，（立方米）";
    QTest::newRow("dl2_input") << "dl2" << "Text1" << "车道面积（平方米）" << "";
    QTest::newRow("dl2_thickness_in_frame") << "dl2" << "Text17" << "非机动车道 粗或中粒式沥青 厚度（米）" << "";
    QTest::newRow("dl2_motor_result") << "dl2" << "Text6" << "机动车道 细粒式沥青" << "结果";
    QTest::newRow("dl2_non_motor_result") << "dl2" << "Text16" << "非机动车道 细粒式沥青" << "结果";
    QTest::newRow("dl2_sidewalk_result") << "dl2" << "Text30" << "人行道 混凝土护脚（立方米）" << "结果";
    QTest::newRow("jtgcl_width_by_row_and_column") << "jtgcl" << "Text6" << "实线 宽度" << "";
    QTest::newRow("jtgcl_area_by_row_and_column") << "jtgcl" << "Text7" << "虚线 面积" << "结果";
    // An input can have a description too: its unit alone, without 结果.
    QTest::newRow("jtgcl_count_by_its_picture") << "jtgcl" << "Text13" << "地面标线 直行和转弯箭头" << "个";
    QTest::newRow("jtgcl_input_with_unit") << "jtgcl" << "Text15" << "地面标线 其他标线面积" << "平方米";
    QTest::newRow("jtgcl_bordered_caption") << "jtgcl" << "Text11" << "热融漆总量" << "结果，（平方米）";
    QTest::newRow("tsldcl_input_in_frame") << "tsldcl" << "Text6" << "路面结构 道路结构层厚度（米）" << "";
    QTest::newRow("tsldcl_result") << "tsldcl" << "Text16" << "结果 回填灰土体积（立方米）" << "结果";
    // clang-format on
}

void AccessibilityTest::text_boxes_are_announced_with_their_names_and_descriptions()
{
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(QString, description);
    WindowKeeper windows;
    QLineEdit *edit = fieldOf(windows.open(window), field);
    QVERIFY(edit);
    QCOMPARE(nameOf(edit), name);
    QCOMPARE(descriptionOf(edit), description);
}

void AccessibilityTest::exactly_the_fields_calculate_writes_say_they_are_results_data()
{
    // Calculator windows only, because the test dereferences what findSheet returns, and that is
    // null for a window without a sheet.
    addWindowRows(WindowKind::Calculator);
}

void AccessibilityTest::exactly_the_fields_calculate_writes_say_they_are_results()
{
    QFETCH(QString, window);
    const QSet<QString> written = fieldsCalculateWrites(*findSheet(window.toStdString()));
    // Two empty sets would compare equal, so a calculation that changes nothing must fail here.
    QVERIFY(!written.isEmpty());
    WindowKeeper windows;
    QSet<QString> sayResult;
    for (QLineEdit *edit : windows.open(window)->findChildren<QLineEdit *>())
        if (descriptionOf(edit).startsWith(QStringLiteral("结果")))
            sayResult.insert(edit->objectName());
    // Equality of the sets checks both directions: a result that does not say so fails, and so
    // does an input that claims to be one.
    QCOMPARE(sayResult, written);
}

void AccessibilityTest::buttons_frames_and_pictures_are_named_by_what_they_show()
{
    QFETCH(QString, window);
    WindowKeeper windows;
    QWidget *shown = openWindow(windows, window);
    for (QPushButton *button : shown->findChildren<QPushButton *>()) {
        QCOMPARE(accessible(button)->role(), QAccessible::Button);
        QCOMPARE(nameOf(button), button->text());
    }
    for (FrameBox *frame : shown->findChildren<FrameBox *>()) {
        QCOMPARE(accessible(frame)->role(), QAccessible::Grouping);
        QCOMPARE(nameOf(frame), frame->caption());
    }
    for (QLabel *label : shown->findChildren<QLabel *>()) {
        // Labels that show text are left out; the picture labels must have the graphic role and
        // some name, whatever it is.
        if (label->pixmap().isNull())
            continue;
        QCOMPARE(accessible(label)->role(), QAccessible::Graphic);
        QVERIFY2(!nameOf(label).isEmpty(), qPrintable(label->objectName()));
    }
}

// The test class is declared in a .cpp file, so the moc output included below has to be part of
// this same file.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
