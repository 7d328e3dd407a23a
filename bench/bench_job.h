/*
 * Makes a repeatable job of the requested number of sections for benchmarks; a count of zero or
 * less gives an empty one.
 */
#pragma once

#include "jobs/job.h"
#include "sheets/catalog.h"

#include <string>

namespace roadworks {

// Section i: a sheet in turn, its defaults with the first few inputs varied.
inline Job benchJob(int sections)
{
    Job job;
    const auto sheets = calculatorSheets();
    for (int i = 0; i < sections; ++i) {
        const CalculatorSheet &sheet = *sheets[std::size_t(i) % sheets.size()];
        Texts texts = defaults(sheet);
        int varied = 0;
        for (Slot slot = 0; slot < sheet.fields.size() && varied < 4; ++slot)
            if (!sheet.window.find(sheet.fields[slot])->result) {
                // Stays within 100 to 999: section 2's second varied input gets 100 + (14 + 13) %
                // 900 = 127.
                texts[slot] = std::to_string(100 + (i * 7 + varied * 13) % 900);
                ++varied;
            }
        // Section 23 is named "K2+160～".
        job.sections.push_back(
            sectionOf(sheet, "K" + std::to_string(i / 10) + "+" + std::to_string(100 + i % 10 * 20) + "～", texts));
    }
    return job;
}

} // namespace roadworks
