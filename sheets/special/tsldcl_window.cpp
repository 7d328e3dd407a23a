/*
 * Describes the tsldcl sheet by its window name and its calculation alone.
 */
#include "sheets/special/tsldcl.h"

namespace roadworks {

const CalculatorSheet &tsldclSheet()
{
    static const CalculatorSheet sheet{
        .window = {.name = "tsldcl"},
        .calculate = calculateTsldcl,
    };
    return sheet;
}

} // namespace roadworks
