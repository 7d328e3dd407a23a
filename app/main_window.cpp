/*
 * Builds the main window from the Form1 design: its controls, then its menu, then its size and
 * place. Menu actions and the exit button pass straight to the WindowKeeper, which opens windows
 * and ends the program. Each clock tick moves the clock label one colour on, with the label's tag
 * remembering the current number.
 */
#include "app/main_window.h"

#include "app/changcolor.h"
#include "app/window_keeper.h"
#include "sheets/main/form1.h"
#include "ui/clock.h"
#include "ui/properties.h"
#include "ui/text.h"
#include "ui/window_builder.h"

#include <QCloseEvent>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace roadworks {
namespace {

// The clock label's colour steps through the numbers 2 to 9.
constexpr std::int16_t kColours[] = {2, 3, 4, 5, 6, 7, 8, 9};

} // namespace

MainWindow::MainWindow(WindowKeeper &windows) : m_windows(windows)
{
    const MainDesign &design = form1Design();
    auto *client = new QWidget(this);
    buildControls(*client, design.window);
    setCentralWidget(client);
    buildMenu();
    // Has to follow buildMenu(), because the menu bar's height hint depends on the entries it
    // holds.
    placeWindow(*this, design.window, menuBar()->sizeHint().height());

    connect(client->findChild<QPushButton *>(qstr(design.exitButton)), &QPushButton::clicked, &m_windows,
            &WindowKeeper::endProgram);

    m_clockLabel = client->findChild<QLabel *>(qstr(design.clockLabel));
    // changcolor() finds its place in the cycle from this tag: 4 steps to 5, and 9 wraps to 2. A
    // starting tag outside kColours would never advance.
    setTag(*m_clockLabel, qstr(design.clockTag));
    m_clock = new Clock(m_clockLabel, this);
    connect(m_clock, &Clock::ticked, this, [this] {
        changcolor(*m_clockLabel, kColours[0], kColours[1], kColours[2], kColours[3], kColours[4], kColours[5],
                   kColours[6], kColours[7]);
    });
}

void MainWindow::buildMenu()
{
    // Filled as the rows are read, so a submenu's row must precede the rows that name it as
    // parent; otherwise the lookup gives null and the entry lands on the menu bar.
    QHash<QString, QMenu *> submenus;
    for (const MenuEntry &entry : form1Design().menu) {
        const QString caption = qstr(entry.caption);
        QMenu *parent = submenus.value(qstr(entry.parent));
        if (entry.choice == MenuChoice::Submenu) {
            QMenu *menu = menuBar()->addMenu(caption);
            menu->setObjectName(qstr(entry.name));
            submenus.insert(menu->objectName(), menu);
            continue;
        }
        QAction *action = parent ? parent->addAction(caption) : menuBar()->addAction(caption);
        action->setObjectName(qstr(entry.name));
        if (entry.choice == MenuChoice::EndProgram) {
            connect(action, &QAction::triggered, &m_windows, &WindowKeeper::endProgram);
        } else {
            const QString window = qstr(entry.window);
            connect(action, &QAction::triggered, this, [this, window] { m_windows.choose(window); });
        }
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    m_windows.endProgram();
}

} // namespace roadworks
