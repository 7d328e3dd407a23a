#pragma once

#include "jobs/job.h"

#include <QAbstractTableModel>
#include <QUndoStack>

#include <cstdint>
#include <optional>
#include <vector>

namespace roadworks {

// A job's sections as the job window lists them, one row each: 序号,
// 桩号/部位 (edited in place), the sheet, and its main result, worked out
// when a row is first shown and kept until the section changes. Every change
// goes through here as one step of the undo stack, named as the job window's
// 撤销 and 重做 show it; doing, undoing and redoing a step each end in one
// changed(), on which the job is written. Each section has an id that stays
// its own while sections come and go, so that a sheet opened from a section
// stores into that section.
class JobModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Number, Label, Sheet, MainResult, Columns };
    using Id = std::uint64_t;

    explicit JobModel(QObject *parent = nullptr);
    ~JobModel() override;

    const Job &job() const { return m_job; }
    // A job read from a file, or a new one: no undo is left.
    void reset(Job job);
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool readOnly() const { return m_readOnly; }
    QUndoStack &undoStack() { return m_steps; }

    Id idAt(std::size_t row) const { return m_ids.at(row); }
    std::optional<std::size_t> rowOf(Id id) const;

    // The changes; each is refused, returning false, while the job is
    // read-only. One that changes nothing is no step and writes nothing.
    std::optional<Id> append(Section section);
    bool update(Id id, Section section);
    // `what` names the step ("修改工程名称"); steps of one name in a row
    // are one step, as typing into one field is one change.
    bool setHeader(const JobHeader &header, const QString &what);
    bool relabel(std::size_t row, const std::string &label);
    bool duplicate(std::size_t row);
    bool remove(std::size_t row);
    bool move(std::size_t row, std::size_t to);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // The main result of a section: the result its sheet's table names its
    // headline, named, with its unit ("热融漆总量 38.4 平方米"), or why there
    // is none.
    static QString mainResult(const Section &section);

signals:
    void changed();
    // The header is not what the window's fields were last given.
    void headerChanged();

private:
    class Step;
    class HeaderStep;

    // What the steps do, each one change of the job and one changed().
    void insertAt(std::size_t row, Id id, Section section);
    void removeAt(std::size_t row);
    void replaceAt(std::size_t row, Section section);
    void labelAt(std::size_t row, const std::string &label);
    void moveRow(std::size_t row, std::size_t to);
    void putHeader(const JobHeader &header);

    Job m_job;
    std::vector<Id> m_ids;
    Id m_nextId = 1;
    bool m_readOnly = false;
    // The main result of each row once shown; empty until then.
    mutable std::vector<QString> m_main;
    QUndoStack m_steps;
};

} // namespace roadworks
