#pragma once

#include "rng.h"

#include <QString>

namespace roadworks::robustness {

// Texts a user might type or paste into a field, and some no user should:
// numbers at and past every limit of the sheets, full-width digits,
// right-to-left text, emoji, control characters, junk after a number, and
// long texts up to 100 000 characters.
class RandomTexts
{
public:
    static constexpr int kLongest = 100000;

    explicit RandomTexts(Rng &rng) : m_rng(rng) {}

    // Any text, long ones included.
    QString any();
    // A text short enough to be typed key by key.
    QString shortText();

private:
    QString limit();
    QString decimal();
    QString fullWidth();
    QString rightToLeft();
    QString emoji();
    QString controls();
    QString chinese();
    QString numberWithJunk();
    QString blank();
    QString longText();

    Rng &m_rng;
};

// The text cut to a readable preview, with its length and its unprintable
// characters written as escapes, for a failure report.
QString preview(const QString &text);

} // namespace roadworks::robustness
