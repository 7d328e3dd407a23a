// Must not compile: a calculation that names a field its table lacks.
#include "sheets/steps.h"

namespace roadworks {

constexpr Control kControls[] = {textBox("cdmj", "", {})};
constexpr std::string_view kTabOrder[] = {"cdmj"};
constexpr auto &kFields = fieldsOf<kControls, kTabOrder>;

bool calculateMisspelled(Steps &steps)
{
    const StepsOf<kFields> s(steps);
#ifdef MISSPELLED
    s.write("cdmk", s.read("cdmj"));
#else
    s.write("cdmj", s.read("cdmj"));
#endif
    return false;
}

} // namespace roadworks
