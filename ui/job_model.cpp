/*
 * Holds a job's header and sections as an editable table with undo. A public change first checks
 * that it is allowed and has something to do, then pushes a command; QUndoStack::push() runs the
 * command's redo at once, so the first doing and a later redo take the same path through the
 * private functions below. Those functions alter the data, tell the views and then emit changed().
 * The sections, their ids and their cached main results lie in three parallel lists, so an
 * insertion, removal or move must treat all three alike.
 */
#include "ui/job_model.h"

#include "sheets/catalog.h"
#include "sheets/field_names.h"
#include "ui/text.h"

#include <algorithm>
#include <functional>

namespace roadworks {

// A step of the undo stack: what doing it again and undoing it do.
class JobModel::Step : public QUndoCommand
{
public:
    // The functions own copies of what they need, since a step can run long after the call that
    // made it has returned.
    Step(const QString &what, std::function<void()> redo, std::function<void()> undo)
        : QUndoCommand(what), m_redo(std::move(redo)), m_undo(std::move(undo))
    {}
    void redo() override { m_redo(); }
    void undo() override { m_undo(); }

private:
    std::function<void()> m_redo;
    std::function<void()> m_undo;
};

// A header edit; the edits of one field in a row merge into one step, and
// one that brings the header back to where it was leaves no step.
class JobModel::HeaderStep : public QUndoCommand
{
public:
    HeaderStep(JobModel &model, const QString &what, JobHeader before, JobHeader after)
        : QUndoCommand(what), m_model(model), m_before(std::move(before)), m_after(std::move(after))
    {}
    // QUndoStack offers a command for merging only when both ids are equal and not -1. Step keeps
    // the default -1, so it is never merged.
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        // A different name means a different field was edited, which starts a new step.
        if (other->text() != text())
            return false;
        m_after = static_cast<const HeaderStep *>(other)->m_after;
        // Typing "A" to "AB" and back to "A" leaves after equal to before; the stack then drops
        // the obsolete step. The header itself is already right, because push() ran the newer
        // command before merging it.
        setObsolete(m_after == m_before);
        return true;
    }
    void redo() override { m_model.putHeader(m_after); }
    void undo() override { m_model.putHeader(m_before); }

private:
    JobModel &m_model;
    JobHeader m_before;
    JobHeader m_after;
};

JobModel::JobModel(QObject *parent) : QAbstractTableModel(parent) {}

JobModel::~JobModel() = default;

void JobModel::reset(Job job)
{
    beginResetModel();
    // The old steps must go with the old job: their ids and row numbers refer to its sections.
    // Clearing the stack runs no undo.
    m_steps.clear();
    m_job = std::move(job);
    m_ids.clear();
    // m_nextId is not set back, so an id kept from the previous job matches no row of the new one.
    for (std::size_t i = 0; i < m_job.sections.size(); ++i)
        m_ids.push_back(m_nextId++);
    m_main.assign(m_job.sections.size(), QString());
    endResetModel();
    emit headerChanged();
}

// Searches from the front because moves and copies leave the ids unsorted: after moving the first
// of 1, 2, 3 to the end they read 2, 3, 1, and id 1 is in row 2.
std::optional<std::size_t> JobModel::rowOf(Id id) const
{
    const auto found = std::find(m_ids.begin(), m_ids.end(), id);
    return found == m_ids.end() ? std::nullopt : std::optional(std::size_t(found - m_ids.begin()));
}

namespace {

QString numbered(const char *what, std::size_t row) { return QString::fromUtf8(what).arg(row + 1); }

} // namespace

// The changes, each a step.

std::optional<JobModel::Id> JobModel::append(Section section)
{
    if (m_readOnly)
        return std::nullopt;
    // The id is drawn once, outside the step, so undo followed by redo brings the section back
    // under the id the caller holds.
    const Id id = m_nextId++;
    const std::size_t row = m_job.sections.size();
    m_steps.push(new Step(
        numbered("新增第 %1 段", row), [this, row, id, section] { insertAt(row, id, section); },
        [this, id] { removeAt(*rowOf(id)); }));
    return id;
}

bool JobModel::update(Id id, Section section)
{
    const std::optional<std::size_t> row = rowOf(id);
    if (m_readOnly || !row)
        return false;
    const Section &before = m_job.sections[*row];
    // What a reader kept of the section stays with it.
    section.unknown = before.unknown;
    // emplace() leaves a name that is already there, so new texts win and missing ones are filled
    // in: {a: 3} over the earlier {a: 1, b: 2} gives {a: 3, b: 2}. This must precede the
    // comparison below, or a section lacking only kept texts would count as changed.
    for (const auto &[name, text] : before.texts)
        section.texts.emplace(name, text);
    if (section == before)
        return true;
    // The undo function copies the old section, because the reference points into the list that
    // push() overwrites.
    m_steps.push(new Step(
        numbered("存入第 %1 段", *row), [this, id, section] { replaceAt(*rowOf(id), section); },
        [this, id, before = before] { replaceAt(*rowOf(id), before); }));
    return true;
}

bool JobModel::setHeader(const JobHeader &header, const QString &what)
{
    if (m_readOnly)
        return false;
    if (header == m_job.header)
        return true;
    m_steps.push(new HeaderStep(*this, what, m_job.header, header));
    return true;
}

bool JobModel::relabel(std::size_t row, const std::string &label)
{
    if (m_readOnly || row >= m_job.sections.size())
        return false;
    if (m_job.sections[row].label == label)
        return true;
    const Id id = m_ids[row];
    m_steps.push(new Step(
        numbered("改第 %1 段桩号/部位", row), [this, id, label] { labelAt(*rowOf(id), label); },
        [this, id, before = m_job.sections[row].label] { labelAt(*rowOf(id), before); }));
    return true;
}

bool JobModel::duplicate(std::size_t row)
{
    if (m_readOnly || row >= m_job.sections.size())
        return false;
    // The copy is a section of its own with a new id, directly below the original; the step's name
    // carries the original's number.
    const Id id = m_nextId++;
    m_steps.push(new Step(
        numbered("复制第 %1 段", row), [this, row, id, copy = m_job.sections[row]] { insertAt(row + 1, id, copy); },
        [this, id] { removeAt(*rowOf(id)); }));
    return true;
}

bool JobModel::remove(std::size_t row)
{
    if (m_readOnly || row >= m_job.sections.size())
        return false;
    // Undo restores the same id, so a sheet opened from this section can store into it again.
    // While the section is gone, update() with that id returns false.
    const Id id = m_ids[row];
    m_steps.push(new Step(
        numbered("删除第 %1 段", row), [this, id] { removeAt(*rowOf(id)); },
        [this, row, id, section = m_job.sections[row]] { insertAt(row, id, section); }));
    return true;
}

bool JobModel::move(std::size_t row, std::size_t to)
{
    const std::size_t count = m_job.sections.size();
    if (m_readOnly || row >= count || to >= count || row == to)
        return false;
    // Row numbers suffice here, as the stack undoes in strict reverse order and the rows then
    // stand as this step left them. Moving row 0 to 2 turns A B C D into B C A D, and moveRow(2,
    // 0) turns it back.
    m_steps.push(new Step(
        numbered(to < row ? "上移第 %1 段" : "下移第 %1 段", row), [this, row, to] { moveRow(row, to); },
        [this, row, to] { moveRow(to, row); }));
    return true;
}

// What the steps do.

void JobModel::insertAt(std::size_t row, Id id, Section section)
{
    // The row may equal the number of sections, which appends.
    beginInsertRows({}, int(row), int(row));
    m_job.sections.insert(m_job.sections.begin() + std::ptrdiff_t(row), std::move(section));
    m_ids.insert(m_ids.begin() + std::ptrdiff_t(row), id);
    m_main.insert(m_main.begin() + std::ptrdiff_t(row), QString());
    endInsertRows();
    // The numbers of the rows below move on by one.
    if (row + 1 < m_job.sections.size())
        emit dataChanged(index(int(row + 1), Number), index(rowCount() - 1, Number));
    emit changed();
}

void JobModel::removeAt(std::size_t row)
{
    beginRemoveRows({}, int(row), int(row));
    m_job.sections.erase(m_job.sections.begin() + std::ptrdiff_t(row));
    m_ids.erase(m_ids.begin() + std::ptrdiff_t(row));
    m_main.erase(m_main.begin() + std::ptrdiff_t(row));
    endRemoveRows();
    // The row now holds the section that followed the removed one; if the last was removed, no
    // number has changed.
    if (row < m_job.sections.size())
        emit dataChanged(index(int(row), Number), index(rowCount() - 1, Number));
    emit changed();
}

void JobModel::replaceAt(std::size_t row, Section section)
{
    m_job.sections[row] = std::move(section);
    // Cleared before dataChanged(), since a view may ask for the new result while handling that
    // signal.
    m_main[row].clear();
    emit dataChanged(index(int(row), 0), index(int(row), Columns - 1));
    emit changed();
}

void JobModel::labelAt(std::size_t row, const std::string &label)
{
    m_job.sections[row].label = label;
    emit dataChanged(index(int(row), Label), index(int(row), Label));
    emit changed();
}

void JobModel::putHeader(const JobHeader &header)
{
    m_job.header = header;
    // Sent on doing as well as on undoing, so a listener also hears of the edit it has just made
    // itself.
    emit headerChanged();
    emit changed();
}

// `to` is the row's final place, while Qt counts places before the row is taken out: moving 0 to 2
// is announced as 3, moving 2 to 0 as 0. Without the added one, a move down by one row would be
// refused by beginMoveRows().
void JobModel::moveRow(std::size_t row, std::size_t to)
{
    // Qt names the row before which it goes.
    beginMoveRows({}, int(row), int(row), {}, int(to > row ? to + 1 : to));
    // The middle argument becomes the first element of the range. Moving 2 to 0 rotates rows 0 to
    // 2 about row 2, so A B C D becomes C A B D.
    const auto rotate = [row, to](auto &list) {
        if (to > row)
            std::rotate(list.begin() + std::ptrdiff_t(row), list.begin() + std::ptrdiff_t(row + 1),
                        list.begin() + std::ptrdiff_t(to + 1));
        else
            std::rotate(list.begin() + std::ptrdiff_t(to), list.begin() + std::ptrdiff_t(row),
                        list.begin() + std::ptrdiff_t(row + 1));
    };
    rotate(m_job.sections);
    rotate(m_ids);
    rotate(m_main);
    endMoveRows();
    emit dataChanged(index(int(std::min(row, to)), Number), index(int(std::max(row, to)), Number));
    emit changed();
}

int JobModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_job.sections.size()); }

int JobModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Columns; }

QString JobModel::mainResult(const Section &section)
{
    const CalculatorSheet *sheet = sheetOf(section);
    if (!sheet)
        return QStringLiteral("本程序不认识此计算表");
    const Outcome outcome = roadworks::calculate(*sheet, *texts(section));
    if (outcome.refused())
        return QStringLiteral("不能计算：") + qstr(outcome.refusal);
    // A slot indexes both the sheet's fields and the outcome's texts; the first headline field in
    // that order is shown.
    for (Slot slot = 0; slot < sheet->fields.size(); ++slot) {
        const std::string_view field = sheet->fields[slot];
        if (!sheet->window.find(field)->headline)
            continue;
        QString shown = qstr(quantityName(sheet->window, field)) + QLatin1Char(' ') + qstr(outcome.texts[slot]);
        if (const std::string unit = quantityUnit(sheet->window, field); !unit.empty())
            shown += QLatin1Char(' ') + qstr(unit);
        return shown;
    }
    return {};
}

QVariant JobModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || std::size_t(index.row()) >= m_job.sections.size())
        return {};
    const Section &section = m_job.sections[std::size_t(index.row())];
    if (role == Qt::TextAlignmentRole && index.column() == Number)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole) {
        // The number column yields an int, which passes through unchanged.
        const QVariant shown = data(index, Qt::DisplayRole);
        return shown.typeId() == QMetaType::QString ? QVariant(plainToolTip(shown.toString())) : shown;
    }
    // Editing gets the same value as display, so the label's editor opens with the present text.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Number:
        return index.row() + 1;
    case Label:
        return qstr(section.label);
    case Sheet: {
        const CalculatorSheet *sheet = sheetOf(section);
        return sheet ? qstr(sheet->window.caption) : qstr(section.sheet);
    }
    case MainResult: {
        // The reference lets this const method fill the cache in place, so a calculation waits
        // until a view asks for its row.
        QString &shown = m_main[std::size_t(index.row())];
        if (shown.isEmpty())
            shown = mainResult(section);
        return shown;
    }
    default:
        return {};
    }
}

QVariant JobModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char *const kHeads[Columns] = {"序号", "桩号/部位", "计算表", "主要结果"};
    return section >= 0 && section < Columns ? QString::fromUtf8(kHeads[section]) : QVariant();
}

Qt::ItemFlags JobModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == Label && !m_readOnly)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool JobModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // An invalid index has column -1 and is refused here too. On success dataChanged() comes from
    // labelAt(), through the pushed step.
    if (role != Qt::EditRole || index.column() != Label)
        return false;
    return relabel(std::size_t(index.row()), value.toString().toStdString());
}

} // namespace roadworks
