#include "fixture.h"

#include <QMenuBar>

namespace roadworks::testing {

void BoxCatcher::answer()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    SeenBox seen{box->windowTitle(), box->text(), box->icon(), int(box->buttons().size()), {}, {}};
    for (QAbstractButton *button : box->buttons())
        seen.buttonTexts << button->text();
    if (m_watched)
        seen.fieldsMeanwhile = fieldTexts(m_watched);
    m_boxes.append(seen);
    box->button(QMessageBox::Ok)->click();
}

std::map<QString, QString> fieldTexts(QWidget *window)
{
    std::map<QString, QString> texts;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        texts[edit->objectName()] = edit->text();
    return texts;
}

QLineEdit *fieldOf(QWidget *window, const QString &name) { return window->findChild<QLineEdit *>(name); }

QPushButton *buttonOf(QWidget *window, const QString &name) { return window->findChild<QPushButton *>(name); }

QPushButton *buttonCaptioned(QWidget *window, const QString &caption)
{
    for (QPushButton *button : window->findChildren<QPushButton *>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

void press(QWidget *window, const QString &caption)
{
    QTest::mouseClick(buttonCaptioned(window, caption), Qt::LeftButton);
}

void typeInto(QWidget *window, const QString &field, const QString &text)
{
    QLineEdit *edit = fieldOf(window, field);
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    // Key events that carry their text, as an input method delivers full-width
    // and other non-ASCII characters.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        const Qt::Key key =
            character.at(0).unicode() < 0x80 ? Qt::Key(character.at(0).toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, edit, key, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, edit, key, character, Qt::NoModifier);
        i += length - 1;
    }
}

void typeAll(QWidget *window, const std::map<QString, QString> &texts)
{
    for (const auto &[field, text] : texts)
        typeInto(window, field, text);
}

QAction *menuAction(roadworks::Windows &windows, const QString &name)
{
    return windows.main().menuBar()->findChild<QAction *>(name);
}

void addWindowRows(std::optional<WindowKind> kind)
{
    QTest::addColumn<QString>("window");
    for (const CatalogEntry &entry : everyWindow())
        if (!kind || entry.kind == *kind)
            QTest::newRow(entry.name.data()) << QString::fromUtf8(entry.name.data(), qsizetype(entry.name.size()));
}

QWidget *openFromMenu(Windows &windows, const QString &name)
{
    windows.main().show();
    const CatalogEntry *entry = findWindow(name.toStdString());
    if (!entry)
        return nullptr;
    if (entry->kind == WindowKind::Main)
        return &windows.main();
    menuAction(windows, QString::fromUtf8(entry->menuEntry.data(), qsizetype(entry->menuEntry.size())))->trigger();
    return windows.find(name);
}

QWidget *openWindow(Windows &windows, const QString &name)
{
    return name == windows.main().objectName() ? &windows.main() : windows.open(name);
}

bool activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

} // namespace roadworks::testing
