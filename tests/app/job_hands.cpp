/*
 * Stands in for the user at modal windows while a test is blocked inside the call that opened
 * them. A test first calls freshHome, then builds its windows, and creates an Answers before the
 * step that asks something. Its timer fires in the modal window's own event loop, takes the next
 * answer from the list and notes the question. store() ties these together: it types the inputs,
 * presses Ctrl+S and returns what was asked.
 */
#include "job_hands.h"

#include "jobs/job_io.h"
#include "ui/job_store.h"

#include <QDialog>
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>

namespace roadworks::testing {

// The folder lives as long as the returned pointer, so the caller keeps it for the whole test.
std::unique_ptr<QTemporaryDir> freshHome(const QString &test)
{
    auto home = std::make_unique<QTemporaryDir>();
#ifdef _WIN32
    QCoreApplication::setApplicationName(QStringLiteral("%1-%2").arg(test).arg(QCoreApplication::applicationPid()));
#else
    Q_UNUSED(test);
#endif
    // Set before defaultRecoveryPath and QSettings are asked below, so that the files removed are
    // those of the new home.
    qputenv("XDG_DATA_HOME", home->filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home->filePath(QStringLiteral("config")).toUtf8());
    const QString recovery = JobStore::defaultRecoveryPath();
    QFile::remove(recovery);
    QFile::remove(QString::fromStdString(backupPath(recovery.toStdString())));
    QFile::remove(
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("roadworks"), QStringLiteral("roadworks"))
            .fileName());
    return home;
}

Answers::Answers(QList<Answer> answers) : m_answers(std::move(answers))
{
    // Polling is needed because the call that opens a modal window does not return until the
    // window is closed.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
    m_timer.start(10);
}

void Answers::answer()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // Once the list is used up, further windows get an empty Answer, so an unexpected one is still
    // closed and noted.
    const Answer answer = m_answers.isEmpty() ? Answer{} : m_answers.takeFirst();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        m_asked << box->text();
        for (QAbstractButton *button : box->buttons())
            if (answer.button.isEmpty() || button->text() == answer.button) {
                button->click();
                return;
            }
        // No button has the wanted caption: the box is closed all the same, and the answer is
        // spent.
        box->done(0);
        return;
    }
    if (auto *files = qobject_cast<QFileDialog *>(modal)) {
        m_asked << files->directory().absolutePath();
        if (answer.button == QStringLiteral("取消") || answer.text.isEmpty())
            files->reject();
        else
            answerFileDialog(files, answer.text);
        return;
    }
    auto *line = modal->findChild<QLineEdit *>();
    m_asked << (line ? line->text() : modal->objectName());
    // A null text leaves the offered one; an empty text that is not null would clear it.
    if (line && !answer.text.isNull())
        line->setText(answer.text);
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        answer.button == QStringLiteral("取消") ? dialog->reject() : dialog->accept();
}

SheetWindow *sheetOpened(WindowKeeper &windows, const QString &name)
{
    return qobject_cast<SheetWindow *>(openFromMenu(windows, name));
}

void pressCtrlS(SheetWindow *sheet)
{
    QVERIFY(activate(sheet));
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : sheet, Qt::Key_S, Qt::ControlModifier);
}

QStringList store(SheetWindow *sheet, const FieldTexts &typed, const QString &label)
{
    typeAll(sheet, typed);
    Answers answers({{QString(), label}});
    pressCtrlS(sheet);
    return answers.asked();
}

Job fileJob(const QString &path)
{
    const JobRead read = loadJob(path.toStdString());
    return read.job.value_or(Job{});
}

QString cell(QAbstractItemModel &model, int row, int column) { return model.index(row, column).data().toString(); }

} // namespace roadworks::testing
