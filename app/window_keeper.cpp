#include "app/window_keeper.h"

#include "app/main_window.h"
#include "sheets/catalog.h"
#include "ui/reference_window.h"
#include "ui/sheet_window.h"

#include <QCoreApplication>
#include <QTimer>

namespace roadworks {

WindowKeeper::WindowKeeper() : m_main(std::make_unique<MainWindow>(*this)) {}

WindowKeeper::~WindowKeeper() = default;

QWidget *WindowKeeper::find(const QString &name) const
{
    if (name == m_main->objectName())
        return m_main.get();
    const auto found = m_windows.find(name);
    return found == m_windows.end() ? nullptr : found->second.get();
}

QWidget *WindowKeeper::open(const QString &name)
{
    QWidget *window = find(name);
    if (!window) {
        const CatalogEntry *entry = findWindow(name.toStdString());
        std::unique_ptr<QWidget> made;
        if (entry && entry->kind == WindowKind::Calculator)
            made = std::make_unique<SheetWindow>(*entry->sheet, [this] { showMain(); });
        else if (entry && entry->kind == WindowKind::Reference)
            made = std::make_unique<ReferenceWindow>(*entry->design);
        else
            return nullptr;
        window = made.get();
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

void WindowKeeper::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    const auto close = [](QWidget &window) {
        for (QTimer *timer : window.findChildren<QTimer *>())
            timer->stop();
        window.hide();
    };
    close(*m_main);
    for (auto &[name, window] : m_windows)
        close(*window);
    emit programEnded();
    QCoreApplication::quit();
}

} // namespace roadworks
