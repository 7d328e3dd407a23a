#include "ui/fonts.h"

#include "ui/text.h"

#include <QApplication>
#include <QString>

namespace roadworks {
namespace {

constexpr double kStandardPoints = 9;

} // namespace

void installFonts()
{
    // A Ming face has the half-width cell exactly half the full-width one,
    // which the reference tables need to line up; Debian has no clerical
    // face, so "隶书" takes the brush-written Kai.
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("AR PL UMing CN")});
    QFont::insertSubstitutions(QStringLiteral("华文中宋"), {QStringLiteral("AR PL UMing CN")});
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), {QStringLiteral("AR PL UKai CN")});
    QFont::insertSubstitutions(QStringLiteral("隶书"), {QStringLiteral("AR PL UKai CN")});

    QFont standard(QStringLiteral("宋体"));
    standard.setPointSizeF(kStandardPoints);
    QApplication::setFont(standard);
}

QFont fontFor(const DesignFont &design)
{
    QFont font = QApplication::font();
    if (!design.family.empty()) {
        font.setFamily(qstr(design.family));
        font.setPointSizeF(design.points);
    }
    font.setBold(design.bold);
    return font;
}

} // namespace roadworks
