#pragma once

// What the window tests share: a program started afresh for each test, and
// the hands of a user: typing, clicking, answering message boxes.

#include "app/main_window.h"
#include "app/window_keeper.h"
#include "sheets/catalog.h"
#include "tests/named_texts.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace roadworks::testing {

// A window's text boxes by name, as the window tests type and read them.
using FieldTexts = std::map<QString, QString>;

// A message box as the user saw it.
struct SeenBox {
    QString title;
    QString text;
    // The text as the box shows it: a box that took its text for markup
    // shows "<b>a</b>" as a bold "a".
    QString shown;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    QStringList buttonTexts; // as shown, mnemonics and all
    // The texts of the window's fields while the box was up.
    FieldTexts fieldsMeanwhile;
};

// Answers every modal box with OK as soon as it is up, and remembers what each
// said; a modal window that is no message box is noted and closed, since one
// that nobody answers would hold the test for ever. It answers from its
// creation, or, for a long walk, between arm() and disarm(). One at a time:
// two would share the boxes.
class BoxCatcher
{
public:
    // With a window: the texts of its fields while each box is up.
    explicit BoxCatcher(QWidget *watched = nullptr, bool armed = true);

    const QList<SeenBox> &boxes() const { return m_boxes; }

    // Answers for `watched` from now on, with no box seen yet.
    void arm(QWidget *watched);
    // Stops answering and hands over the boxes seen.
    QList<SeenBox> disarm();

private:
    void answer();

    QWidget *m_watched;
    QTimer m_timer;
    QList<SeenBox> m_boxes;
};

// The window that comes up modally next (a file or print dialog), handed to
// `handle` once it shows.
void whenModal(std::function<void(QWidget *)> handle);

// A file dialog answered as the user answers it: the path typed into its
// name field, then 保存 or 打开. (Choosing the file through the dialog's own
// selectFile races with its folder listing, which may put the offered name
// back.)
void answerFileDialog(QWidget *dialog, const QString &path);

// Every text box of a window, by name.
FieldTexts fieldTexts(QWidget *window);
// The same texts as the tests name them.
roadworks::Named toNamed(const FieldTexts &texts);

// Keys as an input method delivers them: each carries its text, so full-width
// and other non-ASCII characters arrive as typed.
void typeKeys(QWidget *widget, const QString &text);

// Replaces a field's text the way a user does: select all, type.
void typeInto(QWidget *window, const QString &field, const QString &text);
void typeAll(QWidget *window, const FieldTexts &texts);

QPushButton *buttonOf(QWidget *window, const QString &name);
// The button that shows this caption ("计算", "清除", "退出"), and a click on it.
QPushButton *buttonCaptioned(QWidget *window, const QString &caption);
void press(QWidget *window, const QString &caption);
QLineEdit *fieldOf(QWidget *window, const QString &name);
QAction *menuAction(roadworks::WindowKeeper &windows, const QString &name);

// Every window of the program (or of one kind) as a row of a data-driven
// test, in a column "window", walking the one catalog of windows.
void addWindowRows(std::optional<roadworks::WindowKind> kind = std::nullopt);

// Opens a window as a user does: Form1 is there from the start, every other
// window comes from its menu entry. Returns it, or null.
QWidget *openFromMenu(roadworks::WindowKeeper &windows, const QString &name);
// The same without the menu: Form1 itself, or WindowKeeper::open.
QWidget *openWindow(roadworks::WindowKeeper &windows, const QString &name);

// Shows the window and waits until it is the active one.
bool activate(QWidget *window);

// The pages of a PDF as pdftotext -layout reads them, without the word
// joiners that hold names and numbers together; none when pdftotext
// (poppler-utils) is not installed or cannot read the file.
QStringList pdfPages(const QString &pdf);

} // namespace roadworks::testing

Q_DECLARE_METATYPE(roadworks::testing::FieldTexts)
