#pragma once

#include <QApplication>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <initializer_list>

namespace roadworks {

// The screen around a window, with a margin where its frame's shadow falls.
inline QRect around(const QWidget *window) { return window->frameGeometry().adjusted(-8, -8, 8, 8); }

// Saves the area of the screen that the windows of `scene` cover, with
// nothing else of the program's on it: every other window is hidden first (a
// tooltip or a popup of the scene stays).
inline void saveAlone(const QString &file, std::initializer_list<QWidget *> scene)
{
    QRect area;
    for (QWidget *window : scene)
        area = area.united(around(window));
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && std::find(scene.begin(), scene.end(), window) == scene.end() &&
            window->windowType() != Qt::ToolTip && window->windowType() != Qt::Popup)
            window->hide();
    QTest::qWait(400);
    // Windows grabs nothing at all of an area that reaches past the screen.
    QScreen *screen = QGuiApplication::primaryScreen();
    area &= screen->geometry();
    screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(file);
}

} // namespace roadworks
