/*
 * Builds a sheet on the first call and returns it on later ones.
 */
#include "sheets/road/dl2.h"

namespace roadworks {

const CalculatorSheet &dl2Sheet()
{
    static const CalculatorSheet sheet{
        .window = {.name = "dl2"},
        .calculate = calculateDl2,
    };
    return sheet;
}

} // namespace roadworks
