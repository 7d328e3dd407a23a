/*
 * Opens the reference windows and checks their labels as they come out on screen. A table row
 * there is one label padded with spaces, so the column test cuts each caption into cells, turns
 * them into pixel positions and compares these across the rows its data slot names. Padding can
 * line columns up only while a full-width character is as wide as two spaces, which the font test
 * pins down. The remaining tests look at the captions' glyphs and widths, and at where the sheets
 * open and what they do to the focus.
 */
#include "fixture.h"

#include "ui/frame_box.h"
#include "ui/startup.h"
#include "ui/text.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRawFont>

using namespace roadworks;
using namespace roadworks::testing;

namespace {

// A cell of a row caption: where it starts on screen and its text.
struct Cell {
    // In pixels of the label's parent, so cells of sibling labels can be compared directly.
    int x;
    QString text;
};

// Splits a row label's caption at its runs of spaces and measures, in the font
// the label really has, where each cell starts within the label's parent.
QList<Cell> cells(const QLabel *label)
{
    const QString caption = label->text();
    const QFontMetrics metrics(label->font());
    QList<Cell> found;
    // The loop header has no step: a pass moves i past one space or past one whole cell. An empty
    // or blank caption gives an empty list.
    for (qsizetype i = 0; i < caption.size();) {
        if (caption.at(i) == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        // The last cell may have no space after it. indexOf then gives -1, and the cell runs to
        // the end of the caption.
        qsizetype end = caption.indexOf(QLatin1Char(' '), i);
        if (end < 0)
            end = caption.size();
        // The whole prefix is measured, earlier cells and spaces included. With 6-pixel
        // characters, "d400" and 49 spaces put the next cell 53 * 6 = 318 pixels into the label.
        found.append({label->x() + label->contentsRect().x() + metrics.horizontalAdvance(caption.left(i)),
                      caption.mid(i, end - i)});
        i = end;
    }
    return found;
}

QLabel *labelOf(QWidget *window, const QString &name) { return window->findChild<QLabel *>(name); }

struct Table {
    const char *window;
    QStringList rows;
    QStringList headings; // the column headings, left to right, if the table has them
    int columns;          // how many leading cells line up in every row
};

} // namespace

Q_DECLARE_METATYPE(QList<int>)

class ReferenceWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the interface is in place when the first
    // window opens.
    void initTestCase() { installInterface(); }

    void the_standard_font_has_half_width_cells_of_half_the_full_width();
    void the_columns_line_up_under_their_headings_data();
    void the_columns_line_up_under_their_headings();
    void every_caption_shows_its_exact_text_on_one_line_in_glyphs();
    void the_sheets_open_at_their_place_and_take_no_focus();
};

void ReferenceWindowTest::the_standard_font_has_half_width_cells_of_half_the_full_width()
{
    WindowKeeper windows;
    QLabel *row = labelOf(windows.open(QStringLiteral("Form2")), QStringLiteral("Label6"));
    const QFontMetrics metrics(row->font());
    // The space is the unit of the padding, so the other characters are measured against it.
    const int half = metrics.horizontalAdvance(QLatin1Char(' '));
    // An inch has 1440 twips: 90 / 1440 * 96 = 6 pixels.
    QCOMPARE(half, 6); // 90 twips at 96 dots per inch
    for (char c = '!'; c <= '~'; ++c)
        QCOMPARE(metrics.horizontalAdvance(QLatin1Char(c)), half);
    // These must take 12 pixels each, or text mixing them with half-width characters would drift
    // out of its column.
    for (const QChar c : QStringLiteral("管径雨水污水～且手孔井直通人四"))
        QCOMPARE(metrics.horizontalAdvance(c), 2 * half);
}

void ReferenceWindowTest::the_columns_line_up_under_their_headings_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<int>("columns");
    // Indexed by row, so it needs as many entries as rows has.
    QTest::addColumn<QList<int>>("shift"); // half-width places each row sits to the right

    // clang-format off
    QTest::newRow("Form2_slopes") << "Form2" << QStringList{"Label6", "Label7", "Label8", "Label9"}
                                  << QStringList{"Label2", "Label3", "Label4"} << 3 << QList<int>{0, 0, 0, 0};
    // The first four rows have their later cells one place right of those in Label18; the shift
    // takes that place off again before the comparison.
    QTest::newRow("Form2_spacing") << "Form2" << QStringList{"Label11", "Label15", "Label16", "Label17", "Label18"}
                                   << QStringList{"Label12", "Label13", "Label14"} << 3
                                   << QList<int>{1, 1, 1, 1, 0};
    QTest::newRow("xx_steel") << "xx" << QStringList{"Label12", "Label1", "Label2", "Label3", "Label4"}
                              << QStringList{} << 2 << QList<int>{0, 0, 0, 0, 0};
    QTest::newRow("xx_pvc") << "xx" << QStringList{"Label5", "Label6", "Label7", "Label8"} << QStringList{} << 2
                            << QList<int>{0, 0, 0, 0};
    QTest::newRow("xx_pits") << "xx" << QStringList{"Label9", "Label10", "Label11"} << QStringList{} << 2
                             << QList<int>{0, 0, 0};
    QTest::newRow("dl_upvc") << "dl" << QStringList{"Label2", "Label3", "Label4", "Label9", "Label10", "Label11"}
                             << QStringList{} << 2 << QList<int>{0, 0, 0, 0, 0, 0};
    // The parentheses matter: QList<int>(12, 0) is twelve zeros, one for each row, while braces
    // would make a list of the two numbers 12 and 0.
    QTest::newRow("dl_cpvc") << "dl"
                             << QStringList{"Label13", "Label20", "Label12", "Label6", "Label7", "Label8",
                                            "Label14", "Label15", "Label16", "Label17", "Label18", "Label19"}
                             << QStringList{} << 2 << QList<int>(12, 0);
    // clang-format on
}

// The first row sets the column positions and the rows after it must match them to the pixel.
void ReferenceWindowTest::the_columns_line_up_under_their_headings()
{
    QFETCH(QString, window);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, headings);
    QFETCH(int, columns);
    QFETCH(QList<int>, shift);
    WindowKeeper windows;
    QWidget *sheet = windows.open(window);
    const int half = QFontMetrics(labelOf(sheet, rows.first())->font()).horizontalAdvance(QLatin1Char(' '));

    QList<int> starts; // of the unshifted rows' columns
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QList<Cell> row = cells(labelOf(sheet, rows[r]));
        // Guards the indexing of row[c] below. A row may have more cells than the columns
        // compared.
        QVERIFY2(row.size() >= columns, qPrintable(rows[r]));
        for (int c = 0; c < columns; ++c) {
            // The first cell is compared where it stands; the shift applies from the second cell
            // on. With a shift of 1 and 6-pixel spaces, a cell at 106 counts as 100.
            const int x = row[c].x - (c > 0 ? shift[r] * half : 0);
            // True only during the first row, where c grows by one and so appends the columns in
            // order. The first row's own shift is already taken off here.
            if (starts.size() <= c)
                starts.append(x);
            QVERIFY2(x == starts[c], qPrintable(QStringLiteral("%1 cell %2 \"%3\" starts at %4, its column at %5")
                                                    .arg(rows[r])
                                                    .arg(c)
                                                    .arg(row[c].text)
                                                    .arg(x)
                                                    .arg(starts[c])));
        }
    }
    // A cell stands under its heading: they start within one full-width character.
    for (qsizetype c = 0; c < headings.size(); ++c) {
        QLabel *heading = labelOf(sheet, headings[c]);
        // The heading's label position is used, not its text, with 2 * half pixels allowed to
        // either side.
        QVERIFY2(
            qAbs(heading->x() - starts[c]) <= 2 * half,
            qPrintable(QStringLiteral("%1 at %2, column at %3").arg(headings[c]).arg(heading->x()).arg(starts[c])));
    }
    // Runs for the Form2_slopes data row alone, the one whose starts belong to this table.
    if (window == QLatin1String("Form2") && rows.first() == QLatin1String("Label6")) {
        // The row d400 has no storm-water value: its one value stands in the sewage column.
        const QList<Cell> d400 = cells(labelOf(sheet, QStringLiteral("Label5")));
        // With two cells, Label5 would fail the check for three columns above, so it is left out
        // of the rows and compared here, its second cell against the third column.
        QCOMPARE(d400.size(), 2);
        QCOMPARE(d400[1].x, starts[2]);
    }
}

void ReferenceWindowTest::every_caption_shows_its_exact_text_on_one_line_in_glyphs()
{
    WindowKeeper windows;
    for (const CatalogEntry &reference : everyWindow()) {
        if (reference.kind != WindowKind::Reference)
            continue;
        QWidget *sheet = windows.open(qstr(reference.name));
        for (QLabel *label : sheet->findChildren<QLabel *>()) {
            // The caption label of a FrameBox is the frame's title, not a table row, and is left
            // out of these checks.
            if (qobject_cast<FrameBox *>(label->parentWidget()) && label->objectName() == QLatin1String("caption"))
                continue;
            QVERIFY(!label->wordWrap());
            const QString text = label->text();
            QVERIFY2(!text.contains(QLatin1Char('\n')), qPrintable(label->objectName()));
            // A raw font is one physical font. A character that Qt would draw from a fallback font
            // fails here, although it would still show on screen.
            const QRawFont raw = QRawFont::fromFont(label->font());
            for (const QChar c : text)
                QVERIFY2(c == QLatin1Char(' ') || raw.supportsCharacter(c),
                         qPrintable(label->objectName() + QLatin1Char(' ') + c));
            // The cells fit inside the label, trailing spaces aside.
            const int inked = QFontMetrics(label->font()).horizontalAdvance(text.trimmed());
            QVERIFY2(inked <= label->width(),
                     qPrintable(QStringLiteral("%1 %2").arg(sheet->objectName(), label->objectName())));
        }
    }
    // Looked up with find, so the loop above must have opened Form2 and dl first.
    QCOMPARE(labelOf(windows.find(QStringLiteral("Form2")), QStringLiteral("Label5"))->text(),
             QStringLiteral("d400") + QString(49, QLatin1Char(' ')) + QStringLiteral("0.0015 "));
    // The trailing spaces belong to the exact text, though the width check above ignores them.
    QVERIFY(labelOf(windows.find(QStringLiteral("dl")), QStringLiteral("Label17"))
                ->text()
                .endsWith(QStringLiteral("1990X466") + QString(18, QLatin1Char(' '))));
}

void ReferenceWindowTest::the_sheets_open_at_their_place_and_take_no_focus()
{
    WindowKeeper windows;
    // The main window is activated first so that there is a settled focus to compare with after
    // the sheets have opened.
    QVERIFY(activate(&windows.main()));
    QWidget *focused = QApplication::focusWidget();
    const struct {
        const char *entry;
        const char *name;
        QSize client;
        QPoint corner; // (-1, -1): the desktop places it
    } sheets[] = {
        {"pdzl", "Form2", {420, 444}, {294, 284}},
        {"xinxi", "xx", {365, 375}, {263, 172}},
        {"dlj", "dl", {314, 433}, {-1, -1}},
    };
    for (const auto &s : sheets) {
        // Opened through the menu action, not the fixture's open, so the size and place are those
        // a user gets.
        menuAction(windows, QString::fromLatin1(s.entry))->trigger();
        QWidget *sheet = windows.find(QString::fromLatin1(s.name));
        QCOMPARE(sheet->size(), s.client);
        if (s.corner.x() >= 0)
            QCOMPARE(sheet->mapToGlobal(QPoint(0, 0)), s.corner);
        // A child of another kind, such as a button or a text box, would make the left side
        // larger.
        QCOMPARE(sheet->findChildren<QWidget *>().size(),
                 sheet->findChildren<QLabel *>().size() + sheet->findChildren<FrameBox *>().size());
        for (QWidget *child : sheet->findChildren<QWidget *>())
            QCOMPARE(child->focusPolicy(), Qt::NoFocus);
        QVERIFY(windows.main().isVisible());
    }
    // Compared after the last sheet, so no sheet may have moved the focus for good.
    QCOMPARE(QApplication::focusWidget(), focused);
    // Frame1 of xx reaches past the window's right edge, as drawn.
    QWidget *frame = windows.find(QStringLiteral("xx"))->findChild<QWidget *>(QStringLiteral("Frame1"));
    // QRect::right() is the last pixel inside, hence the + 1. The edge is at 369, 4 pixels past
    // the client width of 365.
    QCOMPARE(frame->geometry().right() + 1, 8 + 361);
}

QTEST_MAIN(ReferenceWindowTest)
#include "reference_window_test.moc"
