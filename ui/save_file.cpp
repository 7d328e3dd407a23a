#include "ui/save_file.h"

#include "ui/message_box.h"

#include "jobs/job_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace roadworks {

QString writeWhole(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    // The one atomic write of the program: a temporary file beside the
    // target, filled here, flushed and renamed over it (or written over a
    // file of more than one name), as job files and workbooks are written.
    const std::string reason =
        replaceThrough(QDir::toNativeSeparators(path).toStdString(), [&write](const std::string &temporary) {
            QFile file(QString::fromStdString(temporary));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return file.errorString().toStdString();
            const bool made = write(file);
            file.close();
            if (file.error() != QFileDevice::NoError)
                return file.errorString().toStdString();
            return made ? std::string() : std::string("没有写出任何内容");
        });
    return QString::fromStdString(reason);
}

bool saveFile(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    const QString failed = writeWhole(path, write);
    if (failed.isEmpty())
        return true;
    showMessage(QMessageBox::Warning,
                QStringLiteral("无法写入文件：%1（%2）").arg(QDir::toNativeSeparators(path), failed));
    return false;
}

} // namespace roadworks
