/*
 * Decodes UTF-8 into Qt text and makes markup-like tooltips show literally.
 */
#include "ui/text.h"

#include <QStringDecoder>
#include <QTextDocument>

namespace roadworks {

QString qstr(std::string_view text)
{
    QStringDecoder decode(QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decode(QByteArrayView(text.data(), qsizetype(text.size())));
}

QString plainToolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // Rich text would fold line breaks and runs of spaces into one space; pre-wrap keeps them.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace roadworks
