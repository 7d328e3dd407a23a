#include "sheets/catalog.h"

#include "sheets/road/cjsl.h"
#include "sheets/road/dl2.h"
#include "sheets/special/tsldcl.h"
#include "sheets/traffic/jtgcl.h"

#include <array>

namespace roadworks {

std::span<const CalculatorSheet *const> calculatorSheets()
{
    static const std::array<const CalculatorSheet *, 4> sheets{&cjslSheet(), &dl2Sheet(), &jtgclSheet(),
                                                               &tsldclSheet()};
    return sheets;
}

const CalculatorSheet *findSheet(std::string_view name)
{
    for (const CalculatorSheet *sheet : calculatorSheets())
        if (sheet->window.name == name)
            return sheet;
    return nullptr;
}

} // namespace roadworks
