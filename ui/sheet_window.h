#pragma once

#include "sheets/sheet.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace roadworks {

class Clock;

// A calculator sheet's window, built from the sheet's table: Calculate reads
// every text box, runs the sheet's calculation and writes back what it
// changed; Clear and Exit follow the sheet's own lists and order.
class SheetWindow : public QWidget
{
    Q_OBJECT

public:
    SheetWindow(const CalculatorSheet &sheet, std::function<void()> showMain);

    const CalculatorSheet &sheet() const { return m_sheet; }
    Clock *clock() const { return m_clock; }

public slots:
    void calculate();
    void clear();
    void exit();

protected:
    // The frame's close box does what Exit does; otherwise the main window
    // would stay hidden with nothing on screen.
    void closeEvent(QCloseEvent *event) override;

private:
    QLineEdit *field(std::string_view name) const;
    void markPartlyReadInputs(const Fields &texts);

    const CalculatorSheet &m_sheet;
    std::function<void()> m_showMain;
    QHash<QString, QLineEdit *> m_fields;
    Clock *m_clock = nullptr;
};

} // namespace roadworks
