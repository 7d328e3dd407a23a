#include "ui/fonts.h"

#include "ui/text.h"

#include <QApplication>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace roadworks {
namespace {

constexpr double kStandardPoints = 9;

// A design's family and the faces that stand in for it where it is missing.
struct Substitute {
    const char *family;
    std::initializer_list<const char *> faces;
};

// clang-format off
#ifdef _WIN32
// A Chinese Windows has the designs' families; a newer one names KaiTi and a
// Western one may have only the English names. Under Wine, which has none of
// them, Debian's AR PL faces stand in, as on Linux; the Ming face has no
// minus sign (U+2212, in every formula of a calculation sheet), so DejaVu Sans
// follows it, which on Linux fontconfig falls back on by itself.
const Substitute kSubstitutes[] = {
    {"宋体",        {"SimSun", "NSimSun", "AR PL UMing CN", "DejaVu Sans"}},
    {"华文中宋",    {"STZhongsong", "宋体", "SimSun", "AR PL UMing CN"}},
    {"楷体_GB2312", {"楷体", "KaiTi", "KaiTi_GB2312", "AR PL UKai CN"}},
    {"隶书",        {"LiSu", "AR PL UKai CN"}},
};
#else
// A Ming face has the half-width cell exactly half the full-width one,
// which the reference tables need to line up; Debian has no clerical
// face, so "隶书" takes the brush-written Kai.
const Substitute kSubstitutes[] = {
    {"宋体",        {"AR PL UMing CN"}},
    {"华文中宋",    {"AR PL UMing CN"}},
    {"楷体_GB2312", {"AR PL UKai CN"}},
    {"隶书",        {"AR PL UKai CN"}},
};
#endif
// clang-format on

} // namespace

void installFonts()
{
    // A family that is there is used as it is.
    for (const Substitute &substitute : kSubstitutes) {
        const QString family = qstr(substitute.family);
        if (QFontDatabase::hasFamily(family))
            continue;
        QStringList faces;
        for (const char *face : substitute.faces)
            faces.append(qstr(face));
        QFont::insertSubstitutions(family, faces);
    }

    QFont standard(QStringLiteral("宋体"));
    standard.setPointSizeF(kStandardPoints);
#ifdef _WIN32
    // Where a Ming face stands in for 宋体, Windows would hint its Latin
    // letters to 5 px at 9 pt, a sixth narrower than half its 12 px Chinese
    // characters, and the reference tables would no longer line up: light,
    // vertical-only hinting keeps the designed widths, as on Linux.
    if (!QFontDatabase::hasFamily(standard.family()))
        standard.setHintingPreference(QFont::PreferVerticalHinting);
#endif
    QApplication::setFont(standard);
}

QFont fontFor(const DesignFont &design)
{
    QFont font = QApplication::font();
    if (!design.family.empty())
        font.setFamily(qstr(design.family));
    if (design.points > 0)
        font.setPointSizeF(design.points);
    font.setBold(design.bold);
    return font;
}

} // namespace roadworks
