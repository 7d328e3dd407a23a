// Every window on a screen of two device pixels to the pixel, as Qt's own
// scaling (QT_SCALE_FACTOR=2) makes it: the same layout in pixels, and every
// picture and icon drawn from a source that has the device pixels for it.
#include "fixture.h"

#include "sheets/catalog.h"
#include "ui/startup.h"
#include "ui/text.h"
#include "ui/twips.h"

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMainWindow>

using namespace roadworks;
using namespace roadworks::testing;

namespace {

const WindowDesign &designOf(const QString &window) { return *findWindow(window.toStdString())->design; }

// Form1's controls sit below its menu bar, in its central widget.
QWidget *clientOf(QWidget *window)
{
    auto *main = qobject_cast<QMainWindow *>(window);
    return main ? main->centralWidget() : window;
}

} // namespace

class HiDpiTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installInterface();
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
    }

    void every_control_keeps_its_place_in_pixels_data() { addWindowRows(); }
    void every_control_keeps_its_place_in_pixels();
    void every_picture_is_shown_from_a_drawing_with_twice_the_pixels_data() { addWindowRows(); }
    void every_picture_is_shown_from_a_drawing_with_twice_the_pixels();
    void every_window_icon_has_a_drawing_at_twice_the_size_data() { addWindowRows(); }
    void every_window_icon_has_a_drawing_at_twice_the_size();
};

void HiDpiTest::every_control_keeps_its_place_in_pixels()
{
    QFETCH(QString, window);
    WindowKeeper windows;
    QWidget *shown = openWindow(windows, window);
    const WindowDesign &design = designOf(window);
    QCOMPARE(shown->devicePixelRatio(), 2.0);
    QCOMPARE(clientOf(shown)->size(), QSize(pixels(design.width), pixels(design.height)));
    for (const Control &row : design.controls) {
        auto *widget = shown->findChild<QWidget *>(qstr(row.name));
        QVERIFY2(widget, row.name.data());
        QCOMPARE(widget->geometry(), pixels(row.at));
    }
}

// A picture enlarged pixel by pixel would look coarse beside the sharp text.
void HiDpiTest::every_picture_is_shown_from_a_drawing_with_twice_the_pixels()
{
    QFETCH(QString, window);
    WindowKeeper windows;
    QWidget *shown = openWindow(windows, window);
    for (const Control &row : designOf(window).controls) {
        if (row.kind != ControlKind::Picture)
            continue;
        const QPixmap pixmap = shown->findChild<QLabel *>(qstr(row.name))->pixmap();
        const QSize plain = QImage(qstr(row.text)).size();
        QVERIFY2(!plain.isEmpty(), row.text.data());
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        QCOMPARE(pixmap.size(), plain * 2);
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), plain);
    }
}

void HiDpiTest::every_window_icon_has_a_drawing_at_twice_the_size()
{
    QFETCH(QString, window);
    WindowKeeper windows;
    const QIcon icon = openWindow(windows, window)->windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    QVERIFY(icon.availableSizes().contains(QSize(64, 64)));
    const QPixmap drawn = icon.pixmap(QSize(32, 32), 2.0);
    QCOMPARE(drawn.size(), QSize(64, 64));
    QCOMPARE(drawn.devicePixelRatio(), 2.0);
}

// The scale is fixed when the application starts, so it is set here rather
// than by the test's environment, whatever that says.
int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    QApplication application(argc, argv);
    HiDpiTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "hidpi_test.moc"
