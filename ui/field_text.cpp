#include "ui/field_text.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>

namespace roadworks {
namespace {

constexpr char kMarkName[] = "inputMark";
constexpr int kMarkSize = 7; // logical pixels, as Excel marks a cell

// The triangle itself: it takes no input and no room, and leaves with the
// field's next change of text, restoring what the field said before.
class InputMark : public QWidget
{
public:
    InputMark(QLineEdit &field, const QString &words)
        : QWidget(&field), m_field(field), m_words(words), m_toolTip(field.toolTip()),
          m_description(field.accessibleDescription())
    {
        setObjectName(QLatin1String(kMarkName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(1, 1, kMarkSize, kMarkSize);
        field.setToolTip(words);
        field.setAccessibleDescription(m_description.isEmpty() ? words : m_description + QStringLiteral("，") + words);
        QObject::connect(&field, &QLineEdit::textChanged, this, &InputMark::remove);
        show();
    }

    const QString &words() const { return m_words; }

    void remove()
    {
        m_field.setToolTip(m_toolTip);
        m_field.setAccessibleDescription(m_description);
        QObject::disconnect(&m_field, nullptr, this, nullptr);
        setObjectName(QString());
        hide();
        deleteLater();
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
    QLineEdit &m_field;
    QString m_words;
    QString m_toolTip;
    QString m_description;
};

// The blink is the application's flash time, which Qt's text boxes follow at
// once; only the focused field blinks, so it is set to none while that field
// holds a long text, and given back when it no longer does.
class SteadyCaret : public QObject
{
public:
    explicit SteadyCaret(QLineEdit &field) : QObject(&field), m_field(field)
    {
        field.installEventFilter(this);
        QObject::connect(&field, &QLineEdit::textChanged, this, [this] { follow(m_field.hasFocus()); });
    }
    ~SteadyCaret() override { follow(false); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            follow(event->type() == QEvent::FocusIn);
        return false;
    }

private:
    void follow(bool focused)
    {
        const bool steady = focused && m_field.text().size() > kSteadyCaretCharacters;
        if (steady == m_steady)
            return;
        m_steady = steady;
        QStyleHints *hints = QGuiApplication::styleHints();
        if (steady) {
            m_flashTime = hints->cursorFlashTime();
            hints->setCursorFlashTime(0);
        } else {
            hints->setCursorFlashTime(m_flashTime);
        }
    }

    QLineEdit &m_field;
    bool m_steady = false;
    int m_flashTime = 0;
};

InputMark *markOf(const QLineEdit &field)
{
    return field.findChild<InputMark *>(QLatin1String(kMarkName), Qt::FindDirectChildrenOnly);
}

} // namespace

void writeField(QLineEdit &field, const QString &text)
{
    field.setText(text);
    field.setCursorPosition(0);
}

void markInput(QLineEdit &field, const QString &words)
{
    if (InputMark *mark = markOf(field)) {
        if (mark->words() == words)
            return;
        mark->remove();
    }
    new InputMark(field, words);
}

void unmarkInput(QLineEdit &field)
{
    if (InputMark *mark = markOf(field))
        mark->remove();
}

bool isMarked(const QLineEdit &field) { return markOf(field) != nullptr; }

void steadyCaretInLongText(QLineEdit &field) { new SteadyCaret(field); }

} // namespace roadworks
