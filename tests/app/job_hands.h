#pragma once

// The hands of an estimator at the job window: answering its questions and
// dialogs, storing a sheet's inputs with Ctrl+S, and reading the file back.

#include "fixture.h"

#include "jobs/job.h"
#include "ui/sheet_window.h"

#include <QList>
#include <QStringList>
#include <QTimer>
#include <memory>

class QTemporaryDir;

namespace roadworks::testing {

// A home of the test's own, where the recovery job and the settings go, with
// neither there yet: on Linux through the XDG folders; Windows has no such
// variables, and the same test runs in several locales at once, so there the
// application's name (`test`) is made the process's own.
std::unique_ptr<QTemporaryDir> freshHome(const QString &test);

// What a modal box or dialog is answered with.
struct Answer {
    QString button; // the button to press; empty: the dialog's own OK
    QString text;   // for a dialog asking for a text or a file: what to type
};

// Answers the modal windows that come up, in order, and notes what each
// asked: a box's text, a dialog's offered text, or the folder a file
// dialog starts in.
class Answers
{
public:
    explicit Answers(QList<Answer> answers);
    const QStringList &asked() const { return m_asked; }

private:
    void answer();

    QList<Answer> m_answers;
    QStringList m_asked;
    QTimer m_timer;
};

roadworks::SheetWindow *sheetOpened(roadworks::WindowKeeper &windows, const QString &name);

// Ctrl+S as the user presses it, in the sheet's focused field.
void pressCtrlS(roadworks::SheetWindow *sheet);

// Types the inputs and presses Ctrl+S, answering the label it asks for;
// returns what was asked.
QStringList store(roadworks::SheetWindow *sheet, const FieldTexts &typed, const QString &label);

// The job in the file as a new program would read it; an empty one when none can be read.
roadworks::Job fileJob(const QString &path);

QString cell(QAbstractItemModel &model, int row, int column);

} // namespace roadworks::testing
