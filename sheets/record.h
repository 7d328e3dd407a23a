#pragma once

#include "sheets/design.h"
#include "sheets/fields.h"
#include "sheets/term.h"

#include <string>
#include <string_view>
#include <vector>

namespace roadworks {

// A field that a Calculate read as the user left it.
struct RecordedInput {
    Slot slot = 0;
    std::string field;
    std::string text;
    double value = 0;
};

// One row of the calculation sheet's table (序号 | 项目 | 计算式 | 工程量 | 单位):
// a result, or a whole number worked out on the way. The 计算式 is the
// formula in captions and below it the same formula in the numbers used,
// with every rounding it takes said where it happens
// ("5.20057 − 0.505 − 0.4 = 4.29557 ≈ 4.2956（保留四位小数）",
// "取整(1036.5) = 1036（四舍六入五成双）"); a copy has no second line. The
// 工程量 is the text as the field shows it; the unit is empty where that text
// is not a number.
struct CalculationRow {
    std::string item; // the field's name, group and caption ("机动车道 细粒式沥青")
    std::string captions;
    std::string numbers;
    std::string quantity;
    std::string unit;
    std::string field; // the text box written; empty for a whole number on the way

    bool operator==(const CalculationRow &) const = default;
};

// What the steps of one Calculate did, as they did it, for the calculation
// sheet (计算书). Only a Calculate that is asked to record fills one.
struct Record {
    explicit Record(const WindowDesign &window) : design(window) {}

    const WindowDesign &design;
    std::vector<RecordedInput> inputs; // in the order first read
    std::vector<Slot> written;         // the fields the steps wrote, by slot
    std::vector<CalculationRow> rows;  // one per result, and per whole number
    // The names of the results the negative warning tests, as quantityName
    // gives them (its table lives as long as the program).
    std::vector<std::string_view> checked;
    Formulas formulas; // the terms' formulas
    // How many numbers the steps read from fields (readnum) and wrote into
    // them (shownum or showpattern; a copy is neither): the work of a
    // Calculate, the same whether it records or not.
    int numbersRead = 0;
    int numbersWritten = 0;

    bool wrote(Slot field) const { return m_written.test(field); }
    void noteWrite(Slot field);
    // The field's text and value, the first time it is read and only if no
    // step wrote it before.
    void noteInput(Slot field, std::string_view name, const std::string &text, double value);

private:
    SlotSet m_written;
    SlotSet m_inputs;
};

} // namespace roadworks
