#include "app/main_window.h"

#include "app/changcolor.h"
#include "app/form1_window.h"
#include "app/windows.h"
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

enum class Choice { Submenu, Open, EndProgram };

struct MenuEntry {
    std::string_view name;
    std::string_view caption;
    std::string_view parent; // empty: the menu bar
    Choice choice;
    std::string_view window = {};
};

// The menu bar, left to right, each submenu's entries top to bottom.
// clang-format off
constexpr MenuEntry kMenu[] = {
    {"gcljs", "工程量计算",                  "",      Choice::Submenu},
    {"dlgcl", "道路工程量（无机非分隔带）",  "gcljs", Choice::Open, "cjsl"},
    {"dljs2", "道路工程量（有机非分隔带）",  "gcljs", Choice::Open, "dl2"},
    {"jtl",   "交通工程量",                  "gcljs", Choice::Open, "jtgcl"},
    {"tscl",  "特殊路段处理（沟塘填埋）",    "gcljs", Choice::Open, "tsldcl"},
    {"zl",    "信息资料",                    "",      Choice::Submenu},
    {"pdzl",  "管线坡度和井间距",            "zl",    Choice::Open, "Form2"},
    {"xinxi", "信息井资料",                  "zl",    Choice::Open, "xx"},
    {"DL1",   "电力",                        "",      Choice::Submenu},
    {"dlj",   "电力井输入资料",              "DL1",   Choice::Open, "dl"},
    {"tc",    "退出",                        "",      Choice::EndProgram},
};
// clang-format on

// The clock label's colour steps through the numbers 2 to 9.
constexpr std::int16_t kColours[] = {2, 3, 4, 5, 6, 7, 8, 9};

} // namespace

MainWindow::MainWindow(Windows &windows) : m_windows(windows)
{
    auto *client = new QWidget(this);
    buildControls(*client, form1Window());
    setCentralWidget(client);
    buildMenu();
    placeWindow(*this, form1Window(), menuBar()->sizeHint().height());

    connect(client->findChild<QPushButton *>(QStringLiteral("Command1")), &QPushButton::clicked, &m_windows,
            &Windows::endProgram);

    m_clockLabel = client->findChild<QLabel *>(QStringLiteral("Label1"));
    setTag(*m_clockLabel, QStringLiteral("2"));
    m_clock = new Clock(m_clockLabel, this);
    connect(m_clock, &Clock::ticked, this, [this] {
        changcolor(*m_clockLabel, kColours[0], kColours[1], kColours[2], kColours[3], kColours[4], kColours[5],
                   kColours[6], kColours[7]);
    });
}

void MainWindow::buildMenu()
{
    QHash<QString, QMenu *> submenus;
    for (const MenuEntry &entry : kMenu) {
        const QString caption = qstr(entry.caption);
        QMenu *parent = submenus.value(qstr(entry.parent));
        if (entry.choice == Choice::Submenu) {
            QMenu *menu = menuBar()->addMenu(caption);
            menu->setObjectName(qstr(entry.name));
            submenus.insert(menu->objectName(), menu);
            continue;
        }
        QAction *action = parent ? parent->addAction(caption) : menuBar()->addAction(caption);
        action->setObjectName(qstr(entry.name));
        if (entry.choice == Choice::EndProgram) {
            connect(action, &QAction::triggered, &m_windows, &Windows::endProgram);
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
