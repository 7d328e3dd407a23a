// Where the windows put their controls, in pixels worked out by hand from the
// designs' twips (15 to a pixel), so that a wrong conversion cannot hide
// behind the one the windows are built with.
#include "fixture.h"

#include "ui/startup.h"

#include <QLabel>
#include <QMainWindow>

using namespace roadworks;
using namespace roadworks::testing;

// Each data row and the border test build a WindowKeeper of their own, so no window carries over
// from one check to the next. Sizes are compared with written numbers; the border test compares
// drawn pixels.
class GeometryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installInterface(); }

    // Qt Test pairs this slot with the one of the same name without _data, and runs that one once
    // for each row added here.
    void windows_and_controls_have_their_sizes_in_pixels_data();
    void windows_and_controls_have_their_sizes_in_pixels();
    void the_bordered_caption_shows_whole_inside_one_thin_frame_coloured_line();
};

namespace {

// The rows and columns where a red caption's ink lies.
QRect redInk(const QImage &image)
{
    // A default QRect is null, and uniting a null rectangle with another gives the other, so an
    // image without red returns an empty rectangle.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Full red (255, 0, 0) counts; white does not, nor does a half-blended glyph edge such
            // as (255, 128, 128). The bounds therefore hold strong ink, not the faintest
            // smoothing.
            if (c.red() > 150 && c.green() < 110 && c.blue() < 110)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

} // namespace

void GeometryTest::windows_and_controls_have_their_sizes_in_pixels_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place"); // within its window's client area or its frame

    // clang-format off
    QTest::newRow("Form1_clock") << "Form1" << QSize(312, 213) << "Label1" << QRect(48, 32, 249, 57);
    QTest::newRow("Form1_exit") << "Form1" << QSize(312, 213) << "Command1" << QRect(144, 168, 81, 41);
    QTest::newRow("cjsl_caption") << "cjsl" << QSize(665, 595) << "Label1" << QRect(24, 24, 57, 25);
    QTest::newRow("cjsl_note") << "cjsl" << QSize(665, 595) << "Label29" << QRect(64, 560, 529, 33);
    QTest::newRow("dl2_motor_frame") << "dl2" << QSize(937, 470) << "计算结果" << QRect(8, 184, 297, 201);
    // Counted from the frame's corner, not the window's: with the frame at (8, 184), this box
    // begins at (216, 224) in the client area.
    QTest::newRow("dl2_in_the_motor_frame") << "dl2" << QSize(937, 470) << "Text6" << QRect(208, 40, 73, 18);
    QTest::newRow("dl2_sidewalk_frame") << "dl2" << QSize(937, 470) << "Frame2" << QRect(680, 184, 249, 281);
    QTest::newRow("jtgcl_bordered") << "jtgcl" << QSize(610, 439) << "Label6" << QRect(304, 352, 113, 25);
    QTest::newRow("jtgcl_in_its_frame") << "jtgcl" << QSize(610, 439) << "Label17" << QRect(160, 104, 217, 17);
    QTest::newRow("tsldcl_caption") << "tsldcl" << QSize(482, 492) << "Label1" << QRect(8, 24, 145, 25);
    QTest::newRow("tsldcl_note") << "tsldcl" << QSize(482, 492) << "Label17" << QRect(16, 440, 457, 25);
    QTest::newRow("Form2_heading") << "Form2" << QSize(420, 444) << "Label10" << QRect(128, 16, 121, 25);
    QTest::newRow("Form2_last_row") << "Form2" << QSize(420, 444) << "Label18" << QRect(8, 392, 345, 17);
    // The frame ends at x = 8 + 361 = 369, beyond the client width of 365. A widget's geometry is
    // not clipped by its parent, so the full width is expected.
    QTest::newRow("xx_frame") << "xx" << QSize(365, 375) << "Frame1" << QRect(8, 8, 361, 105);
    QTest::newRow("xx_in_its_frame") << "xx" << QSize(365, 375) << "Label3" << QRect(8, 64, 321, 17);
    QTest::newRow("dl_heading") << "dl" << QSize(314, 433) << "Label1" << QRect(8, 16, 65, 25);
    QTest::newRow("dl_last_row") << "dl" << QSize(314, 433) << "Label19" << QRect(8, 392, 281, 17);
    // clang-format on
}

void GeometryTest::windows_and_controls_have_their_sizes_in_pixels()
{
    QFETCH(QString, window);
    QFETCH(QSize, client);
    QFETCH(QString, control);
    QFETCH(QRect, place);
    WindowKeeper windows;
    QWidget *shown = window == QLatin1String("Form1") ? &windows.main() : windows.open(window);
    auto *main = qobject_cast<QMainWindow *>(shown);
    // A main window's own size would include its menu bar, so its central widget is measured; a
    // plain window is its own client area.
    QCOMPARE((main ? main->centralWidget() : shown)->size(), client);
    // The search goes down through nested children, so a control inside a frame is found from the
    // window.
    auto *widget = shown->findChild<QWidget *>(control);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), place);
}

void GeometryTest::the_bordered_caption_shows_whole_inside_one_thin_frame_coloured_line()
{
    WindowKeeper windows;
    QWidget *sheet = windows.open(QStringLiteral("jtgcl"));
    auto *caption = sheet->findChild<QLabel *>(QStringLiteral("Label6"));
    QVERIFY(caption);
    const QImage shown = caption->grab().toImage();
    const QColor line = caption->palette().color(QPalette::Mid);
    for (int x = 0; x < shown.width(); ++x) {
        // rgb() leaves out alpha, so just the three colour channels are compared.
        QCOMPARE(shown.pixelColor(x, 0).rgb(), line.rgb());
        QCOMPARE(shown.pixelColor(x, shown.height() - 1).rgb(), line.rgb());
    }
    for (int y = 0; y < shown.height(); ++y) {
        QCOMPARE(shown.pixelColor(0, y).rgb(), line.rgb());
        QCOMPARE(shown.pixelColor(shown.width() - 1, y).rgb(), line.rgb());
    }
    // The same caption with room to spare: as much ink, so nothing is cut.
    QLabel free(caption->text());
    free.setFont(caption->font());
    free.setPalette(caption->palette());
    // For a caption of 113 by 25 pixels this gives 226 by 75.
    free.resize(caption->width() * 2, caption->height() * 3);
    const QRect whole = redInk(free.grab().toImage());
    const QRect ink = redInk(shown);
    // Without ink in the reference, two empty rectangles would agree and the size check would
    // prove nothing.
    QVERIFY(!whole.isEmpty());
    // Sizes alone are compared, since the text lies elsewhere in the larger label.
    QCOMPARE(ink.size(), whole.size());
    // Leaving out the one-pixel line, 113 by 25 becomes 111 by 23 starting at (1, 1); ink on the
    // border fails.
    QVERIFY(QRect(1, 1, shown.width() - 2, shown.height() - 2).contains(ink));
}

QTEST_MAIN(GeometryTest)
#include "geometry_test.moc"
