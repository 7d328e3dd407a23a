#pragma once

#include "jobs/job.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <optional>
#include <vector>

namespace roadworks {

// A job's sections as the job window lists them, one row each: 序号,
// 桩号/部位 (edited in place), the sheet, and its main result, worked out
// when a row is first shown and kept until the section changes. Every change
// goes through here and ends in changed(), on which the job is written.
// Each section has an id that stays its own while sections come and go, so
// that a sheet opened from a section stores into that section.
class JobModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Number, Label, Sheet, MainResult, Columns };
    using Id = std::uint64_t;

    explicit JobModel(QObject *parent = nullptr);

    const Job &job() const { return m_job; }
    // A job read from a file, or a new one: no undo is left.
    void reset(Job job);
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool readOnly() const { return m_readOnly; }

    Id idAt(std::size_t row) const { return m_ids.at(row); }
    std::optional<std::size_t> rowOf(Id id) const;

    // The changes; each is refused, returning false, while the job is read-only.
    std::optional<Id> append(Section section);
    bool update(Id id, Section section);
    bool setHeader(const JobHeader &header);
    bool relabel(std::size_t row, const std::string &label);
    bool duplicate(std::size_t row);
    bool remove(std::size_t row);
    // Brings back the last section removed, where it was; false when none is left.
    bool undoRemove();
    bool canUndoRemove() const { return !m_removed.empty(); }
    bool move(std::size_t row, std::size_t to);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // The main result of a section: its sheet's first result, named, with
    // its unit ("细粒式沥青 1260 平方米"), or why there is none.
    static QString mainResult(const Section &section);

signals:
    void changed();
    void undoChanged(bool canUndo);

private:
    void insert(std::size_t row, Id id, Section section);

    Job m_job;
    std::vector<Id> m_ids;
    Id m_nextId = 1;
    bool m_readOnly = false;
    struct Removed {
        std::size_t row;
        Id id;
        Section section;
    };
    std::vector<Removed> m_removed;
    // The main result of each row once shown; empty until then.
    mutable std::vector<QString> m_main;
};

} // namespace roadworks
