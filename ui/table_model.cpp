/*
 * Keeps a table of strings and answers a view's questions about it cell by cell. The heads alone
 * set the number of columns, so a row may be shorter: its lacking cells show blank.
 */
#include "ui/table_model.h"

#include "ui/text.h"

#include "sheets/sheet_number.h"

namespace roadworks {

void TableModel::setTable(std::vector<std::string> heads, std::vector<std::vector<std::string>> rows, bool lastIsTotal)
{
    // Heads, rows and the total flag change together inside the reset, after which an attached
    // view asks for counts and cells afresh.
    beginResetModel();
    m_heads = std::move(heads);
    m_rows = std::move(rows);
    m_lastIsTotal = lastIsTotal;
    endResetModel();
}

void TableModel::setFont(const QFont &font) { m_totalFont = font; }

// A valid parent is a cell, and cells have no children in a flat table.
int TableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int TableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_heads.size()); }

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || std::size_t(index.row()) >= m_rows.size())
        return {};
    const std::vector<std::string> &row = m_rows[std::size_t(index.row())];
    const std::size_t column = std::size_t(index.column());
    if (role == Qt::DisplayRole)
        return column < row.size() ? qstr(row[column]) : QString();
    if (role == Qt::ToolTipRole)
        return column < row.size() ? plainToolTip(qstr(row[column])) : QString();
    // Numbers right-aligned, so that their places stand under one another.
    if (role == Qt::TextAlignmentRole && column < row.size() && holdsNumber(row[column]))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // With 4 rows, only row 3 is bold, and only when the table was set with a total.
    if (role == Qt::FontRole && m_lastIsTotal && std::size_t(index.row()) + 1 == m_rows.size()) {
        QFont bold = m_totalFont;
        bold.setBold(true);
        return bold;
    }
    return {};
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        std::size_t(section) < m_heads.size())
        return qstr(m_heads[std::size_t(section)]);
    // Row headings come from Qt's default, which numbers them from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace roadworks
