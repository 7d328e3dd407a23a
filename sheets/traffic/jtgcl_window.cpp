/*
 * Builds the jtgcl sheet on the first call and returns it afterwards.
 */
#include "sheets/traffic/jtgcl.h"

namespace roadworks {

const CalculatorSheet &jtgclSheet()
{
    static const CalculatorSheet sheet{
        .window = {.name = "jtgcl"},
        .calculate = calculateJtgcl,
    };
    return sheet;
}

} // namespace roadworks
