#include "sheets/steps.h"

#include "numeric/readnum.h"
#include "numeric/roundwhole.h"
#include "numeric/shownum.h"

#include <cmath>
#include <stdexcept>

namespace roadworks {

std::string &Steps::slot(std::string_view field)
{
    const auto found = m_fields.find(field);
    if (found == m_fields.end())
        throw std::logic_error("a calculation names a field its sheet lacks: " + std::string(field));
    return found->second;
}

const std::string &Steps::text(std::string_view field) const { return const_cast<Steps *>(this)->slot(field); }

double Steps::read(std::string_view field) const { return readnum(text(field)); }

void Steps::write(std::string_view field, double value)
{
    if (!std::isfinite(value))
        throw Refusal{std::string(kBeyondDoubleRange)};
    slot(field) = shownum(value);
}

void Steps::writePattern(std::string_view field, double value, Pattern pattern)
{
    if (!std::isfinite(value))
        throw Refusal{std::string(kBeyondDoubleRange)};
    slot(field) = showpattern(value, pattern);
}

void Steps::copy(std::string_view from, std::string_view to)
{
    std::string source = text(from);
    slot(to) = std::move(source);
}

double Steps::whole(double value) const
{
    const auto rounded = roundwhole(value);
    if (!rounded)
        throw Refusal{std::string(kBeyondDoubleRange)};
    return *rounded;
}

bool Steps::anyNegative(std::initializer_list<std::string_view> fields) const
{
    bool negative = false;
    for (std::string_view field : fields)
        negative = read(field) < 0.0 || negative;
    return negative;
}

} // namespace roadworks
