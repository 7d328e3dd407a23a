/*
 * Builds the texts the walk types and pastes, from fixed tables of awkward strings and from
 * numbers put together at random. any mixes long, joined and single texts, while shortText picks
 * one of the short kinds by weight. Every choice draws from the shared Rng, so adding, removing or
 * reordering a draw changes what a given seed produces from there on.
 */
#include "random_texts.h"

#include <array>

namespace roadworks::robustness {
namespace {

QString utf8(const char *text) { return QString::fromUtf8(text); }

// Each side of every limit the sheets have: the 16-bit range of roundshort
// (a half goes to the even neighbour), the double range, and texts that
// from_chars alone would take for numbers.
// clang-format off
constexpr std::array kLimits = {
    "32767.5",  "32767.4",   "32767.4999999", "32767",     "32768",     "32768.5",  "-32768.5",
    "-32768.6", "-32768.50001", "-32768",     "-32769",    "65535",     "-65536",   "1e308",
    "-1e308",   "1.7e308",   "-1.7e308",      "1.7976931348623157e308", "1.7976931348623159e308",
    "1e309",    "1e400",     "-1e400",        "1e-400",    "4.9e-324",  "2.2250738585072014e-308",
    "9e307",    "-0",        "-0.0",          "0",         "inf",       "-inf",     "nan",
    "NaN",      "infinity",  "1E3",           "1e",        "1e+",       "-",        ".",
    "-.",       "+5",        "0x1F",          "1,5",       "1 000",     "00000000000000000001",
};
// clang-format on

constexpr std::array kRightToLeft = {
    "١٢٣٫٤", // Arabic-Indic digits and decimal separator
    "۱۲۳",   // Extended Arabic-Indic digits
    "مساحة ١٠٠٠",
    "שלום 12",
    "\u202E1000\u202C", // right-to-left override around digits
    "\u200F-5",         // right-to-left mark before a sign
    "\u061C12.5",       // Arabic letter mark
    "12\u200E.5",
};

constexpr std::array kEmoji = {
    "😀", "🚧🚧", "1️⃣2️⃣", "👷🏽‍♀️", "🇨🇳", "12😀", "😀12", "🏗️3.5", "\U0001F9EE",
};

constexpr std::array kChinese = {
    "一千",
    "车道面积",
    "１２ｍ²",
    "约100",
    "１０００平方米",
    "米",
    "　１２",
    "计算结果超出数值范围，请检查输入！",
    "侧石长度超出计算范围（-32768～32767），请检查！",
};

// Kept as UTF-16 units and not as C strings, since the first entry is a null character, at which
// utf8 would stop reading.
constexpr std::array kControls = {
    u'\0',   u'\x01', u'\x07', u'\b',     u'\t',     u'\n',     u'\x0b',   u'\f',     u'\r',
    u'\x1b', u'\x7f', u'\x85', u'\u2028', u'\u2029', u'\uFEFF', u'\u200B', u'\u00AD',
};

QString digits(Rng &rng, int count)
{
    QString text;
    text.reserve(count);
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + rng.below(10));
    return text;
}

} // namespace

QString RandomTexts::limit() { return utf8(m_rng.pick(kLimits)); }

// Every part may be missing, so "-", "." and an exponent without digits before it come out as well
// as "-12.5e400". Exponents reach past 308, where a double overflows.
QString RandomTexts::decimal()
{
    QString text;
    if (m_rng.percent(40))
        text += u'-';
    text += digits(m_rng, m_rng.below(8));
    if (m_rng.percent(60))
        text += u'.' + digits(m_rng, m_rng.below(6));
    if (m_rng.percent(15)) {
        text += m_rng.percent(50) ? u'e' : u'E';
        if (m_rng.percent(50))
            text += m_rng.percent(50) ? u'-' : u'+';
        text += QString::number(m_rng.below(420));
    }
    return text;
}

QString RandomTexts::fullWidth()
{
    QString text = m_rng.percent(50) ? decimal() : limit();
    for (QChar &c : text) {
        // Both sources contain only ASCII digits, so the offset holds: '7' becomes 0xFF10 + 7 =
        // 0xFF17. Other characters, such as 'e', '+' and ',', keep their normal width.
        if (c.isDigit())
            c = QChar(0xFF10 + (c.unicode() - u'0'));
        else if (c == u'.')
            c = QChar(0xFF0E);
        else if (c == u'-')
            c = QChar(0xFF0D);
    }
    return m_rng.percent(20) ? QChar(0x3000) + text : text;
}

QString RandomTexts::rightToLeft() { return utf8(m_rng.pick(kRightToLeft)); }
QString RandomTexts::emoji() { return utf8(m_rng.pick(kEmoji)); }
QString RandomTexts::chinese() { return utf8(m_rng.pick(kChinese)); }

QString RandomTexts::controls()
{
    QString text;
    const int count = 1 + m_rng.below(6);
    for (int i = 0; i < count; ++i) {
        text += QChar(m_rng.pick(kControls));
        if (m_rng.percent(50))
            text += decimal();
    }
    return text;
}

// The number may itself be empty, which leaves the junk alone, and "-3" is then a proper number.
QString RandomTexts::numberWithJunk()
{
    static constexpr std::array kJunk = {"m", "m²", " 米", ",5", "..5", "e", "-3", "abc", " ", "\t1", "％"};
    return (m_rng.percent(50) ? decimal() : limit()) + utf8(m_rng.pick(kJunk));
}

QString RandomTexts::blank()
{
    static constexpr std::array kBlanks = {"", " ", "  ", "\t", "　", " \t 　"};
    return utf8(m_rng.pick(kBlanks));
}

QString RandomTexts::longText()
{
    // The + 1 lets the length reach kLongest itself.
    const int length = 1000 + m_rng.below(kLongest - 1000 + 1);
    switch (m_rng.below(4)) {
    case 0: // a number far beyond the double range, or one with a very long fraction
        return m_rng.percent(50) ? digits(m_rng, length) : QStringLiteral("0.") + digits(m_rng, length - 2);
    case 1: {
        QString text = QStringLiteral("1");
        text += QString(length - 1, u'0');
        return text;
    }
    default: {
        QString unit = shortText();
        // An empty unit would never fill the text, and the loop below would not end.
        if (unit.isEmpty())
            unit = QStringLiteral("x");
        QString text;
        text.reserve(length + unit.size());
        while (text.size() < length)
            text += unit;
        // Never split a surrogate pair: no keyboard or clipboard gives half a character.
        qsizetype end = length;
        // With the unit "😀12", four UTF-16 units long, and length 1001, the last unit kept would
        // be the first half of an emoji, so the cut moves back to 1000.
        if (text.at(end - 1).isHighSurrogate())
            --end;
        return text.left(end);
    }
    }
}

// Limits and decimals have two chances in eleven, the other kinds one each. longText is not among
// them, so its own call to this method cannot recurse.
QString RandomTexts::shortText()
{
    switch (m_rng.below(11)) {
    case 0:
    case 1:
        return limit();
    case 2:
    case 3:
        return decimal();
    case 4:
        return fullWidth();
    case 5:
        return rightToLeft();
    case 6:
        return emoji();
    case 7:
        return controls();
    case 8:
        return chinese();
    case 9:
        return numberWithJunk();
    default:
        return blank();
    }
}

QString RandomTexts::any()
{
    if (m_rng.percent(4))
        return longText();
    // Rolled only for the 96% that are not long, so about 9.6% are pairs. Joining can make new
    // cases: "1e" before "65535" gives "1e65535".
    if (m_rng.percent(10))
        return shortText() + shortText();
    return shortText();
}

QString preview(const QString &text)
{
    QString shown;
    for (QChar c : text.left(40)) {
        if (c.isPrint() && c != u'\\')
            shown += c;
        else
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    if (text.size() > 40)
        shown += QStringLiteral("…");
    return QStringLiteral("\"%1\" (%2 chars)").arg(shown).arg(text.size());
}

} // namespace roadworks::robustness
