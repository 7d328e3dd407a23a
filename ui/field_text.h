#pragma once

#include <QString>

class QLineEdit;

namespace roadworks {

// Puts a text into a field as Calculate and Clear write it: shown from its
// first character, as a freshly opened window shows its defaults. A text
// wider than the field would otherwise show its tail ("60.961875" of
// "-1160.961875") and be read as another number.
void writeField(QLineEdit &field, const QString &text);

// Marks an input that a Calculate has a quiet note on (sheets/input_notes.h:
// "按 1 计算", "厚度 3.5 米？厘米请换算为米"): a small triangle in the field's
// top-left corner, over nothing that moves, and the note's words as its
// tooltip and at the end of its accessible description. A mark with other
// words takes the place of the old one. The mark goes as soon as the field's
// text changes, or when unmarked.
void markInput(QLineEdit &field, const QString &words);

// A field drawn whole at every blink of its caret: with a page of text pasted
// into it, each repaint lays out every character, and the blink alone kept a
// core busy. While a field holding more than kSteadyCaretCharacters has the
// focus, the caret stays lit and does not blink; it blinks again when the
// focus or the text goes.
constexpr int kSteadyCaretCharacters = 10000;
void steadyCaretInLongText(QLineEdit &field);
void unmarkInput(QLineEdit &field);
bool isMarked(const QLineEdit &field);

} // namespace roadworks
