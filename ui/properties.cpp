#include "ui/properties.h"

#include "ui/twips.h"

#include <QLineEdit>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace roadworks {
namespace {

constexpr const char *kTag = "Tag";

// A text box draws its text in the Text role, everything else in WindowText.
QPalette::ColorRole textRole(const QWidget &control)
{
    return qobject_cast<const QLineEdit *>(&control) ? QPalette::Text : QPalette::WindowText;
}

} // namespace

QString tag(const QWidget &control) { return control.property(kTag).toString(); }

void setTag(QWidget &control, const QString &text) { control.setProperty(kTag, text); }

Bgr foreColor(const QWidget &control) { return toBgr(control.palette().color(textRole(control))); }

void setForeColor(QWidget &control, Bgr bgr)
{
    QPalette palette = control.palette();
    palette.setColor(textRole(control), fromBgr(bgr));
    control.setPalette(palette);
}

} // namespace roadworks
