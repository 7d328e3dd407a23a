#pragma once

#include "sheets/sheet.h"

#include <string>
#include <vector>

namespace roadworks {

// What a Calculate says, quietly, of an input it read: that readnum reads its
// text only in part ("1,000" is 1), or that a thickness in metres is above
// 1 m, as if typed in centimetres. The results stay as the steps compute them.
struct InputNote {
    Slot slot = 0;
    double value = 0; // the number used
    bool partlyRead = false;
    bool thickAsCentimetres = false;

    // "按 1 计算", "厚度 3.5 米？厘米请换算为米", or both, joined by "；".
    std::string words() const;
};

// The rule of which inputs get a note, for one sheet: worked out once from
// its table, then asked of every Calculate.
class InputNotes
{
public:
    explicit InputNotes(const CalculatorSheet &sheet);

    // The rule of a sheet of the catalog, worked out once and kept for every
    // Calculate after (the catalog's sheets live as long as the program).
    static const InputNotes &forSheet(const CalculatorSheet &sheet);

    // The notes on the inputs a Calculate read (`read`, from its outcome), in
    // Tab order. A result, a blank field and an untouched default get none.
    std::vector<InputNote> of(const Texts &given, const FieldsRead &read) const;

    // The note as a message names it: "侧石长度：“1,835.60” 只能读作 1",
    // "细粒式沥青 厚度（米）：“3.5”，厚度 3.5 米？厘米请换算为米".
    std::string message(const Texts &given, const InputNote &note) const;

    // Whether the text box holds a thickness in metres: its caption says 厚度
    // and its unit is 米.
    bool isThickness(Slot slot) const { return m_thicknesses.test(slot); }

private:
    const CalculatorSheet &m_sheet;
    Texts m_defaults;
    SlotSet m_inputs; // the text boxes no step writes
    SlotSet m_thicknesses;
};

} // namespace roadworks
