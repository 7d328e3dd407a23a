#pragma once

#include "sheets/sheet.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace roadworks {

// What a column of a CSV header stands for. The one place that binds columns
// to the sheet's fields: by a field's name (cdmj), by its name as --help and
// screen readers give it, group then caption ("机动车道 细粒式沥青 厚度（米）"),
// or by its caption alone where no other field of the sheet has it. Captions
// match with blanks (space, tab, U+3000) left out and full-width ASCII forms
// as their ASCII twins and a closing colon dropped, so "厚度(米)" and
// "厚度（米）" are one, and "标线面积共计：" is "标线面积共计"; field names match
// exactly.
struct Column {
    enum class Kind { Field, SetAside, Label };
    Kind kind = Kind::Label;
    Slot box = 0; // a field: its slot
};

struct Header {
    std::vector<Column> columns;
    std::vector<std::size_t> labels; // the label columns, in input order
};

// The header's cells bound to the sheet's fields. warn and error, which
// roadcalc writes, are set aside; any other cell is a label, or with strict a
// UsageError. A field named twice and a caption that names more than one
// field are UsageErrors. `where` starts each message ("rows.csv, line 1").
Header bindHeader(const CalculatorSheet &sheet, std::span<const std::string> cells, bool strict,
                  const std::string &where);

// The header cell roadcalc writes for a text box: its name, or with captions
// its name as --help gives it (the name again when nothing names it).
std::string columnName(const CalculatorSheet &sheet, std::string_view box, bool captions);

} // namespace roadworks
