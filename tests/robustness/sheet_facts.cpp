#include "sheet_facts.h"

#include "sheets/catalog.h"

#include <QStringDecoder>

namespace roadworks::robustness {

QStringList resultFields(const QString &sheet)
{
    if (sheet == u"cjsl")
        return {"pssl", "cssl",    "zbpssl", "xlslqsl", "zlslqsl", "xfcsl", "ehsssl",
                "htsl", "hnthjsl", "dbmjsl", "sjsl",    "xshntsl", "shtsl"};
    if (sheet == u"dl2")
        return {"Text6",  "Text8",  "Text10", "Text12", "Text14", "Text16", "Text18", "Text20", "Text22",
                "Text24", "Text27", "Text28", "Text29", "Text30", "Text32", "Text34", "Text36", "Text38"};
    if (sheet == u"jtgcl")
        return {"Text7", "Text8", "Text9", "Text10", "Text11"};
    if (sheet == u"tsldcl")
        return {"Text8", "Text9", "Text10", "Text11", "Text12", "Text13", "Text14", "Text15", "Text16"};
    return {};
}

QStringList refusalMessages(const QString &)
{
    // Every sheet refuses only a value beyond the double range.
    return {QStringLiteral("计算结果超出数值范围，请检查输入！")};
}

QString fieldText(const std::string &utf8)
{
    QStringDecoder decode(QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decode(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
}

const QStringList &windowNames()
{
    static const QStringList names = [] {
        QStringList all;
        for (const CatalogEntry &entry : everyWindow())
            all << QString::fromUtf8(entry.name.data(), qsizetype(entry.name.size()));
        return all;
    }();
    return names;
}

} // namespace roadworks::robustness
