#pragma once

#include <string_view>

namespace roadworks {

// What warnnegative says, in the box and in a calculation sheet alike.
inline constexpr std::string_view kNegativeResultWarning = "结果出现负数,请检查！";

} // namespace roadworks
