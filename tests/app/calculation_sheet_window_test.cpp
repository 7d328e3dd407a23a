/*
 * Tests the calculation sheet window from its text or table through to the screen, the clipboard,
 * a PDF and a printer. The helpers measure laid-out lines, catch the message boxes and create
 * files or file systems that refuse a write, undoing this when they go out of scope. Most tests
 * fill a window, run one command and then check both the outcome and the boxes shown. The folder
 * last saved to is shared by all windows, which ties the first test to its place; the list of
 * printer names is shared as well and is put back after use. Where the system lacks a needed
 * facility, the test is skipped.
 */
#include "fixture.h"

#include "sheets/calculation_sheet.h"
#include "sheets/catalog.h"
#include "tests/named_texts.h"
#include "ui/calculation_sheet_window.h"
#include "ui/startup.h"
#include "ui/text.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextTable>

#include <filesystem>
#include <optional>
#include <set>

#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

using namespace roadworks;
using namespace roadworks::testing;

namespace {

// Lines with the minus sign, which the standard font draws from another
// face, between lines without it, and one that wraps.
const QString kMixed = QStringLiteral(
                           "道路工程量（无机非分隔带） 计算书\n"
                           "侧石长度取整 = 200\n"
                           "细粒式沥青 = 车道面积取整 − 侧石长度取整 × 0.35 = 1000 − 200 × 0.35 = 930 平方米\n"
                           "砂浆 = 同 道板面积 = 463 平方米\n"
                           "−\n"
                           "\n"
                           "结果出现负数,请检查！\n") +
                       QStringLiteral("二灰碎石取整 = 取整(1000 − 200 × 0.35) ").repeated(12) + '\n' +
                       QStringLiteral("平石 = 同 侧石长度取整 = 200 米\n");

// How far the baseline of each line of the laid-out document stands below
// the one above it, wrapped lines and empty ones included.
std::set<double> lineSteps(QTextDocument &document)
{
    // Equal distances fall together in the set: baselines at 14, 28 and 42 give {14}. Evenly
    // spaced lines therefore leave exactly one entry, and a single line that stands apart adds
    // another. A document of one line gives an empty set.
    std::set<double> steps;
    std::optional<double> above;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A line's y counts from the top of its own paragraph, so the paragraph's place in the
        // document has to be added before lines of different paragraphs can be compared.
        const double top = document.documentLayout()->blockBoundingRect(block).top();
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            const double baseline = top + line.y() + line.ascent();
            // The first line has none above it, so it sets the starting point without adding a
            // distance.
            if (above)
                steps.insert(baseline - *above);
            above = baseline;
        }
    }
    return steps;
}

// Whether some paragraph of the laid-out document takes more than one line.
bool wraps(const QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.layout()->lineCount() > 1)
            return true;
    return false;
}

// One warning box, "WHAT：PATH（REASON）", with a reason in it.
void expectFailureTold(const BoxCatcher &boxes, const QString &what, const QString &path)
{
    // A failed check here leaves this helper but not the test that called it, which runs on with
    // the failure recorded. The count comes first because front() needs a box to exist.
    QCOMPARE(boxes.boxes().size(), 1);
    const SeenBox &box = boxes.boxes().front();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, QStringLiteral("工程量计算"));
    const QString told = what + QDir::toNativeSeparators(path) + QStringLiteral("（");
    QVERIFY2(box.text.startsWith(told) && box.text.endsWith(QStringLiteral("）")), qPrintable(box.text));
    // An empty reason would leave just the closing bracket after `told`, a length of told.size() +
    // 1, so anything longer has a reason between the brackets.
    QVERIFY2(box.text.size() > told.size() + 1, qPrintable(box.text));
}

// A file that cannot be opened gives the same empty array as an empty file; the test with a
// missing folder counts on that.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // QFile buffers what it is given, so a write can seem to succeed and fail later; the flush
    // brings such a failure into the result.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush();
}

// A file that the program may not change. The administrator may change any
// file whatever its permissions, so for him it is made immutable too.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString &path) : m_path(path)
    {
        // Permissions go first and the immutable flag second, because an immutable file refuses a
        // change of its permissions.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther);
#ifdef __linux__
        // For root the file still counts as writable after its permissions are taken away. Setting
        // the flag can fail, for want of privilege or support in the file system, so the caller
        // asks holds() before relying on the file.
        if (QFileInfo(path).isWritable())
            m_immutable = setImmutable(true);
#endif
    }
    ~ReadOnlyFile()
    {
#ifdef __linux__
        // The flag has to come off before the permissions are restored, and before the temporary
        // folder is removed: an immutable file can be neither changed nor deleted.
        if (m_immutable)
            setImmutable(false);
#endif
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Asks the file system afresh instead of trusting the steps of the constructor, so it answers
    // for whichever of the two means took effect.
    bool holds() const { return !QFileInfo(m_path).isWritable(); }

private:
#ifdef __linux__
    bool setImmutable(bool on) const
    {
        // Reading is enough for the flag calls, and the file's write permission is already gone by
        // the time the flag is set.
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        // The present flags are read first so that only the immutable bit changes. If they cannot
        // be read, nothing is written back, since `flags` would then hold no real state.
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
    bool m_immutable = false;
#endif
    QString m_path;
};

// A file system of 64 KiB mounted on a folder, for as long as it lives.
class TinyFileSystem
{
public:
    explicit TinyFileSystem(const QString &folder) : m_folder(folder)
    {
#ifdef __linux__
        // A mount point has to exist before anything can be mounted on it.
        QDir().mkpath(folder);
        // Mounting needs privileges an ordinary user lacks; mounted() then stays false, as it does
        // off Linux, and the test skips its row.
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") == 0;
#endif
    }
    ~TinyFileSystem()
    {
#ifdef __linux__
        // A detached unmount takes the folder out of the tree even while something in it is still
        // open, so that the temporary folder around it can be removed afterwards.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
#endif
    }
    bool mounted() const { return m_mounted; }

    // Fills what is left with a file of its own.
    bool fill() const
    {
        QFile filler(QDir(m_folder).filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        // The file system holds at most sixteen blocks of 4096 bytes, so the loop soon runs into a
        // failed write or flush.
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        // Success here means that writing ended in an error: that is the sign that no room is
        // left. The filler stays behind as a file, so a listing to compare against has to be taken
        // after this call.
        return filler.error() != QFileDevice::NoError;
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

// Hidden files are listed too, so that a leftover temporary file with a leading dot would show. A
// folder that does not exist gives an empty list.
QStringList filesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the one of the same name. Moving a test that saves a PDF ahead of the
// first would change the folder the first expects to be offered.
class CalculationSheetWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installInterface(); }

    // First: before any PDF of this program is saved.
    void the_pdf_is_offered_in_the_documents_folder_then_where_the_last_one_was_saved();
    void a_pdf_takes_the_place_of_what_the_file_held_data();
    void a_pdf_takes_the_place_of_what_the_file_held();
    void a_pdf_of_two_names_is_written_over_and_both_keep_it();
    void a_file_that_cannot_be_written_is_told_and_left_as_it_was_data();
    void a_file_that_cannot_be_written_is_told_and_left_as_it_was();
    void the_window_shows_every_line_as_high_as_the_next_at_10_5_points();
    void the_page_has_every_line_as_high_as_the_next_at_10_5_points();
    void the_table_wraps_a_formula_only_after_an_operator_and_indents_the_rest_data();
    void the_table_wraps_a_formula_only_after_an_operator_and_indents_the_rest();
    void what_is_copied_from_the_window_reads_as_it_shows();
    void print_without_a_printer_offers_the_pdf_instead();
    void printing_to_a_file_writes_the_calculation_sheet();
    void every_page_is_headed_with_the_title_and_footed_with_its_number();
    void printing_the_pages_asked_for_numbers_them_as_in_the_whole();
    void printing_that_fails_is_told_with_its_reason_data();
    void printing_that_fails_is_told_with_its_reason();
    void a_message_shows_markup_in_a_file_name_as_typed_data();
    void a_message_shows_markup_in_a_file_name_as_typed();
};

void CalculationSheetWindowTest::the_pdf_is_offered_in_the_documents_folder_then_where_the_last_one_was_saved()
{
    // Two windows, so that the test can show the last folder used is shared between them and the
    // file name is not.
    CalculationSheetWindow road(QStringLiteral("道路工程量"), nullptr);
    CalculationSheetWindow traffic(QStringLiteral("交通工程量"), nullptr);
    road.setText(kMixed);
#ifdef _WIN32
    // The shell knows the documents folder, whatever the environment says:
    // the user's own, never the folder the program runs from or in.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(!documents.isEmpty());
    for (const QString &program : {QCoreApplication::applicationDirPath(), QDir::currentPath()})
        QVERIFY2(QDir(documents) != QDir(program), qPrintable(documents));
    // The added slash makes the home folder match as a whole name: without it, C:/Users/a would
    // also accept C:/Users/ab/Documents.
    QVERIFY2(QDir::cleanPath(documents).startsWith(QDir::cleanPath(QDir::homePath()) + u'/', Qt::CaseInsensitive),
             qPrintable(documents + QStringLiteral(" / ") + QDir::homePath()));
#else
    // A home of the test's own, at first without a documents folder.
    QTemporaryDir home;
    const QByteArray realHome = qgetenv("HOME");
    const QByteArray realConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // On Linux the user's folder settings are looked up under this directory and could point the
    // documents folder outside the temporary home.
    qunsetenv("XDG_CONFIG_HOME");
    // Runs on every way out, a failed check included, and before `home` is deleted, being declared
    // after it.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", realHome);
        // A null array means the variable was not set at all, so it stays unset; one that was set
        // but empty is put back as empty.
        if (!realConfig.isNull())
            qputenv("XDG_CONFIG_HOME", realConfig);
    });
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(documents.startsWith(home.path()));
    // The documents folder has a path but does not exist yet, so the home folder itself is
    // offered.
    QCOMPARE(road.suggestedPdfPath(), QDir(home.path()).filePath(QStringLiteral("道路工程量 计算书.pdf")));
#endif
    QVERIFY(QDir().mkpath(documents));
    QCOMPARE(road.suggestedPdfPath(), QDir(documents).filePath(QStringLiteral("道路工程量 计算书.pdf")));
    QCOMPARE(traffic.suggestedPdfPath(), QDir(documents).filePath(QStringLiteral("交通工程量 计算书.pdf")));

    // 导出PDF… opens there; the user saves elsewhere.
    QTemporaryDir elsewhere;
    const QString chosen = QDir(elsewhere.path()).filePath(QStringLiteral("第一段.pdf"));
    // Taken before the export, because a successful save changes the suggestion.
    const QString first = road.suggestedPdfPath();
    QString offered;
    // exportPdf() blocks while its dialog is open, so the answer has to be arranged before the
    // call. What the dialog offers is noted before the answer replaces the selected file.
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        offered = dialog->selectedFiles().value(0);
        answerFileDialog(dialog, chosen);
    });
    QVERIFY(road.exportPdf());
    QCOMPARE(offered, first);
    QVERIFY(contentOf(chosen).startsWith("%PDF-"));

    // The next export starts there, in this window and in any other.
    QCOMPARE(road.suggestedPdfPath(), QDir(elsewhere.path()).filePath(QStringLiteral("道路工程量 计算书.pdf")));
    QCOMPARE(traffic.suggestedPdfPath(), QDir(elsewhere.path()).filePath(QStringLiteral("交通工程量 计算书.pdf")));
    // A file that could not be written moves nothing.
    BoxCatcher boxes;
    // The documents folder exists but the subfolder does not, so the write fails. The suggestion
    // checked next must still be the folder of the earlier successful save.
    QVERIFY(!traffic.exportPdfTo(QDir(documents).filePath(QStringLiteral("无此文件夹/交通.pdf"))));
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(traffic.suggestedPdfPath(), QDir(elsewhere.path()).filePath(QStringLiteral("交通工程量 计算书.pdf")));
}

void CalculationSheetWindowTest::a_pdf_takes_the_place_of_what_the_file_held_data()
{
    QTest::addColumn<QByteArray>("before");
    // Empty content means that no file is made beforehand.
    QTest::newRow("a new file") << QByteArray();
    // About 244,000 bytes, so that an export that wrote over the start without cutting the file to
    // length would leave old text at the end, where the test looks for %%EOF.
    QTest::newRow("an older PDF")
        << QByteArray("%PDF-1.4 an older calculation sheet, longer than the new one\n").repeated(4000);
    QTest::newRow("some other file") << QByteArray("not a PDF");
}

void CalculationSheetWindowTest::a_pdf_takes_the_place_of_what_the_file_held()
{
    QFETCH(QByteArray, before);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("计算书.pdf"));
    if (!before.isEmpty())
        QVERIFY(writeFile(path, before));
    CalculationSheetWindow window(QStringLiteral("道路工程量"), nullptr);
    window.setText(kMixed);
    BoxCatcher boxes;
    QVERIFY(window.exportPdfTo(path));
    QCOMPARE(boxes.boxes().size(), 0);
    const QByteArray written = contentOf(path);
    QVERIFY(written.startsWith("%PDF-"));
    // The end marker may be followed by a line break, hence the trimming.
    QVERIFY(written.trimmed().endsWith("%%EOF"));
    // The sheet is the sole file in the folder: an export must not leave a temporary file beside
    // it.
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("计算书.pdf")});
}

// A PDF of two names (a hard link): the export writes over it, as every
// file the program writes, so that both names hold the new one.
void CalculationSheetWindowTest::a_pdf_of_two_names_is_written_over_and_both_keep_it()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("计算书.pdf"));
    const QString other = dir.filePath(QStringLiteral("副本.pdf"));
    QVERIFY(writeFile(path, "%PDF-1.4 an older one\n"));
    std::error_code error;
    // The overload with an error code reports a failure instead of throwing, so the test can skip.
    // Paths built from UTF-16 keep the Chinese names intact whatever the system's narrow encoding
    // is.
    std::filesystem::create_hard_link(std::filesystem::path(path.toStdU16String()),
                                      std::filesystem::path(other.toStdU16String()), error);
    if (error)
        QSKIP("this file system has no hard links");
    CalculationSheetWindow window(QStringLiteral("道路工程量"), nullptr);
    window.setText(kMixed);
    BoxCatcher boxes;
    QVERIFY(window.exportPdfTo(path));
    QCOMPARE(boxes.boxes().size(), 0);
    // Read through the second name: had the export put a new file in place of the old one, this
    // name would still lead to the old bytes.
    QVERIFY(contentOf(other).startsWith("%PDF-"));
    QCOMPARE(contentOf(other), contentOf(path));
    QVERIFY(contentOf(other) != QByteArray("%PDF-1.4 an older one\n"));
}

void CalculationSheetWindowTest::a_file_that_cannot_be_written_is_told_and_left_as_it_was_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("a read-only file") << QStringLiteral("read-only");
    QTest::newRow("a full file system") << QStringLiteral("full");
    QTest::newRow("a folder that does not exist") << QStringLiteral("missing");
}

void CalculationSheetWindowTest::a_file_that_cannot_be_written_is_told_and_left_as_it_was()
{
    QFETCH(QString, where);
    QTemporaryDir dir;
    // For the missing row the folder is named here and not created, so its listing is empty both
    // before and after the export.
    const QString folder = where == "missing" ? dir.filePath(QStringLiteral("无此文件夹")) : dir.filePath("pdf");
    const QString path = QDir(folder).filePath(QStringLiteral("计算书.pdf"));
    const QByteArray before = "%PDF-1.4 the calculation sheet saved before\n";

    std::optional<TinyFileSystem> tiny;
    // Mounted before the old PDF is written: a mount made later would hide that file, and the
    // export would meet an empty folder.
    if (where == "full" && !tiny.emplace(folder).mounted())
        QSKIP("mounting a file system is not permitted here");
    if (where != "missing") {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(path, before));
    }
    // Filled after the old PDF is in place, since writing that needs room itself.
    if (tiny)
        QVERIFY(tiny->fill());
    // Declared after `dir`, like `tiny`, so the file is writable again and the mount gone before
    // the temporary folder is deleted.
    std::optional<ReadOnlyFile> readOnly;
    if (where == "read-only" && !readOnly.emplace(path).holds())
        QSKIP("this file system lets the file be written whatever its permissions");
    // Taken last, so that it includes the filler; the export may add nothing to it and remove
    // nothing from it.
    const QStringList files = filesIn(folder);

    CalculationSheetWindow window(QStringLiteral("道路工程量"), nullptr);
    window.setText(kMixed);
    BoxCatcher boxes;
    QVERIFY(!window.exportPdfTo(path));
    expectFailureTold(boxes, QStringLiteral("无法写入文件："), path);
    // Not even a part of the new PDF may have reached the old file: its bytes are compared whole.
    QCOMPARE(contentOf(path), where == "missing" ? QByteArray() : before);
    QCOMPARE(filesIn(folder), files);
}

void CalculationSheetWindowTest::the_window_shows_every_line_as_high_as_the_next_at_10_5_points()
{
    CalculationSheetWindow window(QStringLiteral("道路工程量"), nullptr);
    window.setText(kMixed);
    QVERIFY(activate(&window));
    auto *view = window.findChild<QTextEdit *>(QStringLiteral("text"));
    QVERIFY(view);
    QCOMPARE(view->font().pointSizeF(), 10.5);
    QCOMPARE(view->font().family(), QApplication::font().family());
    QCOMPARE(view->document()->defaultFont(), view->font());

    QTextDocument *shown = view->document();
    // Without a wrapped paragraph the single step found below would say nothing about the lines
    // within one.
    QVERIFY(wraps(*shown));
    const std::set<double> steps = lineSteps(*shown);
    QCOMPARE(steps.size(), 1u);
    // The step is the height of the window's own font, so the face that supplies the minus sign
    // must not push its lines further apart.
    QCOMPARE(*steps.begin(), QFontMetricsF(view->font()).height());
    // A second text is laid out alike.
    window.setText(QStringLiteral("车道面积 = 1000\n侧石 − 平石 = 0\n"));
    QCOMPARE(lineSteps(*shown), steps);
}

void CalculationSheetWindowTest::the_page_has_every_line_as_high_as_the_next_at_10_5_points()
{
    CalculationSheetWindow window(QStringLiteral("道路工程量"), nullptr);
    window.setText(kMixed);
    // Laid out as print and the PDF lay it out: on an A4 page at 300 dpi.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    // At 300 dpi, 10.5 points come to 10.5 × 300 / 72 = 43.75 device pixels, so distances here are
    // far larger numbers than on the screen.
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QTextDocument page;
    window.typesetPage(page, writer);
    QCOMPARE(page.defaultFont().pointSizeF(), 10.5);
    QCOMPARE(page.defaultFont().family(), QApplication::font().family());
    // Typesetting may change how the text looks but not a character of it.
    QCOMPARE(page.toPlainText(), window.text());
    // The layout has to measure with the writer's resolution before the width, given in the
    // writer's pixels, means anything. The height expected below is measured on the same device
    // for the same reason.
    page.documentLayout()->setPaintDevice(&writer);
    page.setTextWidth(writer.width());
    QVERIFY(wraps(page));
    const std::set<double> steps = lineSteps(page);
    QCOMPARE(steps.size(), 1u);
    QCOMPARE(*steps.begin(), QFontMetricsF(page.defaultFont(), &writer).height());
}

// dl2's worked example, whose long formulas wrap on a narrow page.
CalculationSheet dl2Example()
{
    const CalculatorSheet &sheet = *findSheet("dl2");
    const Named typed = {{"Text1", "1000"}, {"Text2", "400"}, {"Text3", "200"},  {"Text4", "180"},
                         {"Text25", "100"}, {"Text26", "90"}, {"Text39", "500"}, {"Text40", "150"}};
    // A fixed time, so that the line with the calculation time can be checked word for word after
    // copying.
    return explain(sheet, typedOver(sheet, typed), "2026-12-21 10:00:00").sheet;
}

// A cell's text as a reader copies it: without the joiners that hold it together.
QString readable(QString text) { return text.remove(QChar(0x2060)).replace(QChar(QChar::Nbsp), QLatin1Char(' ')); }

void CalculationSheetWindowTest::the_table_wraps_a_formula_only_after_an_operator_and_indents_the_rest_data()
{
    QTest::addColumn<bool>("onPaper");
    QTest::newRow("in a narrow window") << false;
    QTest::newRow("on an A4 page") << true;
}

void CalculationSheetWindowTest::the_table_wraps_a_formula_only_after_an_operator_and_indents_the_rest()
{
    QFETCH(bool, onPaper);
    const CalculationSheet sheet = dl2Example();
    CalculationSheetWindow window(QStringLiteral("道路工程量计算"), nullptr);
    window.setSheet(sheet);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Declared outside the branch because `document` may point to it until the end of the test.
    QTextDocument page;
    QTextDocument *document = window.findChild<QTextEdit *>(QStringLiteral("text"))->document();
    if (onPaper) {
        window.typesetPage(page, writer);
        page.documentLayout()->setPaintDevice(&writer);
        page.setTextWidth(writer.width());
        document = &page;
    } else {
        // Narrow enough to make the long formulas wrap; the count at the end checks that they did.
        document->setTextWidth(480);
    }
    QTextTable *table = nullptr;
    // Keeps the first table found and passes over other frames; if there is none, the pointer
    // stays null and the check below stops the test.
    for (QTextFrame *frame : document->rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable *>(frame);
    QVERIFY(table);
    // One row more than the sheet has, for the headings; table row 1 is therefore sheet.rows[0].
    QCOMPARE(table->rows(), int(sheet.rows.size()) + 1);
    QCOMPARE(table->columns(), 5);
    QCOMPARE(readable(table->cellAt(0, 2).firstCursorPosition().block().text()), QStringLiteral("计算式"));

    static const QStringList kOperators = {"+", "−", "×", "÷", "=", "≈"};
    int wrapped = 0;
    for (int row = 1; row < table->rows(); ++row) {
        const CalculationRow &expected = sheet.rows[std::size_t(row - 1)];
        for (int column = 0; column < 5; ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            QStringList blocks;
            // A cell may hold several paragraphs, such as a formula in captions and below it the
            // same in numbers. Each block starting at or before the cell's last position belongs
            // to it, so even an empty cell gives one block.
            for (QTextBlock block = cell.firstCursorPosition().block();
                 block.isValid() && block.position() < cell.lastCursorPosition().position() + 1; block = block.next()) {
                blocks << readable(block.text());
                const QTextLayout *layout = block.layout();
                // Item, quantity and unit each on one line; a formula breaks
                // only after an operator, and its continuation stands in.
                if (column != 2) {
                    QCOMPARE(layout->lineCount(), 1);
                    continue;
                }
                // The last line is left out, as no break follows it; a formula that fits on one
                // line is not examined at all.
                for (int i = 0; i + 1 < layout->lineCount(); ++i) {
                    const QTextLine line = layout->lineAt(i);
                    // The blank after an operator stays at the end of the broken line, so it is
                    // trimmed before the last character is compared.
                    const QString shown = readable(block.text().mid(line.textStart(), line.textLength())).trimmed();
                    QVERIFY2(kOperators.contains(shown.right(1)), qPrintable(shown));
                    // Compared with the paragraph's first line, so a third or fourth line has to
                    // stand in as well.
                    QVERIFY(layout->lineAt(i + 1).x() > layout->lineAt(0).x());
                    ++wrapped;
                }
            }
            const QString shown = blocks.join('\n');
            switch (column) {
            case 0:
                QCOMPARE(shown, QString::number(row));
                break;
            case 1:
                QCOMPARE(shown, qstr(expected.item));
                break;
            case 2:
                // A row without a formula in numbers shows its captions alone, with no empty line
                // under them.
                QCOMPARE(shown, qstr(expected.numbers.empty() ? expected.captions
                                                              : expected.captions + "\n" + expected.numbers));
                break;
            case 3:
                QCOMPARE(shown, qstr(expected.quantity));
                break;
            default:
                QCOMPARE(shown, qstr(expected.unit));
            }
        }
    }
    // Guards against a layout in which nothing wraps, where the checks on breaks and indents would
    // pass without having run.
    QVERIFY2(wrapped >= 4, qPrintable(QString::number(wrapped)));
}

void CalculationSheetWindowTest::what_is_copied_from_the_window_reads_as_it_shows()
{
    CalculationSheetWindow window(QStringLiteral("道路工程量计算"), nullptr);
    window.setSheet(dl2Example());
    auto *view = window.findChild<QTextEdit *>(QStringLiteral("text"));
    view->selectAll();
    view->copy();
    const QString copied = QApplication::clipboard()->text();
    QVERIFY2(copied.contains(QStringLiteral("机动车道 细粒式沥青")), qPrintable(copied));
    QVERIFY(copied.contains(QStringLiteral("1000 − 200 × 0.35")));
    QVERIFY(copied.contains(QStringLiteral("计算时间：2026-12-21 10:00:00")));
    // The joiner and the no-break space hold the pieces of a cell together on screen; pasted
    // elsewhere they would spoil a search or a comparison, so both must be gone from the plain
    // text.
    QVERIFY(!copied.contains(QChar(0x2060)));
    QVERIFY(!copied.contains(QChar(QChar::Nbsp)));
    // The clipboard carries an HTML form as well, which many programs prefer when pasting, so that
    // is checked for joiners too.
    QVERIFY(!QApplication::clipboard()->mimeData()->html().contains(QChar(0x2060)));
}

void CalculationSheetWindowTest::print_without_a_printer_offers_the_pdf_instead()
{
    // The list belongs to the class and not to one window, so it would reach later tests; the
    // guard puts it back even when a check fails. An empty list stands for a computer without
    // printers, whatever this one has.
    CalculationSheetWindow::setPrinterNames([] { return QStringList(); });
    const auto restore = qScopeGuard([] { CalculationSheetWindow::setPrinterNames({}); });
    CalculationSheetWindow window(QStringLiteral("道路工程量"), nullptr);
    window.setText(kMixed);
    BoxCatcher boxes;
    window.print();
    // The box and nothing else: no print dialog comes up.
    QCOMPARE(boxes.boxes().size(), 1);
    const SeenBox &box = boxes.boxes().front();
    QCOMPARE(box.text, QStringLiteral("没有可用的打印机，可用“导出PDF…”"));
    QCOMPARE(box.title, QStringLiteral("工程量计算"));
    QCOMPARE(box.icon, QMessageBox::Information);
}

void CalculationSheetWindowTest::printing_to_a_file_writes_the_calculation_sheet()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("打印.pdf"));
    CalculationSheetWindow window(QStringLiteral("道路工程量"), nullptr);
    window.setText(kMixed);
    QPrinter printer(QPrinter::HighResolution);
    // For a name ending in .pdf QPrinter writes a PDF itself, so the test needs no printer.
    printer.setOutputFileName(path);
    BoxCatcher boxes;
    QVERIFY(window.printOn(printer));
    QCOMPARE(boxes.boxes().size(), 0);
    const QByteArray written = contentOf(path);
    QVERIFY(written.startsWith("%PDF-"));
    QVERIFY(written.trimmed().endsWith("%%EOF"));
}

// The foot of a page as pdftotext reads it, without the blanks it may leave out.
QString footOf(const QString &page)
{
    // Takes the last line of the trimmed page and drops its blanks, so that "第 2 页 共 5 页" and
    // "第2页共5页" compare equal.
    return page.trimmed().section(QLatin1Char('\n'), -1).remove(QRegularExpression(QStringLiteral("\\s")));
}

void CalculationSheetWindowTest::every_page_is_headed_with_the_title_and_footed_with_its_number()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("计算书.pdf"));
    CalculationSheetWindow window(QStringLiteral("道路工程量"), nullptr);
    // Ten copies fill at least three pages, so there is a page in the middle as well as a first
    // and a last.
    window.setText(kMixed.repeated(10));
    QVERIFY(window.exportPdfTo(path));
    const QStringList pages = pdfPages(path);
    if (pages.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    for (int i = 0; i < pages.size(); ++i) {
        QCOMPARE(pages[i].trimmed().section(QLatin1Char('\n'), 0, 0).trimmed(), QStringLiteral("道路工程量 计算书"));
        QCOMPARE(footOf(pages[i]), QStringLiteral("第%1页共%2页").arg(i + 1).arg(pages.size()));
    }
    // Every line of the text in its order, the heads and feet apart. (A
    // paragraph that goes on over the page is drawn on both pages, clipped:
    // pdftotext may read a clipped line twice.)
    QString printed;
    // Cuts the first and the last line from each page, the head and the foot checked above, so the
    // texts of the pages join up.
    for (const QString &page : pages)
        printed += page.trimmed().section(QLatin1Char('\n'), 1, -2);
    // Wrapping breaks lines at places the source does not have; without white space on either
    // side, a wrapped line can be found as one piece.
    printed.remove(QRegularExpression(QStringLiteral("\\s")));
    // Each search starts behind the last match, so the lines have to come in order and each copy
    // needs its own place. Text between two matches is passed over, which lets a line that was
    // read twice go by. Empty lines are not searched for, as they would match anywhere.
    qsizetype at = 0;
    for (QString line : kMixed.repeated(10).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        line.remove(QRegularExpression(QStringLiteral("\\s")));
        const qsizetype found = printed.indexOf(line, at);
        QVERIFY2(found >= 0, qPrintable(line));
        at = found + line.size();
    }
}

void CalculationSheetWindowTest::printing_the_pages_asked_for_numbers_them_as_in_the_whole()
{
    QTemporaryDir dir;
    const QString all = dir.filePath(QStringLiteral("全部.pdf"));
    const QString second = dir.filePath(QStringLiteral("第二页.pdf"));
    CalculationSheetWindow window(QStringLiteral("道路工程量"), nullptr);
    window.setText(kMixed.repeated(10));
    for (const QString &path : {all, second}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(path);
        if (path == second) {
            // Page ranges count from 1, so this asks for the second page, which is whole[1] below.
            QPageRanges ranges;
            ranges.addPage(2);
            printer.setPageRanges(ranges);
        }
        QVERIFY(window.printOn(printer));
    }
    const QStringList whole = pdfPages(all);
    if (whole.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QStringList printed = pdfPages(second);
    QCOMPARE(printed.size(), 1);
    // The foot must give the page's number and the page count of the whole document, not "第1页共1页"
    // for the one page printed.
    QCOMPARE(footOf(printed.front()), QStringLiteral("第2页共%1页").arg(whole.size()));
    QCOMPARE(printed.front().simplified(), whole[1].simplified());
}

void CalculationSheetWindowTest::printing_that_fails_is_told_with_its_reason_data()
{
    QTest::addColumn<QString>("path");
    // The process number in the name keeps the folder from matching one that happens to exist.
    QTest::newRow("a folder that does not exist")
        << QDir::temp().filePath(QStringLiteral("无此文件夹-%1/打印.pdf").arg(QCoreApplication::applicationPid()));
#ifdef __linux__
    // This device can be opened, and then each write fails for lack of space, so the failure comes
    // at a later stage than with the missing folder.
    QTest::newRow("a device that is always full") << QStringLiteral("/dev/full");
#endif
}

void CalculationSheetWindowTest::printing_that_fails_is_told_with_its_reason()
{
    QFETCH(QString, path);
    CalculationSheetWindow window(QStringLiteral("道路工程量"), nullptr);
    window.setText(kMixed);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(path);
    BoxCatcher boxes;
    QVERIFY(!window.printOn(printer));
    expectFailureTold(boxes, QStringLiteral("打印失败："), path);
    // A device or a missing path is not a regular file and passes at once; if a file was created,
    // it must be empty and not hold half a document.
    QVERIFY(!QFileInfo(path).isFile() || QFileInfo(path).size() == 0);
}

void CalculationSheetWindowTest::a_message_shows_markup_in_a_file_name_as_typed_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("导出PDF… into a folder that does not exist") << QStringLiteral("pdf");
    QTest::newRow("打印… into a folder that does not exist") << QStringLiteral("print");
}

void CalculationSheetWindowTest::a_message_shows_markup_in_a_file_name_as_typed()
{
    QFETCH(QString, command);
    QTemporaryDir dir;
    // The slashes in the closing tags separate folders as well, so the path leads through folders
    // that do not exist and both commands fail.
    const QString path = dir.filePath(QStringLiteral("<b>无此</b>&amp;文件夹/<i>bold</i>.pdf"));
    CalculationSheetWindow window(QStringLiteral("道路工程量"), nullptr);
    window.setText(kMixed);
    BoxCatcher boxes;
    if (command == "pdf") {
        QVERIFY(!window.exportPdfTo(path));
    } else {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(path);
        QVERIFY(!window.printOn(printer));
    }
    QCOMPARE(boxes.boxes().size(), 1);
    const SeenBox &box = boxes.boxes().front();
    // Read as markup, the message would lose its tags and show &amp; as a plain &, and the path
    // would not be found in it.
    QVERIFY2(box.shown.contains(QDir::toNativeSeparators(path)), qPrintable(box.shown));
    QCOMPARE(box.shown, box.text);
}

// The class with Q_OBJECT stands in this source file and not in a header, so the code moc
// generates for it has to be included below, after the class.
QTEST_MAIN(CalculationSheetWindowTest)
#include "calculation_sheet_window_test.moc"
