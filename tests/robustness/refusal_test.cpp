// Every refusal of every sheet through its window: each step of the four
// sheets that can overflow to infinity, and cjsl's whole numbers on both sides
// of the 16-bit range, which they pass without a refusal. A refusal shows its warning, writes no field, and the sheet
// then computes the next good input as ever.

#include "fixture.h"
#include "sheet_facts.h"

#include "ui/startup.h"

using namespace roadworks;
using namespace roadworks::testing;
using roadworks::robustness::kNegativeWarning;
using roadworks::robustness::kTitle;

namespace {

const QString kBeyond = QStringLiteral("计算结果超出数值范围，请检查输入！");

// Each sheet's worked example, thicknesses and widths included, so that typing
// it over any row's texts gives the example's results again; and one of them.
struct Example {
    FieldTexts inputs;
    QString field;
    QString result;
};
// clang-format off
const std::map<QString, Example> kExamples = {
    {"cjsl",
     {{{"cdmj", "1000"}, {"cscd", "200"}, {"rxdmj", "500"}, {"zbpscd", "100"}, {"xlsdw", "0.035"},
       {"zlsdw", "0.065"}, {"xfcdw", "0.005"}, {"ehssdw", "0.2"}, {"htdw", "0.2"}},
      "ehsssl",
      "1073.00"}},
    {"dl2",
     {{{"Text1", "1000"}, {"Text2", "400"}, {"Text3", "200"}, {"Text4", "180"}, {"Text25", "100"},
       {"Text26", "90"}, {"Text39", "500"}, {"Text40", "150"}, {"Text5", "0.035"}, {"Text7", "0.065"},
       {"Text9", "0.005"}, {"Text11", "0.2"}, {"Text13", "0.2"}, {"Text15", "0.035"}, {"Text17", "0.045"},
       {"Text19", "0.01"}, {"Text21", "0.15"}, {"Text23", "0.15"}},
      "Text14",
      "1133"}},
    {"jtgcl",
     {{{"Text3", "250"}, {"Text5", "0.15"}, {"Text4", "120"}, {"Text6", "0.15"}, {"Text12", "96"}, {"Text1", "4"},
       {"Text2", "2"}, {"Text13", "1"}, {"Text14", "3"}, {"Text15", "5.5"}},
      "Text11",
      "85.296"}},
    {"tsldcl",
     {{{"Text1", "1200"}, {"Text2", "3.5"}, {"Text3", "1.2"}, {"Text4", "5.2"}, {"Text5", "0.8"},
       {"Text6", "0.505"}, {"Text7", "0.4"}},
      "Text16",
      "1434"}},
};
// clang-format on

FieldTexts over(const QString &sheet, const FieldTexts &changes)
{
    FieldTexts texts = kExamples.at(sheet).inputs;
    for (const auto &[field, text] : changes)
        texts[field] = text;
    return texts;
}

} // namespace

class RefusalTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installInterface(); }

    void each_limit_refuses_on_its_far_side_only_data();
    void each_limit_refuses_on_its_far_side_only();
};

void RefusalTest::each_limit_refuses_on_its_far_side_only_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<FieldTexts>("typed");
    QTest::addColumn<QString>("refusal");  // empty: the texts are within every limit
    QTest::addColumn<FieldTexts>("shown"); // where computed: results the limit decides
    QTest::addColumn<bool>("negative");    // where computed: the negative-result box follows

    // cjsl: K, A and B are whole numbers, rounded an exact half to even; past
    // the 16-bit range they go on, and only an infinity refuses.
    // clang-format off
    QTest::newRow("cjsl_kerb_just_below_the_16_bit_range") << "cjsl" << over("cjsl", {{"cscd", "-32768.6"}}) << QString()
        << FieldTexts{{"pssl", "-32769"}, {"ehsssl", "-10961.00"}, {"htsl", "-17514.8"}} << false;
    QTest::newRow("cjsl_kerb_of_the_largest_double")
        << "cjsl" << over("cjsl", {{"cscd", "-1e400"}}) << QString()
        << FieldTexts{{"pssl", "-1.79769313486232E+308"}, {"htsl", "-1.01569662119721E+308"}} << false;
    QTest::newRow("cjsl_kerb_at_the_top_of_the_16_bit_range")
        << "cjsl" << over("cjsl", {{"cdmj", "15000"}, {"cscd", "32767.4"}, {"rxdmj", "5000"}}) << QString()
        << FieldTexts{{"pssl", "32767"}, {"cssl", "32767"}, {"ehsssl", "26960.00"}} << false;
    QTest::newRow("cjsl_lane_tie_just_above_the_16_bit_range")
        << "cjsl" << over("cjsl", {{"cdmj", "32767.5"}}) << QString()
        << FieldTexts{{"xlslqsl", "32698"}, {"ehsssl", "32841.00"}, {"htsl", "32881"}} << false;
    QTest::newRow("cjsl_lane_of_the_largest_double")
        << "cjsl" << over("cjsl", {{"cdmj", "1e400"}}) << QString()
        << FieldTexts{{"xlslqsl", "1.79769313486232E+308"}, {"htsl", "1.79769313486232E+308"}} << false;
    QTest::newRow("cjsl_base_one_step_above_the_16_bit_range")
        << "cjsl" << over("cjsl", {{"cdmj", "32767"}, {"cscd", "2"}}) << QString()
        << FieldTexts{{"ehsssl", "32768.00"}, {"htsl", "32768.4"}} << false;
    QTest::newRow("cjsl_base_one_step_below_the_16_bit_range")
        << "cjsl" << over("cjsl", {{"cdmj", "-32768"}, {"cscd", "-2"}}) << QString()
        << FieldTexts{{"ehsssl", "-32769.00"}, {"htsl", "-32769.4"}} << true;
    QTest::newRow("cjsl_base_through_a_thick_layer")
        << "cjsl" << over("cjsl", {{"ehssdw", "1000"}}) << QString()
        << FieldTexts{{"ehsssl", "101053.00"}, {"htsl", "101093"}} << false;
    QTest::newRow("cjsl_base_when_the_layers_sum_to_infinity")
        << "cjsl" << over("cjsl", {{"zlsdw", "1.7e308"}, {"xlsdw", "1.7e308"}}) << kBeyond << FieldTexts{} << false;
    QTest::newRow("cjsl_base_when_infinite_layers_meet_no_kerb")
        << "cjsl" << over("cjsl", {{"cscd", "0"}, {"zlsdw", "1.7e308"}, {"xlsdw", "1.7e308"}}) << kBeyond
        << FieldTexts{} << false;
    QTest::newRow("cjsl_lime_soil_to_minus_infinity")
        << "cjsl" << over("cjsl", {{"htdw", "-1e400"}}) << kBeyond << FieldTexts{} << false;
    QTest::newRow("cjsl_slab_area")
        << "cjsl" << over("cjsl", {{"rxdmj", "1.7e308"}, {"zbpscd", "-1.7e308"}}) << kBeyond << FieldTexts{} << false;
    // clang-format on

    // dl2 has no 16-bit limit; each computed result can overflow.
    // clang-format off
    QTest::newRow("dl2_motor_base") << "dl2" << over("dl2", {{"Text5", "1e308"}, {"Text3", "10"}}) << kBeyond
                                    << FieldTexts{} << false;
    QTest::newRow("dl2_motor_lime_soil") << "dl2" << over("dl2", {{"Text13", "1e308"}, {"Text3", "10"}}) << kBeyond
                                         << FieldTexts{} << false;
    QTest::newRow("dl2_non_motor_asphalt")
        << "dl2" << over("dl2", {{"Text2", "1.7e308"}, {"Text4", "-1e308"}}) << kBeyond << FieldTexts{} << false;
    QTest::newRow("dl2_non_motor_base") << "dl2" << over("dl2", {{"Text15", "1e308"}, {"Text4", "10"}}) << kBeyond
                                        << FieldTexts{} << false;
    QTest::newRow("dl2_non_motor_lime_soil")
        << "dl2" << over("dl2", {{"Text23", "1e308"}, {"Text4", "10"}}) << kBeyond << FieldTexts{} << false;
    QTest::newRow("dl2_flat_stone") << "dl2" << over("dl2", {{"Text3", "1e308"}, {"Text4", "1e308"}}) << kBeyond
                                    << FieldTexts{} << false;
    QTest::newRow("dl2_edge_flat_stone")
        << "dl2" << over("dl2", {{"Text25", "1e308"}, {"Text26", "1e308"}}) << kBeyond << FieldTexts{} << false;
    QTest::newRow("dl2_sidewalk_slabs")
        << "dl2" << over("dl2", {{"Text39", "1.7e308"}, {"Text40", "-1e308"}}) << kBeyond << FieldTexts{} << false;
    // clang-format on
    // A text beyond the double range reads as the largest double, never as
    // infinity: alone it computes, and only arithmetic past it refuses.
    // clang-format off
    QTest::newRow("dl2_largest_double_computes")
        << "dl2" << over("dl2", {{"Text1", "1e400"}}) << QString() << FieldTexts{{"Text12", "1.79769313486232E+308"}}
        << false;
    QTest::newRow("dl2_past_the_largest_double")
        << "dl2" << over("dl2", {{"Text1", "1e400"}, {"Text3", "-1e300"}}) << kBeyond << FieldTexts{} << false;
    // clang-format on

    // clang-format off
    QTest::newRow("jtgcl_solid_line") << "jtgcl" << over("jtgcl", {{"Text4", "1e308"}, {"Text6", "10"}}) << kBeyond
                                      << FieldTexts{} << false;
    QTest::newRow("jtgcl_ground_symbols") << "jtgcl" << over("jtgcl", {{"Text14", "1.7e308"}}) << kBeyond
                                          << FieldTexts{} << false;
    QTest::newRow("jtgcl_paint_total_of_finite_areas")
        << "jtgcl" << over("jtgcl", {{"Text3", "1e308"}, {"Text5", "4"}, {"Text4", "1e308"}, {"Text6", "1"}})
        << kBeyond << FieldTexts{} << false;
    // clang-format on

    // clang-format off
    QTest::newRow("tsldcl_silt_bottom")
        << "tsldcl" << over("tsldcl", {{"Text2", "1.7e308"}, {"Text3", "-1.7e308"}}) << kBeyond << FieldTexts{} << false;
    QTest::newRow("tsldcl_lime_soil_level")
        << "tsldcl" << over("tsldcl", {{"Text4", "1.7e308"}, {"Text6", "-1.7e308"}}) << kBeyond << FieldTexts{}
        << false;
    QTest::newRow("tsldcl_rubble_level")
        << "tsldcl" << over("tsldcl", {{"Text2", "1e308"}, {"Text5", "1e308"}}) << kBeyond << FieldTexts{} << false;
    QTest::newRow("tsldcl_rubble_volume")
        << "tsldcl" << over("tsldcl", {{"Text1", "1e308"}, {"Text3", "0.5"}, {"Text5", "10"}}) << kBeyond
        << FieldTexts{} << false;
    QTest::newRow("tsldcl_lime_soil_volume_from_a_shown_level")
        << "tsldcl" << over("tsldcl", {{"Text1", "10"}, {"Text4", "1.7e308"}}) << kBeyond << FieldTexts{} << false;
    // clang-format on
}

void RefusalTest::each_limit_refuses_on_its_far_side_only()
{
    QFETCH(QString, sheet);
    QFETCH(FieldTexts, typed);
    QFETCH(QString, refusal);
    QFETCH(FieldTexts, shown);
    QFETCH(bool, negative);
    WindowKeeper windows;
    QWidget *window = openFromMenu(windows, sheet);
    QVERIFY(window && window->isVisible());
    BoxCatcher catcher(window);

    // The example's results stand on screen before; a refusal leaves them.
    const Example &example = kExamples.at(sheet);
    typeAll(window, example.inputs);
    press(window, QStringLiteral("计算"));
    QCOMPARE(catcher.boxes().size(), 0);
    typeAll(window, typed);
    const FieldTexts before = fieldTexts(window);

    press(window, QStringLiteral("计算"));
    const FieldTexts after = fieldTexts(window);
    if (refusal.isEmpty()) {
        QCOMPARE(catcher.boxes().size(), negative ? 1 : 0);
        if (negative)
            QCOMPARE(catcher.boxes().first().text, kNegativeWarning);
        for (const auto &[field, text] : shown)
            QCOMPARE(after.at(field), text);
        return;
    }
    QCOMPARE(catcher.boxes().size(), 1);
    const SeenBox box = catcher.boxes().first();
    QCOMPARE(box.text, refusal);
    QCOMPARE(box.title, kTitle);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, 1);
    QCOMPARE(box.fieldsMeanwhile, before);
    QCOMPARE(after, before);
    QVERIFY(window->isVisible());
    QVERIFY(!windows.main().isVisible());

    // The program still answers: good texts compute as ever.
    typeAll(window, example.inputs);
    press(window, QStringLiteral("计算"));
    QCOMPARE(catcher.boxes().size(), 1);
    QCOMPARE(fieldOf(window, example.field)->text(), example.result);
}

QTEST_MAIN(RefusalTest)
#include "refusal_test.moc"
