#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace roadworks {

// Writes a file whole or not at all, the one way the program writes a file:
// `write` fills a temporary file beside it, which then takes its place, and
// returns whether it made its content. A file that cannot be written is told
// in a warning box, "无法写入文件：PATH（REASON）", and a file that was there
// stays as it was. Returns whether the file was written.
bool saveFile(const QString &path, const std::function<bool(QIODevice &)> &write);

} // namespace roadworks
