/*
 * Decodes UTF-8 bytes to Qt text with a decoder made anew for each call.
 */
#include "ui/text.h"

#include <QStringDecoder>

namespace roadworks {

QString qstr(std::string_view text)
{
    // Stateless treats a sequence cut off at the end as an error at once.
    QStringDecoder decode(QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decode(QByteArrayView(text.data(), qsizetype(text.size())));
}

} // namespace roadworks
