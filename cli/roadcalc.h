#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace roadworks {

// The whole of roadcalc: args without the program's name; in serves
// "--csv -". Returns the exit status: 0 when every Calculate ran, 3 when at
// least one was refused, 2 for a usage error (its message on err).
int runRoadcalc(std::span<const std::string> args, std::istream &in, std::ostream &out, std::ostream &err);

} // namespace roadworks
