// The HTML that 复制全部 puts on the clipboard, for one Calculate of a sheet:
// `sheet_table_html SHEET FILE [FIELD=TEXT]...`, so that a real spreadsheet
// can read it in the install tests.
#include "sheets/catalog.h"
#include "sheets/sheet_table.h"
#include "tests/named_texts.h"

#include <fstream>
#include <string>

int main(int argc, char **argv)
{
    using namespace roadworks;
    const CalculatorSheet *sheet = argc >= 3 ? findSheet(argv[1]) : nullptr;
    if (!sheet)
        return 2;
    Named typed;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::size_t equals = arg.find('=');
        typed[arg.substr(0, equals)] = equals == std::string::npos ? std::string() : arg.substr(equals + 1);
    }
    const Outcome outcome = calculate(*sheet, typedOver(*sheet, typed));
    std::ofstream(argv[2], std::ios::binary) << htmlTable(sheetTable(*sheet, outcome.texts));
    return outcome.refused() ? 3 : 0;
}
