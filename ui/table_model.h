#pragma once

#include <QAbstractTableModel>
#include <QFont>

#include <string>
#include <vector>

namespace roadworks {

// A table of texts under a row of heads, read-only: the job's summaries.
// Texts are kept as UTF-8, as the summaries make them; the last row may be
// a total, shown in bold in the font of the view that shows it (setFont).
// A cell that holds a number is right-aligned.
class TableModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setTable(std::vector<std::string> heads, std::vector<std::vector<std::string>> rows, bool lastIsTotal);
    // The view's font: the total is shown in it, made bold, rather than in
    // the application's default, which a window's own font may differ from.
    void setFont(const QFont &font);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<std::string> m_heads;
    std::vector<std::vector<std::string>> m_rows;
    bool m_lastIsTotal = false;
    QFont m_totalFont;
};

} // namespace roadworks
