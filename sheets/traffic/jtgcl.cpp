#include "sheets/traffic/jtgcl.h"

namespace roadworks {

bool calculateJtgcl(Steps &s)
{
    // A dashed line is painted over 0.4 of its length.
    s.write("Text7", (s.read("Text5") * s.read("Text3")) * 0.4);
    s.write("Text8", s.read("Text6") * s.read("Text4"));
    s.write("Text9", s.read("Text12") * 0.4);
    // Square metres per straight, turn and straight-and-turn arrow and per diamond.
    s.write("Text10", ((((s.read("Text1") * 0.54) + (s.read("Text2") * 0.75)) + (s.read("Text13") * 0.986)) +
                       (s.read("Text14") * 1.25)) +
                          s.read("Text15"));
    // Read back from the fields, so the total adds up the figures the user sees.
    s.write("Text11", ((s.read("Text7") + s.read("Text8")) + s.read("Text9")) + s.read("Text10"));

    // The sheet tests no result for a negative value.
    return false;
}

} // namespace roadworks
