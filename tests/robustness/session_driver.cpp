// Loaded into the real program with LD_PRELOAD, to play a user's session
// through its windows while strace watches: the program itself reads no
// command line and no file that could script it. Once the program's event
// loop runs, it opens every window from the menu, types, pastes, calculates
// (with a negative result and a refusal among them), clears, exits each
// sheet, closes the reference sheets and ends the program through its menu.
// Only Qt and the windows' object names are used, as a user sees them.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

struct Lost {
    QString what;
};

QWidget *window(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == name)
            return top;
    throw Lost{QStringLiteral("no window ") + name};
}

template <typename Widget>
Widget *child(QWidget *parent, const QString &name)
{
    if (auto *widget = parent->findChild<Widget *>(name))
        return widget;
    throw Lost{parent->objectName() + QStringLiteral(" has no ") + name};
}

QPushButton *captioned(QWidget *parent, const QString &caption)
{
    for (QPushButton *button : parent->findChildren<QPushButton *>())
        if (button->text() == caption)
            return button;
    throw Lost{parent->objectName() + QStringLiteral(" has no button ") + caption};
}

void choose(const QString &entry)
{
    auto *main = qobject_cast<QMainWindow *>(window(QStringLiteral("Form1")));
    if (!main)
        throw Lost{QStringLiteral("Form1 is no main window")};
    child<QAction>(main->menuBar(), entry)->trigger();
}

void type(QWidget *sheet, const QString &field, const QString &text)
{
    QLineEdit *edit = child<QLineEdit>(sheet, field);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

struct Sheet {
    const char *entry;
    const char *name;
    std::vector<std::pair<const char *, const char *>> good;
    std::pair<const char *, const char *> negative;
    std::pair<const char *, const char *> refused;
};

const std::vector<Sheet> &sheets()
{
    static const std::vector<Sheet> all = {
        {"dlgcl",
         "cjsl",
         {{"cdmj", "1000"}, {"cscd", "200"}, {"rxdmj", "500"}, {"zbpscd", "100"}},
         {"cdmj", "50"},
         {"htdw", "1e308"}},
        {"dljs2",
         "dl2",
         {{"Text1", "1000"}, {"Text3", "200"}, {"Text39", "500"}, {"Text40", "150"}},
         {"Text39", "-5"},
         {"Text5", "1e308"}},
        {"jtl",
         "jtgcl",
         {{"Text3", "250"}, {"Text4", "120"}, {"Text12", "96"}},
         {"Text3", "-100"},
         {"Text14", "1.7e308"}},
        {"tscl",
         "tsldcl",
         {{"Text1", "1200"}, {"Text2", "3.5"}, {"Text3", "1.2"}, {"Text4", "5.2"}},
         {"Text4", "0.5"},
         {"Text2", "1e400"}},
    };
    return all;
}

int g_boxes = 0;

void answerBoxes()
{
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && box->isVisible()) {
        ++g_boxes;
        box->button(QMessageBox::Ok)->click();
    }
}

void play()
{
    auto *answerer = new QTimer(qApp);
    answerer->setInterval(0);
    QObject::connect(answerer, &QTimer::timeout, answerBoxes);
    answerer->start();

    // The clock's first tick, so that showing the time is part of the session.
    QLabel *clock = child<QLabel>(window(QStringLiteral("Form1")), QStringLiteral("Label1"));
    const bool ticked = QTest::qWaitFor([clock] { return !clock->text().isEmpty(); }, 3000);

    int calculations = 0;
    for (const Sheet &sheet : sheets()) {
        choose(QString::fromLatin1(sheet.entry));
        QWidget *shown = window(QString::fromLatin1(sheet.name));
        for (const auto &[field, text] : sheet.good)
            type(shown, QString::fromLatin1(field), QString::fromUtf8(text));
        QGuiApplication::clipboard()->setText(QStringLiteral("１２．５"));
        QLineEdit *first = child<QLineEdit>(shown, QString::fromLatin1(sheet.good.front().first));
        QTest::keyClick(first, Qt::Key_V, Qt::ControlModifier);
        for (const auto &[field, text] : {sheet.good.front(), sheet.negative, sheet.refused}) {
            type(shown, QString::fromLatin1(field), QString::fromUtf8(text));
            QTest::mouseClick(captioned(shown, QStringLiteral("计算")), Qt::LeftButton);
            ++calculations;
        }
        QTest::mouseClick(captioned(shown, QStringLiteral("清除")), Qt::LeftButton);
        if (calculations % 2)
            shown->close();
        else
            QTest::mouseClick(captioned(shown, QStringLiteral("退出")), Qt::LeftButton);
    }
    for (const char *entry : {"pdzl", "xinxi", "dlj"})
        choose(QString::fromLatin1(entry));
    for (const char *name : {"Form2", "xx", "dl"})
        window(QString::fromLatin1(name))->close();

    answerer->stop();
    std::fprintf(stderr, "session: %d calculations, %d message boxes answered, the clock %s\n", calculations, g_boxes,
                 ticked ? "ticked" : "never ticked");
    choose(QStringLiteral("tc"));
}

void start()
{
    QTimer::singleShot(0, qApp, [] {
        try {
            play();
        } catch (const Lost &lost) {
            std::fprintf(stderr, "session: %s\n", qPrintable(lost.what));
            QCoreApplication::exit(2);
        }
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
