/*
 * Keeps writes and first reads by slot; a field written before its first read is a result read
 * back, not an input.
 */
#include "sheets/record.h"

namespace roadworks {

void Record::noteWrite(Slot field)
{
    written.push_back(field);
    m_written.set(field);
}

void Record::noteInput(Slot field, std::string_view name, const std::string &text, double value)
{
    if (m_written.test(field) || m_inputs.test(field))
        return;
    m_inputs.set(field);
    inputs.push_back({field, std::string(name), text, value});
}

} // namespace roadworks
