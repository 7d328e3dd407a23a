#include "sheets/road/dl2.h"

namespace roadworks {

bool calculateDl2(Steps &s)
{
    // Motor lanes: the surface layers stop 0.35 m short of the kerb; the base
    // and the sub-base reach past it by strips that grow with the layers above.
    s.write("Text6", s.read("Text1") - s.read("Text3") * 0.35);
    s.copy("Text6", "Text8");
    s.copy("Text6", "Text10");
    const Term motorLayers = ((s.read("Text5") + s.read("Text7")) + s.read("Text9")) + s.read("Text11");
    s.write("Text12", s.read("Text1") + ((motorLayers - 0.175) / 2 + 0.3) * s.read("Text3"));
    // The sub-base rests on the base area as shown, not on the exact sum.
    s.write("Text14", s.read("Text12") + (s.read("Text13") + 0.1) * s.read("Text3"));

    // Non-motor lanes, the same rule along their own kerb.
    s.write("Text16", s.read("Text2") - s.read("Text4") * 0.35);
    s.copy("Text16", "Text18");
    s.copy("Text16", "Text20");
    const Term nonMotorLayers = ((s.read("Text15") + s.read("Text17")) + s.read("Text19")) + s.read("Text21");
    s.write("Text22", s.read("Text2") + ((nonMotorLayers - 0.175) / 2 + 0.3) * s.read("Text4"));
    s.write("Text24", s.read("Text22") + (s.read("Text23") + 0.1) * s.read("Text4"));

    // Stones and sidewalk; the lengths are taken back from their fields as shown.
    s.write("Text27", s.read("Text3") + s.read("Text4"));
    s.copy("Text27", "Text28");
    s.write("Text29", s.read("Text25") + s.read("Text26"));
    s.write("Text32", (s.read("Text39") - s.read("Text40") * 0.125) - s.read("Text29") * 0.12);
    s.copy("Text32", "Text34");
    s.copy("Text32", "Text36");
    // The lime soil covers the sidewalk area exactly as it was typed.
    s.copy("Text39", "Text38");
    s.write("Text30", s.read("Text29") * 0.021 + s.read("Text27") * 0.036875);

    return s.anyNegative({"Text6", "Text8", "Text10", "Text12", "Text14", "Text16", "Text18", "Text20", "Text22",
                          "Text24", "Text27", "Text28", "Text29", "Text30", "Text32", "Text34", "Text36", "Text38"});
}

} // namespace roadworks
