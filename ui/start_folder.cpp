/*
 * Chooses the folder and the file name that a save dialog is offered. A folder is tested on disk
 * each time it is asked for, and one that fails gives way to the next choice, down to the home
 * folder, which is returned untested.
 */
#include "ui/start_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace roadworks {
namespace {

QString &lastExport()
{
    static QString folder;
    return folder;
}

bool isFolder(const QString &folder) { return !folder.isEmpty() && QFileInfo(folder).isDir(); }

} // namespace

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return isFolder(documents) ? documents : QDir::homePath();
}

QString folderBeside(const QString &file)
{
    const QString folder = file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
    return isFolder(folder) ? folder : documentsFolder();
}

QString exportFolder(const QString &first)
{
    if (isFolder(lastExport()))
        return lastExport();
    return isFolder(first) ? first : documentsFolder();
}

void rememberExport(const QString &file) { lastExport() = QFileInfo(file).absolutePath(); }

QString fileNameOf(QString name, const QString &fallback)
{
    for (QChar &c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    // `last` is one past the end of what is kept: " a:b. " is by now " a_b. ", and 1 and 4 cut out
    // "a_b". For ".." `first` reaches 2, equal to `last`, so `fallback` is returned.
    qsizetype first = 0, last = name.size();
    while (first < last && (name[first] == QLatin1Char('.') || name[first] == QLatin1Char(' ')))
        ++first;
    while (last > first && (name[last - 1] == QLatin1Char('.') || name[last - 1] == QLatin1Char(' ')))
        --last;
    name = name.mid(first, last - first);
    return name.isEmpty() ? fallback : name;
}

} // namespace roadworks
