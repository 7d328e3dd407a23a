#pragma once

#include <QString>

class QLineEdit;

namespace roadworks {

// Puts a text into a field as Calculate and Clear write it: shown from its
// first character, as a freshly opened window shows its defaults. A text
// wider than the field would otherwise show its tail ("60.961875" of
// "-1160.961875") and be read as another number.
void writeField(QLineEdit &field, const QString &text);

// Marks an input whose text readnum reads only in part ("1,000" reads 1): a
// small triangle in the field's top-left corner, over nothing that moves, and
// "按 1 计算" as its tooltip and at the end of its accessible description. The
// mark goes as soon as the field's text changes.
void markPartlyRead(QLineEdit &field, const QString &numberUsed);
bool isMarkedPartlyRead(const QLineEdit &field);

} // namespace roadworks
