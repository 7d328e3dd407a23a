#pragma once

#include <QMainWindow>

class QLabel;

namespace roadworks {

class Clock;
class WindowKeeper;

// Form1: the menu that opens every other window, the colour-cycling clock,
// the welcome picture and the Exit button.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(WindowKeeper &windows);

    Clock *clock() const { return m_clock; }
    QLabel *clockLabel() const { return m_clockLabel; }

protected:
    // The close box ends the program, as Exit does.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();

    WindowKeeper &m_windows;
    QLabel *m_clockLabel = nullptr;
    Clock *m_clock = nullptr;
};

} // namespace roadworks
