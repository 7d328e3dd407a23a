#include "ui/window_builder.h"

#include "ui/field_text.h"

#include "sheets/field_names.h"
#include "ui/bordered_label.h"
#include "ui/fonts.h"
#include "ui/frame_box.h"
#include "ui/properties.h"
#include "ui/text.h"
#include "ui/twips.h"

#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>
#include <QWidget>

#include <limits>

namespace roadworks {
namespace {

QWidget *makeLabel(const Control &row, const WindowDesign &design, QWidget *parent)
{
    auto *label = row.border ? new BorderedLabel(qstr(row.text), parent) : new QLabel(qstr(row.text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(design.labelsWrap);
    return label;
}

QWidget *makeTextBox(const Control &row, QWidget *parent)
{
    auto *edit = new QLineEdit(qstr(row.text), parent);
    // A text box holds whatever is typed or pasted; nothing is cut off.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setCursorPosition(0);
    steadyCaretInLongText(*edit);
    return edit;
}

// A picture may have a drawing twice as fine beside it (name@2x.png). On a
// screen of more than one device pixel to the pixel that one is shown, at the
// same size (its name gives it the ratio 2), so the picture stays sharp;
// Qt would otherwise enlarge the plain one pixel by pixel.
QPixmap pictureFor(const QString &path, qreal devicePixelRatio)
{
    if (devicePixelRatio > 1) {
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        const QString fine = path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
        if (QFile::exists(fine))
            return QPixmap(fine);
    }
    return QPixmap(path);
}

QWidget *makePicture(const Control &row, QWidget *parent)
{
    auto *box = new QLabel(parent);
    box->setPixmap(pictureFor(qstr(row.text), box->devicePixelRatioF()));
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setScaledContents(false);
    return box;
}

QWidget *makeFrame(const Control &row, const WindowDesign &design, QWidget *parent)
{
    auto *frame = new FrameBox(qstr(row.text), parent);
    QLabel *caption = frame->captionLabel();
    if (!design.frameCaptionFont.family.empty())
        caption->setFont(fontFor(design.frameCaptionFont));
    if (design.frameCaptionColor)
        setForeColor(*caption, *design.frameCaptionColor);
    caption->adjustSize();
    return frame;
}

QWidget *make(const Control &row, const WindowDesign &design, QWidget *parent)
{
    switch (row.kind) {
    case ControlKind::Label:
        return makeLabel(row, design, parent);
    case ControlKind::TextBox:
        return makeTextBox(row, parent);
    case ControlKind::Button:
        return new QPushButton(qstr(row.text), parent);
    case ControlKind::Picture:
        return makePicture(row, parent);
    case ControlKind::Frame:
        return makeFrame(row, design, parent);
    }
    return nullptr;
}

} // namespace

void buildControls(QWidget &client, const WindowDesign &design)
{

    QHash<QString, QWidget *> made;
    const auto find = [&](std::string_view name) { return made.value(qstr(name)); };

    // Frames first, so that the controls inside have their parent and lie above it.
    for (bool frames : {true, false}) {
        for (const Control &row : design.controls) {
            if ((row.kind == ControlKind::Frame) != frames)
                continue;
            QWidget *parent = row.parent.empty() ? &client : find(row.parent);
            Q_ASSERT(parent);
            QWidget *widget = make(row, design, parent ? parent : &client);
            widget->setObjectName(qstr(row.name));
            widget->setGeometry(pixels(row.at));
            if (!row.font.family.empty() || row.font.bold)
                widget->setFont(fontFor(row.font));
            if (row.color)
                setForeColor(*widget, *row.color);
            made.insert(widget->objectName(), widget);
        }
    }

    // A screen reader announces a text box by its name, then its description:
    // whether Calculate writes it, and its unit.
    for (const Control &row : design.controls) {
        QWidget *widget = find(row.name);
        if (!row.names.empty())
            qobject_cast<QLabel *>(widget)->setBuddy(find(row.names));
        if (row.kind == ControlKind::TextBox) {
            widget->setAccessibleName(qstr(fieldName(design, row.name)));
            QStringList about;
            if (row.result)
                about << QStringLiteral("结果");
            if (const std::string unit = fieldUnit(design, row.name); !unit.empty())
                about << qstr(unit);
            widget->setAccessibleDescription(about.join(QStringLiteral("，")));
        } else if (row.kind == ControlKind::Picture) {
            widget->setAccessibleName(qstr(row.words));
        } else if (row.kind == ControlKind::Label && spokenCaption(row) != row.text) {
            // On one line: many captions end in a line break. A label whose
            // caption changes (a clock) keeps being announced by its text.
            widget->setAccessibleName(qstr(spokenCaption(row)));
        } else if (row.kind == ControlKind::Button) {
            widget->setAccessibleName(qobject_cast<QPushButton *>(widget)->text());
        }
    }

    QWidget *previous = nullptr;
    for (std::string_view name : design.tabOrder) {
        QWidget *widget = find(name);
        widget->setFocusPolicy(Qt::StrongFocus);
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    if (!design.tabOrder.empty())
        find(design.tabOrder.front())->setFocus();

    if (!design.cancelButton.empty()) {
        auto *button = qobject_cast<QPushButton *>(find(design.cancelButton));
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), &client, nullptr, nullptr, Qt::WindowShortcut);
        QObject::connect(escape, &QShortcut::activated, button, &QPushButton::click);
    }
    client.resize(pixels(design.width), pixels(design.height));
}

void placeWindow(QWidget &window, const WindowDesign &design, int menuHeight)
{
    window.setObjectName(qstr(design.name));
    window.setWindowTitle(qstr(design.caption));
    if (!design.icon.empty())
        window.setWindowIcon(QIcon(qstr(design.icon)));
    const QSize size(pixels(design.width), pixels(design.height) + menuHeight);
    if (design.position)
        window.setGeometry(
            QRect(QPoint(pixels(design.position->left), pixels(design.position->top) - menuHeight), size));
    else
        window.resize(size);
}

} // namespace roadworks
