#pragma once

#include <string>
#include <string_view>

namespace roadworks {

// The label offered for the section after one labelled `last`: a stretch
// "K0+000～K0+180" is followed by one as long, "K0+180～K0+360", written
// the same way (the separator, the digits of the metres, any text around
// it); a label that holds no such stretch is offered as it is.
std::string nextLabel(std::string_view last);

} // namespace roadworks
