// Every clock label shows the whole time of day on one line, in the user's
// time format, whatever the locale.
#include "fixture.h"

#include "ui/clock.h"
#include "ui/startup.h"
#include "ui/text.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLocale>

using namespace roadworks;
using namespace roadworks::testing;

namespace {

// Each window with a clock label is tested once per entry, so a locale added here adds one row per
// clock. The name "C" also has a meaning in the test body, which holds that locale to a stricter
// check.
const QStringList kLocales = {"C", "en_US", "de_DE", "fr_FR", "zh_CN", "zh_TW", "ar_EG"};

} // namespace

class ClockTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installInterface(); }

    void the_time_shows_hours_minutes_and_seconds_and_nothing_else_data();
    void the_time_shows_hours_minutes_and_seconds_and_nothing_else();
    void every_clock_shows_the_whole_time_on_one_line_data();
    void every_clock_shows_the_whole_time_on_one_line();
};

// Qt Test runs the function of the same name without _data once per row, so column names here must
// match the QFETCH names there.
void ClockTest::the_time_shows_hours_minutes_and_seconds_and_nothing_else_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("evening"); // 23:59:59
    QTest::addColumn<QString>("morning"); // 09:05:07
    QTest::newRow("C") << "C"
                       << "23:59:59"
                       << "09:05:07";
    QTest::newRow("en_US") << "en_US"
                           << "11:59:59 PM"
                           << "9:05:07 AM";
    QTest::newRow("de_DE") << "de_DE"
                           << "23:59:59"
                           << "09:05:07";
    QTest::newRow("fr_FR") << "fr_FR"
                           << "23:59:59"
                           << "09:05:07";
    QTest::newRow("zh_CN") << "zh_CN"
                           << "23:59:59"
                           << "09:05:07";
    // The day period stands before the hour with no space between, and the hour has no leading
    // zero.
    QTest::newRow("zh_TW_day_period") << "zh_TW"
                                      << "下午11:59:59"
                                      << "上午9:05:07";
    QTest::newRow("ar_EG_own_digits") << "ar_EG"
                                      << "١١:٥٩:٥٩ م"
                                      << "٩:٠٥:٠٧ ص";
}

void ClockTest::the_time_shows_hours_minutes_and_seconds_and_nothing_else()
{
    QFETCH(QString, locale);
    QFETCH(QString, evening);
    QFETCH(QString, morning);
    // The two times bring out the differences between formats: 23 becomes 11 on a 12-hour clock,
    // and 9:05:07 shows whether the hour is padded while minutes and seconds stay at two digits.
    QCOMPARE(showclock(QTime(23, 59, 59), QLocale(locale)), evening);
    QCOMPARE(showclock(QTime(9, 5, 7), QLocale(locale)), morning);
}

// Windows whose clockLabel is empty add no row. The row name joins window and locale, which keeps
// the rows apart.
void ClockTest::every_clock_shows_the_whole_time_on_one_line_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("locale");
    for (const CatalogEntry &entry : everyWindow())
        for (const QString &locale : kLocales)
            if (!entry.clockLabel.empty())
                QTest::newRow(qPrintable(qstr(entry.name) + "_" + locale))
                    << qstr(entry.name) << qstr(entry.clockLabel) << locale;
}

void ClockTest::every_clock_shows_the_whole_time_on_one_line()
{
    QFETCH(QString, window);
    QFETCH(QString, label);
    QFETCH(QString, locale);
    WindowKeeper windows;
    auto *clock = openWindow(windows, window)->findChild<QLabel *>(label);
    QVERIFY(clock);
    // Copied before the fitting, which may replace the label's font; the last checks compare
    // against this copy.
    const QFont design = clock->font();
    fitClockFont(*clock, QLocale(locale));
    QVERIFY(!clock->wordWrap());
    // Built after the fitting, because QFontMetrics keeps the font it was made with and does not
    // follow the label.
    const QFontMetrics metrics(clock->font());
    // Every hour is tried because the width changes with it: in en_US, 9:58:48 AM has one digit
    // fewer than 10:58:48 AM, and the day period changes at noon.
    for (int hour = 0; hour < 24; ++hour) {
        const QString text = showclock(QTime(hour, 58, 48), QLocale(locale));
        QVERIFY2(metrics.horizontalAdvance(text) <= clock->contentsRect().width(), qPrintable(text));
    }
    // A time that fits in the design's font keeps it.
    const QFontMetrics designed(design);
    // Stays true only if all 24 texts fit in the unfitted font; one hour too wide releases the
    // label from keeping that font.
    bool fitsAsDesigned = true;
    for (int hour = 0; hour < 24; ++hour)
        fitsAsDesigned =
            fitsAsDesigned && designed.horizontalAdvance(showclock(QTime(hour, 58, 48), QLocale(locale))) <=
                                  clock->contentsRect().width();
    if (fitsAsDesigned)
        QCOMPARE(clock->font(), design);
    // Without this, a design too narrow for every locale would skip the font comparison everywhere
    // and still pass.
    if (locale == QLatin1String("C"))
        QVERIFY(fitsAsDesigned);
}

QTEST_MAIN(ClockTest)
#include "clock_test.moc"
