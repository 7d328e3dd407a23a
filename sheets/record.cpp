#include "sheets/record.h"

#include <algorithm>

namespace roadworks {

bool Record::wrote(std::string_view field) const
{
    return std::find(written.begin(), written.end(), field) != written.end();
}

void Record::noteInput(std::string_view field, const std::string &text, double value)
{
    if (wrote(field))
        return;
    const auto same = [&](const RecordedInput &input) { return input.field == field; };
    if (std::none_of(inputs.begin(), inputs.end(), same))
        inputs.push_back({std::string(field), text, value});
}

} // namespace roadworks
