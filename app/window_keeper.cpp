/*
 * Creates windows by name on demand and owns them until the keeper is destroyed. A menu choice
 * runs through choose to open, which reuses what find returns or builds the window from its
 * catalog entry. Sheets reach the job window through signals, and the job window reaches sheets
 * through a callback into choose. Once endProgram sets m_ended, choose and showMain do nothing.
 */
#include "app/window_keeper.h"

#include "app/main_window.h"
#include "sheets/catalog.h"
#include "ui/job_window.h"
#include "ui/reference_window.h"
#include "ui/sheet_window.h"

#include <QCoreApplication>
#include <QTimer>

namespace roadworks {

// m_main is initialised before the other members, so MainWindow's constructor may keep this
// reference but must not call methods that use them.
WindowKeeper::WindowKeeper() : m_main(std::make_unique<MainWindow>(*this)) {}

// Defined here because unique_ptr needs the complete window types, which the header only declares.
WindowKeeper::~WindowKeeper() = default;

QWidget *WindowKeeper::find(const QString &name) const
{
    if (name == m_main->objectName())
        return m_main.get();
    if (m_job && name == m_job->objectName())
        return m_job.get();
    const auto found = m_windows.find(name);
    return found == m_windows.end() ? nullptr : found->second.get();
}

QWidget *WindowKeeper::open(const QString &name)
{
    QWidget *window = find(name);
    if (!window) {
        const CatalogEntry *entry = findWindow(name.toStdString());
        std::unique_ptr<QWidget> made;
        if (entry && entry->kind == WindowKind::Calculator) {
            auto sheet = std::make_unique<SheetWindow>(*entry->sheet, [this] { showMain(); });
            SheetWindow *from = sheet.get();
            connect(from, &SheetWindow::storeRequested, this,
                    [this, from](bool asNew) { job().storeFrom(*from, asNew); });
            connect(from, &SheetWindow::jobRequested, this, [this] {
                JobWindow &window = job();
                window.show();
                window.raise();
                window.activateWindow();
            });
            made = std::move(sheet);
        } else if (entry && entry->kind == WindowKind::Reference)
            made = std::make_unique<ReferenceWindow>(*entry->design);
        else
            return nullptr;
        window = made.get();
        // find has just missed, so the name is new to the map; moving the pointer leaves the
        // widget where it is.
        m_windows.emplace(name, std::move(made));
    }
    window->show();
    window->raise();
    if (!window->testAttribute(Qt::WA_ShowWithoutActivating))
        window->activateWindow();
    return window;
}

void WindowKeeper::choose(const QString &name)
{
    if (m_ended)
        return;
    QWidget *window = open(name);
    // The cast gives null for an unknown name too, so the main window then stays visible.
    if (qobject_cast<SheetWindow *>(window))
        m_main->hide();
}

void WindowKeeper::showMain()
{
    if (m_ended)
        return;
    m_main->show();
    m_main->raise();
    m_main->activateWindow();
}

JobWindow &WindowKeeper::jobWindow()
{
    // The callback yields null when the name leads to no calculator sheet.
    if (!m_job)
        m_job = std::make_unique<JobWindow>(JobStore::defaultRecoveryPath(), [this](const QString &name) {
            choose(name);
            return qobject_cast<SheetWindow *>(find(name));
        });
    return *m_job;
}

JobWindow &WindowKeeper::job()
{
    JobWindow &window = jobWindow();
    window.start();
    return window;
}

bool WindowKeeper::openJob(const QString &path)
{
    // The file first: a recovery job waiting is offered once it is open.
    JobWindow &window = jobWindow();
    window.show();
    return window.openFile(path, JobWindow::From::Outside);
}

void WindowKeeper::endProgram()
{
    if (m_ended)
        return;
    // Set before hiding, so a repeated call returns early and programEnded is emitted once.
    m_ended = true;
    const auto close = [](QWidget &window) {
        // findChildren searches recursively, so timers of nested widgets stop too.
        for (QTimer *timer : window.findChildren<QTimer *>())
            timer->stop();
        window.hide();
    };
    close(*m_main);
    for (auto &[name, window] : m_windows)
        close(*window);
    if (m_job)
        close(*m_job);
    emit programEnded();
    QCoreApplication::quit();
}

} // namespace roadworks
