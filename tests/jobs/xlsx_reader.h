#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace roadworks {

// One cell of a worksheet as the .xlsx file holds it.
struct XlsxCell {
    enum Kind { Number, Text, Formula } kind = Number;
    double number = 0; // a number, or a formula's value
    std::string text;  // a text cell's text, or a formula ("SUM(B3:B5)")
};

struct XlsxSheet {
    std::string name;
    std::map<std::string, XlsxCell> cells; // by reference ("B3")
    int frozenRows = 0;                    // the rows and columns its frozen panes hold
    int frozenColumns = 0;
    std::map<int, double> widths; // column (from 1) -> width
    // How it prints: the attributes of its <pageSetup/> ("paperSize=\"9\" …"),
    // whether it fits to pages, and its print titles ("$A:$A,…!$1:$2").
    std::string pageSetup;
    bool fitToPage = false;
    std::string printTitles;

    const XlsxCell *at(int row, int column) const; // both from 1
};

// A workbook read back through `unzip -p`, sheet by sheet in the workbook's
// order; none when unzip cannot read it (or is not installed).
std::optional<std::vector<XlsxSheet>> readXlsx(const std::string &path);

// "B3" for row 3, column 2.
std::string cellReference(int row, int column);

} // namespace roadworks
