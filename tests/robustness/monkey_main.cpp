// The GUI monkey: monkey [--actions N] [--seed N|time]
// (or ROADWORKS_MONKEY_ACTIONS, ROADWORKS_MONKEY_SEED). A failure prints the
// seed and the action that broke the program; the same seed replays it.

#include "monkey.h"

#include "ui/startup.h"

#include <QApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr long kDefaultActions = 20000;
constexpr std::uint64_t kDefaultSeed = 20261221;

std::string option(int argc, char **argv, const char *name, const char *variable)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name)
            return argv[i + 1];
    const char *value = std::getenv(variable);
    return value ? value : "";
}

// The offscreen platform says so each time a window is raised; a walk raises
// thousands, and the report would drown.
QtMessageHandler standardHandler = nullptr;

void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        standardHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    standardHandler = qInstallMessageHandler(quietPlatform);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    roadworks::installInterface();

    const std::string actionsText = option(argc, argv, "--actions", "ROADWORKS_MONKEY_ACTIONS");
    const std::string seedText = option(argc, argv, "--seed", "ROADWORKS_MONKEY_SEED");
    const long actions = actionsText.empty() ? kDefaultActions : std::stol(actionsText);
    std::uint64_t seed = kDefaultSeed;
    if (seedText == "time")
        seed = std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    else if (!seedText.empty())
        seed = std::stoull(seedText);

    QElapsedTimer clock;
    clock.start();
    bool passed = false;
    try {
        roadworks::robustness::Walk walk(seed);
        passed = walk.run(actions);
    } catch (const roadworks::robustness::Failure &failure) {
        std::fprintf(stderr, "monkey: FAILED with seed %llu at start-up: %s\n", static_cast<unsigned long long>(seed),
                     qPrintable(failure.problem));
    }
    // QString::number, not printf: Qt has set the C locale from the environment.
    std::fprintf(stderr, "monkey: %s s\n", qPrintable(QString::number(double(clock.elapsed()) / 1000.0, 'f', 1)));
    return passed ? 0 : 1;
}
