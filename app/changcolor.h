#pragma once

#include <cstdint>

class QWidget;

namespace roadworks {

// Steps a label's colour number, kept as its tag text, to the argument that
// follows it among c1..c8 (c8 wraps to c1), leaves a tag that is none of them
// as it was, and then sets the label's text colour from its tag. Reads its
// arguments and never changes them.
void changcolor(QWidget &label, const std::int16_t &c1, const std::int16_t &c2, const std::int16_t &c3,
                const std::int16_t &c4, const std::int16_t &c5, const std::int16_t &c6, const std::int16_t &c7,
                const std::int16_t &c8);

} // namespace roadworks
