/*
 * Drives the windows as a user would and reads back what they show, for the tests to compare.
 * Windows are opened through the menu or directly, fields are filled by key events and buttons
 * pressed by caption. A modal dialog blocks the call that opened it, so BoxCatcher and whenModal
 * poll from timers, which keep firing in the dialog's own event loop; they must be set up before
 * the action that opens the dialog. Lookups by name or caption give null when nothing matches.
 */
#include "fixture.h"

#include <QFileDialog>

#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>

#include <utility>

namespace roadworks::testing {
namespace {

// What a label shows of its text: the text itself, or what is left of it
// once it is read as markup.
QString shownText(const QLabel &label)
{
    // With AutoText, Qt decides from the text itself, so a plain message containing something like
    // a tag is shown as markup and loses those characters.
    const bool markup =
        label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    if (!markup)
        return label.text();
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}

} // namespace

// The timer's lambda holds this object's address, so the catcher must stay where it was built
// while the timer runs.
BoxCatcher::BoxCatcher(QWidget *watched, bool armed) : m_watched(watched)
{
    m_timer.setInterval(1);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
    if (armed)
        m_timer.start();
}

void BoxCatcher::arm(QWidget *watched)
{
    m_watched = watched;
    m_boxes.clear();
    m_timer.start();
}

// Moves the boxes out and leaves the list empty.
QList<SeenBox> BoxCatcher::disarm()
{
    m_timer.stop();
    return std::exchange(m_boxes, {});
}

void BoxCatcher::answer()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    auto *box = qobject_cast<QMessageBox *>(modal);
    // Any other modal window is recorded as a box whose text names it, then closed, so the test
    // sees it instead of waiting in its event loop.
    if (!box) {
        m_boxes.append({QString(), QStringLiteral("a modal window that is no message box: ") + modal->objectName()});
        modal->close();
        return;
    }
    const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    SeenBox seen{box->windowTitle(),
                 box->text(),
                 label ? shownText(*label) : QString(),
                 box->icon(),
                 int(box->buttons().size()),
                 {},
                 {}};
    for (QAbstractButton *button : box->buttons())
        seen.buttonTexts << button->text();
    // Read while the box is still open, so a test can tell what had been written to the fields
    // before the user answered.
    if (m_watched)
        seen.fieldsMeanwhile = fieldTexts(m_watched);
    m_boxes.append(seen);
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->done(0);
}

void whenModal(std::function<void(QWidget *)> handle)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    // The timer has no parent and frees itself. It stops before handle runs, since handle may
    // enter an event loop in which it would fire again, and it uses deleteLater because a direct
    // delete would destroy this running lambda and the handle it owns.
    QObject::connect(timer, &QTimer::timeout, [timer, handle = std::move(handle)] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            handle(modal);
        }
    });
    timer->start();
}

// The field name belongs to Qt's own dialog, so a native one fails the check. QVERIFY leaves only
// this helper, not the calling test.
void answerFileDialog(QWidget *modal, const QString &path)
{
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    QVERIFY(dialog);
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(path);
    // accept is protected in QFileDialog but public in QDialog; the call is virtual, so the file
    // dialog's version still runs.
    static_cast<QDialog *>(dialog)->accept();
}

roadworks::Named toNamed(const FieldTexts &texts)
{
    roadworks::Named fields;
    for (const auto &[name, text] : texts)
        fields.emplace(name.toStdString(), text.toStdString());
    return fields;
}

FieldTexts fieldTexts(QWidget *window)
{
    FieldTexts texts;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        texts[edit->objectName()] = edit->text();
    return texts;
}

QLineEdit *fieldOf(QWidget *window, const QString &name) { return window->findChild<QLineEdit *>(name); }

QPushButton *buttonOf(QWidget *window, const QString &name) { return window->findChild<QPushButton *>(name); }

QPushButton *buttonCaptioned(QWidget *window, const QString &caption)
{
    for (QPushButton *button : window->findChildren<QPushButton *>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

void press(QWidget *window, const QString &caption)
{
    QTest::mouseClick(buttonCaptioned(window, caption), Qt::LeftButton);
}

void typeKeys(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane takes two UTF-16 units and must go in one event; the
        // step at the loop's end then skips its second half.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        const char16_t first = character.at(0).unicode();
        // Printable ASCII gets its key code, so "m" is sent as Key_M with the text "m"; a
        // full-width comma goes as Key_unknown and is carried by its text alone.
        const Qt::Key key = first >= 0x20 && first < 0x7f ? Qt::Key(QChar(first).toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, widget, key, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, character, Qt::NoModifier);
        i += length - 1;
    }
}

void typeInto(QWidget *window, const QString &field, const QString &text)
{
    QLineEdit *edit = fieldOf(window, field);
    edit->setFocus();
    edit->selectAll();
    // The first key replaces the selection, but an empty text sends no key, so Delete has to clear
    // the field.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    typeKeys(edit, text);
}

void typeAll(QWidget *window, const FieldTexts &texts)
{
    for (const auto &[field, text] : texts)
        typeInto(window, field, text);
}

QAction *menuAction(roadworks::WindowKeeper &windows, const QString &name)
{
    return windows.main().menuBar()->findChild<QAction *>(name);
}

void addWindowRows(std::optional<WindowKind> kind)
{
    QTest::addColumn<QString>("window");
    for (const CatalogEntry &entry : everyWindow())
        if (!kind || entry.kind == *kind)
            QTest::newRow(entry.name.data()) << QString::fromUtf8(entry.name.data(), qsizetype(entry.name.size()));
}

// The main window needs no menu entry and is returned as shown; an unknown name gives null.
QWidget *openFromMenu(WindowKeeper &windows, const QString &name)
{
    windows.main().show();
    const CatalogEntry *entry = findWindow(name.toStdString());
    if (!entry)
        return nullptr;
    if (entry->kind == WindowKind::Main)
        return &windows.main();
    menuAction(windows, QString::fromUtf8(entry->menuEntry.data(), qsizetype(entry->menuEntry.size())))->trigger();
    return windows.find(name);
}

QWidget *openWindow(WindowKeeper &windows, const QString &name)
{
    return name == windows.main().objectName() ? &windows.main() : windows.open(name);
}

bool activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// An empty list means that pdftotext is not installed, took over a minute or failed.
QStringList pdfPages(const QString &pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return {};
    QProcess text;
    text.start(pdftotext,
               {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!text.waitForFinished(60000) || text.exitCode() != 0)
        return {};
    // Word joiners (U+2060) are invisible and would break text comparisons. Two pages arrive as
    // "A\fB\f" and split into "A", "B" and an empty third part, which is dropped below.
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).remove(QChar(0x2060)).split(QChar('\f'));
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace roadworks::testing
