#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace roadworks {

// Writes a file whole or not at all, the one way the program writes a file:
// `write` fills a temporary file beside it, which then takes its place, and
// returns whether it made its content. The file keeps its permissions, a link
// keeps pointing at it; a read-only file, and a path that is no regular file
// (a folder, a device, a pipe), are refused, never replaced. Returns empty,
// or why not, with a file that was there as it was.
QString writeWhole(const QString &path, const std::function<bool(QIODevice &)> &write);

// writeWhole, its failure told in a warning box, "无法写入文件：PATH（REASON）".
// Returns whether the file was written.
bool saveFile(const QString &path, const std::function<bool(QIODevice &)> &write);

} // namespace roadworks
