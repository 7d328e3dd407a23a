#include "sheets/special/tsldcl.h"

namespace roadworks {

bool calculateTsldcl(Steps &s)
{
    s.copy("Text1", "Text8");
    s.write("Text9", s.read("Text2") - s.read("Text3"));
    s.copy("Text2", "Text10");
    s.copy("Text3", "Text11");
    s.writePattern("Text12", (s.read("Text4") - s.read("Text6")) - s.read("Text7"), Pattern::ThreeToFourDecimals);
    // The rubble level and the lime-soil volume take the levels back from their
    // fields, not as computed, so the volume agrees with the levels on screen.
    s.write("Text13", s.read("Text9") + s.read("Text5"));
    s.write("Text14", s.read("Text1") * s.read("Text3"));
    s.write("Text15", s.read("Text1") * s.read("Text5"));
    s.write("Text16", s.read("Text1") * (s.read("Text12") - s.read("Text13")));

    // Levels and volumes may well be negative here; the sheet never warns.
    return false;
}

} // namespace roadworks
