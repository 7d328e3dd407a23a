/*
 * Checks the main window of a Qt application and the windows opened from it: startup layout, the
 * clock label, the menu, the sheets and the ways of ending the program. The window tests each
 * build a local WindowKeeper, reach windows through its main() and find(), and drive them with
 * menu actions, clicks and keys from the fixture helpers. Calculator sheets take the main window's
 * place and give it back on exit, while reference sheets stand beside it. The colour stepping is
 * checked twice, through the clock's tick() and by calling changcolor directly on a bare label.
 */
#include "fixture.h"

#include "app/changcolor.h"
#include "ui/clock.h"
#include "ui/properties.h"
#include "ui/startup.h"
#include "ui/text.h"

#include <QFontInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTimer>

using namespace roadworks;
using namespace roadworks::testing;

namespace {
// Marks a data row whose colour must not change. The real colours in the table have a zero top
// byte, so none can equal this value.
constexpr uint kKept = 0xFFFFFFFFu;
}

// Qt Test runs the private slots in the order declared and pairs each slot with the one of the
// same name plus _data, calling it once per row. Renaming one of a pair without the other breaks
// the link, and QFETCH then finds no data.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test, so its effect is shared by the whole run and
    // not renewed for each row.
    void initTestCase() { installInterface(); }

    void start_up_shows_the_main_window_alone_at_its_place();
    void the_clock_label_starts_empty_red_with_tag_2();
    void each_tick_sets_the_time_then_steps_the_colour_through_eight();
    void changcolor_steps_the_tag_among_its_arguments_data();
    void changcolor_steps_the_tag_among_its_arguments();
    void the_menu_holds_every_entry_in_order();
    void a_calculator_entry_shows_its_sheet_and_hides_the_main_window_data();
    void a_calculator_entry_shows_its_sheet_and_hides_the_main_window();
    void a_reference_entry_shows_one_sheet_beside_the_main_window_data();
    void a_reference_entry_shows_one_sheet_beside_the_main_window();
    void every_way_out_ends_the_program_at_once_data();
    void every_way_out_ends_the_program_at_once();
    void closing_a_window_through_its_frame();
};

void MainWindowTest::start_up_shows_the_main_window_alone_at_its_place()
{
    // Being local, the keeper is destroyed even when a failed QVERIFY or QCOMPARE returns early,
    // so each test starts with a fresh one.
    WindowKeeper windows;
    MainWindow &main = windows.main();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    QCOMPARE(main.objectName(), QStringLiteral("Form1"));
    QCOMPARE(main.windowTitle(), QStringLiteral("工程量计算"));
    QVERIFY(!main.windowIcon().isNull());
    // The client area below the menu bar: 4680 x 3195 twips, its corner at 4410, 4545.
    QWidget *client = main.centralWidget();
    // At 15 twips to the pixel, 4680 / 15 = 312 and 3195 / 15 = 213; the corner is 4410 / 15 = 294
    // and 4545 / 15 = 303. Measuring the central widget keeps the frame and menu bar out of these
    // numbers.
    QCOMPARE(client->size(), QSize(312, 213));
    QCOMPARE(client->mapToGlobal(QPoint(0, 0)), QPoint(294, 303));
    QVERIFY(client->y() >= main.menuBar()->height());

    auto *picture = client->findChild<QLabel *>(QStringLiteral("Picture1"));
    QCOMPARE(picture->geometry(), QRect(8, 120, 121, 89));
    QCOMPARE(picture->pixmap().size(), QSize(118, 87));
    QCOMPARE(picture->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QPushButton *exit = buttonOf(client, QStringLiteral("Command1"));
    QCOMPARE(exit->text(), QStringLiteral("退出"));
    QCOMPARE(exit->geometry(), QRect(144, 168, 81, 41));
    // Focus belongs to the active window, so the window must be activated before focusWidget() can
    // name the button.
    QVERIFY(activate(&main));
    QCOMPARE(QApplication::focusWidget(), exit);
    // A QLabel takes no focus by default, so this passes only if the picture has been given a
    // focus policy that accepts Tab.
    QTest::keyClick(exit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), picture);

    // Startup must not create the other windows early: find() has to come back empty for each
    // catalogue entry except the main one.
    for (const CatalogEntry &other : everyWindow())
        if (other.kind != WindowKind::Main)
            QVERIFY2(!windows.find(qstr(other.name)), other.name.data());
}

void MainWindowTest::the_clock_label_starts_empty_red_with_tag_2()
{
    WindowKeeper windows;
    QLabel *label = windows.main().clockLabel();
    QCOMPARE(label->objectName(), QStringLiteral("Label1"));
    QCOMPARE(label->text(), QString());
    QCOMPARE(tag(*label), QStringLiteral("2"));
    // Colours are written with red in the lowest byte, so 0x000000FF is pure red and 0x00FF0000 is
    // blue.
    QCOMPARE(foreColor(*label), 0x000000FFu);
    QCOMPARE(label->geometry(), QRect(48, 32, 249, 57));
    // Smaller only where the locale's time would not fit at 42 points.
    if (QLocale::system().timeFormat().contains(QLatin1String("AP")))
        QVERIFY(label->font().pointSizeF() <= 42.0);
    else
        QCOMPARE(label->font().pointSizeF(), 42.0);
    // QFontInfo reports the font really in use, not the one asked for, so a substituted family
    // fails here.
    QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("AR PL UMing CN"));
    QVERIFY(windows.main().clock()->timer()->isActive());
    QCOMPARE(windows.main().clock()->timer()->interval(), 1000);
    QCOMPARE(windows.main().clock()->timer()->timerType(), Qt::PreciseTimer);
}

void MainWindowTest::each_tick_sets_the_time_then_steps_the_colour_through_eight()
{
    WindowKeeper windows;
    QLabel *label = windows.main().clockLabel();
    // Entry i is the colour after tick i + 1. The first tick moves tag 2 to 3 and gives
    // 0x00808000; the eighth wraps 9 to 2 and gives 0x00008000, not the red the label started
    // with; the ninth repeats the first.
    const std::uint32_t colours[] = {0x00808000, 0x00000080, 0x00800080, 0x00008080, 0x00C0C0C0,
                                     0x00808080, 0x00FF0000, 0x00008000, 0x00808000};
    const char *tags[] = {"3", "4", "5", "6", "7", "8", "9", "2", "3"};
    for (int i = 0; i < 9; ++i) {
        // Calling tick() directly avoids waiting a second per step. No events are processed inside
        // the loop, so the running timer cannot slip in an extra step.
        windows.main().clock()->tick();
        QCOMPARE(tag(*label), QString::fromLatin1(tags[i]));
        QCOMPARE(foreColor(*label), colours[i]);
    }
    QVERIFY(!label->text().isEmpty());
    // Only the lengths are compared, because the second may turn between the last tick and this
    // reading of the time.
    QCOMPARE(label->text().size(), showclock(QTime::currentTime()).size());
}

void MainWindowTest::changcolor_steps_the_tag_among_its_arguments_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<uint>("colour"); // kKept when the colour must stay as it was

    // clang-format off
    QTest::newRow("first_to_second") << "2" << "3" << 0x00808000u;
    QTest::newRow("eighth_wraps_to_first") << "9" << "2" << 0x00008000u;
    // Halves go to the even neighbour: 2.5 reads as 2 and steps to 3, while 3.5 reads as 4 and
    // steps to 5.
    QTest::newRow("half_reads_as_even_2") << "2.5" << "3" << 0x00808000u;
    QTest::newRow("half_reads_as_even_4") << "3.5" << "5" << 0x00800080u;
    // 12 is not among the arguments 2 to 9, so the tag stays, yet the label still takes the colour
    // that belongs to 12.
    QTest::newRow("outside_the_eight_stays_and_colours_itself") << "12" << "12" << 0x000000FFu;
    QTest::newRow("zero_stays_black") << "abc" << "abc" << 0x00000000u;
    QTest::newRow("not_a_palette_number_keeps_the_colour") << "20" << "20" << kKept;
    // 40000 is above 32767, the largest 16-bit signed value, so neither the tag nor the colour may
    // change.
    QTest::newRow("no_short_number_keeps_the_colour") << "40000" << "40000" << kKept;
    // clang-format on
}

void MainWindowTest::changcolor_steps_the_tag_among_its_arguments()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(uint, colour);
    QLabel label;
    // This starting colour appears in no row, so an unwanted change cannot pass unnoticed.
    setForeColor(label, 0x00123456);
    setTag(label, before);
    const std::int16_t c[] = {2, 3, 4, 5, 6, 7, 8, 9};
    changcolor(label, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    QCOMPARE(tag(label), after);
    QCOMPARE(foreColor(label), colour == kKept ? 0x00123456u : colour);
}

void MainWindowTest::the_menu_holds_every_entry_in_order()
{
    WindowKeeper windows;
    QMenuBar *bar = windows.main().menuBar();
    QStringList top;
    for (QAction *action : bar->actions())
        top << action->text();
    QCOMPARE(top, (QStringList{"工程量计算", "信息资料", "电力", "退出"}));
    // The last entry opens no submenu; it is itself the action that the exit test triggers as
    // "tc".
    QVERIFY(!bar->actions().last()->menu());
    QCOMPARE(bar->actions().last()->objectName(), QStringLiteral("tc"));

    const auto entries = [&](const char *menu) {
        QStringList names;
        for (QAction *action : bar->findChild<QMenu *>(QString::fromLatin1(menu))->actions()) {
            names << action->objectName() + QLatin1Char('=') + action->text();
            // The extra string makes the list differ from the expected one, so an entry that is
            // disabled, checkable, a separator or has a shortcut fails the comparison and shows
            // next to its name.
            if (!action->isEnabled() || !action->shortcut().isEmpty() || action->isCheckable() || action->isSeparator())
                names << QStringLiteral("(not a plain entry)");
        }
        return names;
    };
    QCOMPARE(entries("gcljs"), (QStringList{"dlgcl=道路工程量（无机非分隔带）", "dljs2=道路工程量（有机非分隔带）",
                                            "jtl=交通工程量", "tscl=特殊路段处理（沟塘填埋）"}));
    QCOMPARE(entries("zl"), (QStringList{"pdzl=管线坡度和井间距", "xinxi=信息井资料"}));
    QCOMPARE(entries("DL1"), (QStringList{"dlj=电力井输入资料"}));
}

void MainWindowTest::a_calculator_entry_shows_its_sheet_and_hides_the_main_window_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("sheet");
    // clang-format off
    QTest::newRow("cjsl") << "dlgcl" << "cjsl";
    QTest::newRow("dl2") << "dljs2" << "dl2";
    QTest::newRow("jtgcl") << "jtl" << "jtgcl";
    QTest::newRow("tsldcl") << "tscl" << "tsldcl";
    // clang-format on
}

void MainWindowTest::a_calculator_entry_shows_its_sheet_and_hides_the_main_window()
{
    QFETCH(QString, entry);
    QFETCH(QString, sheet);
    WindowKeeper windows;
    windows.main().show();
    menuAction(windows, entry)->trigger();
    QWidget *window = windows.find(sheet);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(!windows.main().isVisible());

    typeInto(window, window->findChildren<QLineEdit *>().first()->objectName(), QStringLiteral("42"));
    press(window, QStringLiteral("退出"));
    QVERIFY(!window->isVisible());
    QVERIFY(windows.main().isVisible());
    QVERIFY(windows.main().clock()->timer()->isActive());

    // The texts are read after the sheet is hidden, so the comparison below shows that opening it
    // again leaves the fields as they were.
    const auto texts = fieldTexts(window);
    menuAction(windows, entry)->trigger();
    // The same pointer means the hidden sheet is shown again instead of a second one being built.
    QCOMPARE(windows.find(sheet), window);
    QCOMPARE(fieldTexts(window), texts);
}

void MainWindowTest::a_reference_entry_shows_one_sheet_beside_the_main_window_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("sheet");
    // clang-format off
    QTest::newRow("Form2") << "pdzl" << "Form2";
    QTest::newRow("xx") << "xinxi" << "xx";
    QTest::newRow("dl") << "dlj" << "dl";
    // clang-format on
}

void MainWindowTest::a_reference_entry_shows_one_sheet_beside_the_main_window()
{
    QFETCH(QString, entry);
    QFETCH(QString, sheet);
    WindowKeeper windows;
    windows.main().show();
    menuAction(windows, entry)->trigger();
    QWidget *window = windows.find(sheet);
    QVERIFY(window && window->isVisible());
    QVERIFY(windows.main().isVisible());
    menuAction(windows, entry)->trigger();
    QCOMPARE(windows.find(sheet), window);
    int shown = 0;
    // Each visible top-level widget with the sheet's name adds one, so a duplicate made by the
    // second trigger would give 2 even though find() returns a single window.
    for (QWidget *top : QApplication::topLevelWidgets())
        shown += top->objectName() == sheet && top->isVisible();
    QCOMPARE(shown, 1);
    QVERIFY(windows.main().isVisible());

    // The pointer is used after close(), so the sheet must only be hidden by it, not deleted.
    window->close();
    QVERIFY(!window->isVisible());
    QVERIFY(windows.main().isVisible());
    menuAction(windows, entry)->trigger();
    QVERIFY(window->isVisible());
}

void MainWindowTest::every_way_out_ends_the_program_at_once_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("exit_button") << "button";
    QTest::newRow("escape_key") << "escape";
    QTest::newRow("menu_bar_exit") << "menu";
    QTest::newRow("close_box") << "close";
}

void MainWindowTest::every_way_out_ends_the_program_at_once()
{
    QFETCH(QString, way);
    WindowKeeper windows;
    MainWindow &main = windows.main();
    QVERIFY(activate(&main));
    QWidget *reference = windows.open(QStringLiteral("Form2"));
    menuAction(windows, QStringLiteral("dlgcl"))->trigger();
    QWidget *sheet = windows.find(QStringLiteral("cjsl"));
    // Leaving the sheet by its own button keeps it alive but hidden, so the ending is tested with
    // a used calculator sheet as well as a reference window.
    QTest::mouseClick(buttonOf(sheet, QStringLiteral("tc")), Qt::LeftButton);
    QVERIFY(activate(&main));

    // The spy is attached after the setup, so it counts only what the chosen way out emits. The
    // count is read without running the event loop, so the signal must come during the action
    // itself, and exactly once.
    QSignalSpy ended(&windows, &WindowKeeper::programEnded);
    if (way == QLatin1String("button"))
        QTest::mouseClick(buttonOf(&main, QStringLiteral("Command1")), Qt::LeftButton);
    else if (way == QLatin1String("escape"))
        QTest::keyClick(&main, Qt::Key_Escape);
    else if (way == QLatin1String("menu"))
        menuAction(windows, QStringLiteral("tc"))->trigger();
    else
        main.close();

    QCOMPARE(ended.count(), 1);
    for (QWidget *window : {static_cast<QWidget *>(&main), reference, sheet}) {
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
        for (QTimer *timer : window->findChildren<QTimer *>())
            QVERIFY(!timer->isActive());
    }
    // Nor does a clock start again on a later beat.
    QTest::qWait(1100);
    for (QWidget *window : {static_cast<QWidget *>(&main), reference, sheet})
        for (QTimer *timer : window->findChildren<QTimer *>())
            QVERIFY2(!timer->isActive(), qPrintable(window->objectName()));
    // Nothing a window does afterwards brings one back.
    QTest::mouseClick(buttonOf(sheet, QStringLiteral("tc")), Qt::LeftButton);
    QVERIFY(!main.isVisible());
}

void MainWindowTest::closing_a_window_through_its_frame()
{
    WindowKeeper windows;
    windows.main().show();
    menuAction(windows, QStringLiteral("dlgcl"))->trigger();
    QWidget *sheet = windows.find(QStringLiteral("cjsl"));
    typeInto(sheet, QStringLiteral("cdmj"), QStringLiteral("1000"));
    // close() stands in for the frame's close box. It must act like the sheet's exit button: the
    // main window returns and the typed 1000 is still there on the next opening.
    sheet->close();
    QVERIFY(!sheet->isVisible());
    QVERIFY(windows.main().isVisible());
    menuAction(windows, QStringLiteral("dlgcl"))->trigger();
    QCOMPARE(fieldOf(sheet, QStringLiteral("cdmj"))->text(), QStringLiteral("1000"));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
