#include "ui/save_file.h"

#include "ui/message_box.h"

#include <QDir>
#include <QSaveFile>

namespace roadworks {

bool saveFile(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    QSaveFile file(path);
    // A write that fails is remembered by the file, and commit() refuses
    // then; a file left uncommitted takes its temporary file with it.
    if (file.open(QIODevice::WriteOnly) && write(file) && file.commit())
        return true;
    showMessage(QMessageBox::Warning,
                QStringLiteral("无法写入文件：%1（%2）").arg(QDir::toNativeSeparators(path), file.errorString()));
    return false;
}

} // namespace roadworks
