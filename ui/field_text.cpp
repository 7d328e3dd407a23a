#include "ui/field_text.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace roadworks {
namespace {

constexpr char kMarkName[] = "partlyReadMark";
constexpr int kMarkSize = 7; // logical pixels, as Excel marks a cell

// The triangle itself: it takes no input and no room, and leaves with the
// field's next change of text, restoring what the field said before.
class PartlyReadMark : public QWidget
{
public:
    PartlyReadMark(QLineEdit &field, const QString &words)
        : QWidget(&field), m_toolTip(field.toolTip()), m_description(field.accessibleDescription())
    {
        setObjectName(QLatin1String(kMarkName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(1, 1, kMarkSize, kMarkSize);
        field.setToolTip(words);
        field.setAccessibleDescription(m_description.isEmpty() ? words : m_description + QStringLiteral("，") + words);
        QObject::connect(&field, &QLineEdit::textChanged, this, [this, &field] {
            field.setToolTip(m_toolTip);
            field.setAccessibleDescription(m_description);
            QObject::disconnect(&field, nullptr, this, nullptr);
            setObjectName(QString());
            hide();
            deleteLater();
        });
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath corner;
        corner.moveTo(0, 0);
        corner.lineTo(kMarkSize, 0);
        corner.lineTo(0, kMarkSize);
        corner.closeSubpath();
        painter.fillPath(corner, QColor(0x1e, 0x8c, 0x45));
    }

private:
    QString m_toolTip;
    QString m_description;
};

PartlyReadMark *markOf(const QLineEdit &field)
{
    return field.findChild<PartlyReadMark *>(QLatin1String(kMarkName), Qt::FindDirectChildrenOnly);
}

} // namespace

void writeField(QLineEdit &field, const QString &text)
{
    field.setText(text);
    field.setCursorPosition(0);
}

void markPartlyRead(QLineEdit &field, const QString &numberUsed)
{
    if (markOf(field))
        return;
    new PartlyReadMark(field, QStringLiteral("按 %1 计算").arg(numberUsed));
}

bool isMarkedPartlyRead(const QLineEdit &field) { return markOf(field) != nullptr; }

} // namespace roadworks
