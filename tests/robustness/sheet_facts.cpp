/*
 * Looks up what is expected of a sheet in the fuzz target's table, and the window names in the
 * catalog, and turns the UTF-8 names found there into Qt strings.
 */
#include "sheet_facts.h"

#include "fuzz/sheet_expectations.h"
#include "sheets/catalog.h"

#include <QStringDecoder>

#include <string_view>

namespace roadworks::robustness {

namespace {

template <typename Names>
QStringList listed(const Names &names)
{
    QStringList list;
    for (std::string_view name : names)
        list << QString::fromUtf8(name.data(), qsizetype(name.size()));
    return list;
}

} // namespace

QStringList resultFields(const QString &sheet)
{
    const fuzz::Expectations *expected = fuzz::expectationsOf(sheet.toStdString());
    // A sheet without expectations gives an empty list, the same answer as one that lists no
    // results.
    return expected ? listed(expected->results) : QStringList();
}

QStringList refusalMessages(const QString &sheet)
{
    const fuzz::Expectations *expected = fuzz::expectationsOf(sheet.toStdString());
    return expected ? listed(expected->refusals) : QStringList();
}

QString fieldText(const std::string &utf8)
{
    QStringDecoder decode(QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The view carries its length, so a NUL character inside the text does not end it.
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
