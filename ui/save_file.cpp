#include "ui/save_file.h"

#include "ui/message_box.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace roadworks {

QString writeWhole(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    // A link is followed; what it ends in must be a file, or nothing yet.
    const QFileInfo there(path);
    if (there.exists() && !there.isFile())
        return QStringLiteral("不是普通文件（文件夹、设备或管道）");
    QSaveFile file(path);
    // A write that fails is remembered by the file, and commit() refuses
    // then; a file left uncommitted takes its temporary file with it.
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const bool made = write(file);
    if (made && file.commit())
        return {};
    return file.error() == QFileDevice::NoError ? QStringLiteral("没有写出任何内容") : file.errorString();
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
