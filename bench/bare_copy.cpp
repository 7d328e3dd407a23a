// A bare copy of the program's eight windows: the same widgets, of the plain
// Qt classes (QLabel, QLineEdit, QPushButton, a QFrame with a QLabel for its
// caption), with the same texts, places, fonts and colours, built here
// straight from each window's table in the catalog, without the program's
// window builder, its widget classes, clocks, accessible names or commands.
// It shares with the program only what is not building: the start-up, the
// mapping of the designs' fonts, twips to pixels, text colours and the
// top-level window's title, icon and place.
//
// Form1 is a main window with the same menu; each entry opens its window the
// way the program's does: a calculator sheet in place of Form1, a reference
// sheet beside it, without taking the focus. The window opening and the
// memory of the program are measured against it.
//
// --list: prints each window the menu opens, one a line: its menu action's
// object name and the window's name.
// --every-window: opens every window as bench/every_window does: each
// reference sheet left beside Form1, each calculator sheet opened and closed
// again; --all-on-screen: every window shown at once instead.

#include "sheets/catalog.h"
#include "ui/clock.h"
#include "ui/fonts.h"
#include "ui/properties.h"
#include "ui/startup.h"
#include "ui/twips.h"
#include "ui/window_builder.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace roadworks;

QString qt(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QWidget *bareFrame(const Control &row, const WindowDesign &design, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto *caption = new QLabel(qt(row.text), frame);
    caption->setAutoFillBackground(true);
    caption->move(6, 0);
    if (!design.frameCaptionFont.family.empty())
        caption->setFont(fontFor(design.frameCaptionFont));
    if (design.frameCaptionColor)
        setForeColor(*caption, *design.frameCaptionColor);
    caption->adjustSize();
    return frame;
}

QWidget *bareControl(const Control &row, const WindowDesign &design, QWidget *parent)
{
    switch (row.kind) {
    case ControlKind::Label: {
        auto *label = new QLabel(qt(row.text), parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(design.labelsWrap);
        if (row.border)
            label->setFrameShape(QFrame::Box);
        return label;
    }
    case ControlKind::TextBox:
        return new QLineEdit(qt(row.text), parent);
    case ControlKind::Button:
        return new QPushButton(qt(row.text), parent);
    case ControlKind::Picture: {
        auto *picture = new QLabel(parent);
        picture->setPixmap(QPixmap(qt(row.text)));
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return picture;
    }
    case ControlKind::Frame:
        return bareFrame(row, design, parent);
    }
    return nullptr;
}

// The window's controls as children of `client`, frames first so that what
// sits in a frame has its parent; the first in Tab order takes the focus.
void buildBare(QWidget &client, const WindowDesign &design)
{
    std::map<std::string_view, QWidget *> made;
    for (bool frames : {true, false}) {
        for (const Control &row : design.controls) {
            if ((row.kind == ControlKind::Frame) != frames)
                continue;
            QWidget *widget = bareControl(row, design, row.parent.empty() ? &client : made.at(row.parent));
            widget->setObjectName(qt(row.name));
            widget->setGeometry(pixels(row.at));
            if (!row.font.family.empty() || row.font.bold)
                widget->setFont(fontFor(row.font));
            if (row.color)
                setForeColor(*widget, *row.color);
            made.emplace(row.name, widget);
        }
    }
    if (!design.tabOrder.empty())
        made.at(design.tabOrder.front())->setFocus();
    client.resize(pixels(design.width), pixels(design.height));
}

class BareWindows
{
public:
    BareWindows()
    {
        const MainDesign &design = form1Design();
        auto *client = new QWidget(&m_main);
        buildBare(*client, design.window);
        m_main.setCentralWidget(client);
        std::map<std::string_view, QMenu *> submenus;
        for (const MenuEntry &entry : design.menu) {
            if (entry.choice == MenuChoice::Submenu) {
                submenus.emplace(entry.name, m_main.menuBar()->addMenu(qt(entry.caption)));
                continue;
            }
            const auto submenu = submenus.find(entry.parent);
            QMenu *parent = submenu == submenus.end() ? nullptr : submenu->second;
            QAction *action =
                parent ? parent->addAction(qt(entry.caption)) : m_main.menuBar()->addAction(qt(entry.caption));
            action->setObjectName(qt(entry.name));
            if (const CatalogEntry *window = findWindow(entry.window))
                QObject::connect(action, &QAction::triggered, [this, window] { choose(*window); });
        }
        placeWindow(m_main, design.window, m_main.menuBar()->sizeHint().height());
        m_main.show();
    }

    // As the program's menu: a calculator sheet takes Form1's place, a
    // reference sheet shows beside it.
    void choose(const CatalogEntry &entry)
    {
        open(entry);
        if (entry.kind == WindowKind::Calculator)
            m_main.hide();
    }

    QWidget &open(const CatalogEntry &entry)
    {
        std::unique_ptr<QWidget> &window = m_windows[entry.name];
        if (!window) {
            window = std::make_unique<QWidget>();
            buildBare(*window, *entry.design);
            placeWindow(*window, *entry.design);
            window->setAttribute(Qt::WA_ShowWithoutActivating, entry.kind == WindowKind::Reference);
        }
        window->show();
        window->raise();
        if (!window->testAttribute(Qt::WA_ShowWithoutActivating))
            window->activateWindow();
        return *window;
    }

    // A calculator sheet's Exit.
    void exit(const CatalogEntry &entry)
    {
        m_windows.at(entry.name)->hide();
        m_main.show();
        m_main.activateWindow();
    }

    // Every clock label shows a time, as the program's do once they have ticked.
    void showTimes()
    {
        for (const CatalogEntry &entry : everyWindow()) {
            QWidget *window = entry.kind == WindowKind::Main ? &m_main : m_windows.at(entry.name).get();
            if (!entry.clockLabel.empty())
                window->findChild<QLabel *>(qt(entry.clockLabel))->setText(showclock(QTime::currentTime()));
        }
    }

private:
    QMainWindow m_main;
    std::map<std::string_view, std::unique_ptr<QWidget>> m_windows;
};

} // namespace

int main(int argc, char *argv[])
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--list") {
        for (const CatalogEntry &entry : everyWindow())
            if (!entry.menuEntry.empty())
                std::printf("%.*s %.*s\n", int(entry.menuEntry.size()), entry.menuEntry.data(), int(entry.name.size()),
                            entry.name.data());
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The same start-up as the program's (fonts, accessibility, Qt's own
    // texts), so that only the building of a window differs.
    installInterface();

    BareWindows windows;
    if (mode == "--every-window" || mode == "--all-on-screen") {
        for (const CatalogEntry &entry : everyWindow())
            if (entry.kind == WindowKind::Reference)
                windows.choose(entry);
        for (const CatalogEntry &entry : everyWindow()) {
            if (entry.kind != WindowKind::Calculator)
                continue;
            if (mode == "--all-on-screen") {
                windows.open(entry);
                continue;
            }
            windows.choose(entry);
            QApplication::processEvents();
            windows.exit(entry);
            QApplication::processEvents();
        }
        windows.showTimes();
    }
    return QApplication::exec();
}
