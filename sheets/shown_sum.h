#pragma once

#include <string>
#include <string_view>

namespace roadworks {

// A 合计, the one rule for every sum of results (roadcalc --total, a job's
// summaries): it adds the number readnum reads from each result's text as
// shown, one IEEE addition at a time in the order given, so that the sum is
// the one a user would get adding up the shown column. A sum beyond the
// double range is refused: shown() is then empty.
class ShownSum
{
public:
    void add(std::string_view shownText);

    bool finite() const;

    // shownum of the sum; empty when it is beyond the double range.
    std::string shown() const;

private:
    double m_sum = 0;
};

} // namespace roadworks
