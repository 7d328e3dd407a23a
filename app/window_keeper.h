#pragma once

#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QWidget;

namespace roadworks {

class JobWindow;
class MainWindow;

// The one place that knows every window: it creates each on first use, keeps
// it until the program ends, shows and hides it, and ends the program. The
// calculator sheets store into the one job window.
class WindowKeeper : public QObject
{
    Q_OBJECT

public:
    WindowKeeper();
    ~WindowKeeper() override;

    MainWindow &main() const { return *m_main; }

    // The window of that name if it has been created, else null.
    QWidget *find(const QString &name) const;

    // Shows the window, creating it first with its design defaults.
    QWidget *open(const QString &name);

    // A menu choice: a calculator sheet is shown and the main window hidden;
    // a reference sheet is shown beside it.
    void choose(const QString &name);

    void showMain();

    // The job window, made on first use; its recovery job is offered first.
    JobWindow &job();
    // Shows the job window with the job file open (a file from outside: the
    // command line, a double-click); false when it was not opened.
    bool openJob(const QString &path);

public slots:
    // At once: every window hides and every timer stops. Nothing is asked or
    // saved then: a job is kept at every change, a sheet's texts are not kept.
    void endProgram();

signals:
    void programEnded();

private:
    JobWindow &jobWindow();

    std::unique_ptr<MainWindow> m_main;
    std::map<QString, std::unique_ptr<QWidget>> m_windows;
    std::unique_ptr<JobWindow> m_job;
    bool m_ended = false;
};

} // namespace roadworks
