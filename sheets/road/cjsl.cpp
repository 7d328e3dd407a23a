#include "sheets/road/cjsl.h"

namespace roadworks {

bool calculateCjsl(Steps &s)
{
    // Kerb length, lane area and base area are whole numbers.
    const Term K = s.whole(s.read("cscd"));
    s.write("pssl", K);
    s.copy("pssl", "cssl");
    s.copy("zbpscd", "zbpssl");

    const Term A = s.whole(s.read("cdmj"));
    const Term P = A - K * 0.35;
    s.write("xlslqsl", P);
    s.write("zlslqsl", P);
    s.write("xfcsl", P);

    const Term T = s.read("zlsdw") + s.read("xlsdw") + s.read("xfcdw") + s.read("ehssdw");
    const Term B = s.whole(((T - 0.175) / 2 + 0.3) * K + A, "ehsssl");
    s.writePattern("ehsssl", B, Pattern::TwoToThreeDecimals);

    s.write("htsl", (s.read("htdw") / 2 + 0.1) * K + B);
    s.write("hnthjsl", K * 0.036875 + s.read("zbpscd") * 0.021);
    s.write("dbmjsl", s.read("rxdmj") - K * 0.125 - s.read("zbpscd") * 0.12);
    s.copy("dbmjsl", "sjsl");
    s.copy("dbmjsl", "xshntsl");
    s.copy("rxdmj", "shtsl");

    return s.anyNegative({"xlslqsl", "zlslqsl", "xfcsl", "dbmjsl"});
}

} // namespace roadworks
