#include "ui/accessibility.h"

#include "ui/frame_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace roadworks {
namespace {

// Qt would present a frame as a plain border, and a top-level QWidget as a
// filler without a place among the desktop's windows.
QAccessibleInterface *presentOwnWidgets(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String(FrameBox::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (className.startsWith(QLatin1String("roadworks::")) && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibility() { QAccessible::installFactory(presentOwnWidgets); }

} // namespace roadworks
