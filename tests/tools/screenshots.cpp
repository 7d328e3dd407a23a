// Opens every window of the program as a user would and saves a picture of
// the screen around each, with no other window on it: `screenshots DIR [WINDOW...]`, under a real X
// server (xvfb-run) so that fonts and frames render as on a desktop. Four
// scenes of cjsl follow the windows: an input read only in part with its
// tooltip (partly-read), a thickness typed in centimetres with its tooltip
// (thickness), the negative-result box (warning) and a text box's context menu
// (context-menu).
#include "app/main_window.h"
#include "app/window_keeper.h"
#include "sheets/catalog.h"
#include "ui/startup.h"
#include "ui/text.h"

#include "shot.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <initializer_list>

namespace {

void save(const QDir &dir, const QString &name, std::initializer_list<QWidget *> scene)
{
    roadworks::saveAlone(dir.filePath(name + QStringLiteral(".png")), scene);
}

void calculate(QWidget *sheet, const std::map<QString, QString> &texts)
{
    for (const auto &[field, text] : texts)
        sheet->findChild<QLineEdit *>(field)->setText(text);
    for (QPushButton *button : sheet->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("计算"))
            button->click();
}

// The scenes of cjsl, each saved while it is on screen.
void saveScenes(roadworks::WindowKeeper &windows, const QDir &dir)
{
    QWidget *sheet = windows.open(QStringLiteral("cjsl"));
    QTest::qWait(600);
    auto *lane = sheet->findChild<QLineEdit *>(QStringLiteral("cdmj"));
    auto *asphalt = sheet->findChild<QLineEdit *>(QStringLiteral("xlsdw"));

    calculate(sheet, {{"cdmj", "1000平方米"}, {"cscd", "200"}, {"rxdmj", "500"}, {"zbpscd", "100"}, {"xlsdw", "3.5"}});
    for (QLineEdit *field : {lane, asphalt}) {
        QToolTip::showText(field->mapToGlobal(QPoint(4, field->height())), field->toolTip(), field);
        QTest::qWait(800);
        save(dir, field == lane ? QStringLiteral("partly-read") : QStringLiteral("thickness"), {sheet});
        QToolTip::hideText();
        QTest::qWait(300);
    }
    sheet->findChild<QLineEdit *>(QStringLiteral("xlsdw"))->setText(QStringLiteral("0.035"));

    // The box is modal: it is saved and answered from a timer while it is up.
    QTimer::singleShot(800, [&] {
        QWidget *box = QApplication::activeModalWidget();
        save(dir, QStringLiteral("warning"), {sheet, box});
        qobject_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
    });
    calculate(sheet, {{"cdmj", "50"}});

    QMenu *menu = lane->createStandardContextMenu();
    menu->popup(lane->mapToGlobal(QPoint(10, lane->height() / 2)));
    QTest::qWait(800);
    save(dir, QStringLiteral("context-menu"), {sheet, menu});
    menu->close();
    delete menu;
    sheet->hide();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    roadworks::installInterface();
    const QStringList args = QApplication::arguments();
    const QDir dir(args.value(1, QStringLiteral(".")));
    QStringList names = args.mid(2);
    if (names.isEmpty()) {
        for (const roadworks::CatalogEntry &entry : roadworks::everyWindow())
            names << roadworks::qstr(entry.name);
        names << QStringLiteral("scenes");
    }

    roadworks::WindowKeeper windows;
    windows.main().show();
    QTest::qWait(1300); // one clock tick
    for (const QString &name : names) {
        if (name == QLatin1String("scenes")) {
            saveScenes(windows, dir);
            continue;
        }
        QWidget *window = name == windows.main().objectName() ? &windows.main() : windows.open(name);
        if (!window)
            continue;
        QTest::qWait(1200);
        save(dir, name, {window});
        if (window != &windows.main())
            window->hide();
    }
    return 0;
}
