/*
 * Works out the words that name a control and give its unit, from the captions and links in a
 * window's design table. The lookups at the end share one table guarded by a mutex: the first
 * request for a control builds its whole record, and later ones return references into it. Units
 * are searched for partly in captions, and the trailing unit depends on both, so a change to how
 * captions are found can change units too. A name or unit that is not found comes back as an empty
 * string.
 */
#include "sheets/field_names.h"

#include <mutex>
#include <unordered_map>

namespace roadworks {

// Runs of blanks and line breaks become one blank, and those at either end vanish: "a\r\n b "
// gives "a b". Comparing single bytes cannot split a Chinese character, since no byte of a
// multi-byte UTF-8 character is in the ASCII range.
std::string spokenCaption(const Control &control)
{
    std::string_view caption = control.kind == ControlKind::Picture ? control.words : control.text;
    std::string line;
    for (const char c : caption) {
        const bool breakOrBlank = c == '\r' || c == '\n' || c == ' ' || c == '\t';
        if (!breakOrBlank)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

namespace {

// A label linked to the box comes first, and the first such label in design order wins. Only
// without one is the name built from row and column heads, as in "虚线 数量（平方米）".
std::string captionOf(const WindowDesign &design, std::string_view field)
{
    // The colon a label may end in ("标线面积共计：") is the label's, not the name's.
    static constexpr std::string_view kColon = "：";
    for (const Control &control : design.controls) {
        if (control.kind == ControlKind::Label && control.names == field) {
            std::string caption = spokenCaption(control);
            if (caption.ends_with(kColon))
                caption.erase(caption.size() - kColon.size());
            return caption;
        }
    }
    const Control *box = design.find(field);
    if (!box || box->rowHead.empty())
        return {};
    // The head must name a control of the same design, because the result of find is used without
    // a null check. The same holds for columnHead and unitSource.
    const Control &row = *design.find(box->rowHead);
    std::string caption = row.rowWords.empty() ? spokenCaption(row) : std::string(row.rowWords);
    if (!box->columnHead.empty())
        caption.append(" ").append(spokenCaption(*design.find(box->columnHead)));
    return caption;
}

std::string groupOf(const WindowDesign &design, std::string_view field)
{
    const Control *box = design.find(field);
    if (!box)
        return {};
    // The enclosing frame takes precedence; the box's own group counts only when it sits directly
    // in the window.
    const std::string_view group = box->parent.empty() ? box->group : box->parent;
    const Control *frame = group.empty() ? nullptr : design.find(group);
    return frame ? spokenCaption(*frame) : std::string();
}

std::string nameOf(const WindowDesign &design, std::string_view field)
{
    std::string caption = captionOf(design, field);
    const std::string group = groupOf(design, field);
    if (group.empty() || caption.empty())
        return caption;
    return std::string(group).append(" ").append(caption);
}

std::string unitLabelOf(const WindowDesign &design, std::string_view field)
{
    for (const Control &control : design.controls)
        if (control.kind == ControlKind::Label && control.unitOf == field)
            return spokenCaption(control);
    return {};
}

// "立方米" of "（立方米）" or of "数量（立方米）"; the text itself without brackets.
std::string bracketed(const std::string &caption)
{
    // These are full-width brackets, so a caption with ASCII ones comes back whole. The cut runs
    // from the first opening bracket to the last closing one.
    static constexpr std::string_view kOpen = "（";
    static constexpr std::string_view kClose = "）";
    const std::size_t open = caption.find(kOpen);
    const std::size_t close = caption.rfind(kClose);
    if (open == std::string::npos || close == std::string::npos || close < open)
        return caption;
    return caption.substr(open + kOpen.size(), close - open - kOpen.size());
}

// The first source that yields a unit wins: a unit label, unitSource, statedUnit, the column head,
// then the box's own caption.
std::string quantityUnitOf(const WindowDesign &design, std::string_view field)
{
    if (std::string unit = unitLabelOf(design, field); !unit.empty())
        return bracketed(unit);
    const Control *box = design.find(field);
    if (box && !box->unitSource.empty())
        return bracketed(spokenCaption(*design.find(box->unitSource)));
    if (box && !box->statedUnit.empty())
        return std::string(box->statedUnit);
    const std::string column = box && !box->columnHead.empty() ? spokenCaption(*design.find(box->columnHead)) : "";
    // An unchanged text means no brackets were found, so a plain caption such as "长度" is not
    // mistaken for a unit.
    for (const std::string &caption : {column, captionOf(design, field)})
        if (const std::string unit = bracketed(caption); unit != caption)
            return unit;
    return {};
}

// Empty when the caption already shows the unit: "数量（平方米）" needs nothing after it, while "虚线长度"
// with the unit 米 gives "米".
std::string unitAfterOf(const WindowDesign &design, std::string_view field)
{
    const std::string unit = quantityUnitOf(design, field);
    if (unit.empty() || captionOf(design, field).find("（" + unit + "）") != std::string::npos)
        return {};
    return unit;
}

// Everything the window says of one control, worked out once.
struct Names {
    std::string caption;
    std::string group;
    std::string name;
    // As the label shows it, brackets included; quantityUnit holds the unit without them.
    std::string unitLabel;
    std::string quantityUnit;
    std::string unitAfter;
};

// Runs while namesOf holds its mutex, so it must use the helpers above and not the public lookups,
// which would lock the same mutex again.
Names workOut(const WindowDesign &design, std::string_view field)
{
    return {.caption = captionOf(design, field),
            .group = groupOf(design, field),
            .name = nameOf(design, field),
            .unitLabel = unitLabelOf(design, field),
            .quantityUnit = quantityUnitOf(design, field),
            .unitAfter = unitAfterOf(design, field)};
}

// A window's names, by control name, each worked out when first asked for:
// the explanation of every Calculate and every roadcalc run ask for the same
// few names again and again, each a search of the window's controls. Keyed
// by the window's controls, the constant arrays of the designs, which live
// as long as the program does and from which alone every name is worked
// out. Nothing is taken out, so what the table gives stays valid.
const Names &namesOf(const WindowDesign &design, std::string_view field)
{
    using NameTable = std::unordered_map<std::string, Names>;
    static std::mutex mutex;
    static std::unordered_map<const Control *, NameTable> tables;
    const std::lock_guard lock(mutex);
    NameTable &table = tables[design.controls.data()];
    // Looked up first because try_emplace would evaluate workOut even for a name already stored.
    // Rehashing an unordered_map leaves references to its elements valid, so callers may keep
    // theirs after the lock is released.
    if (const auto found = table.find(std::string(field)); found != table.end())
        return found->second;
    return table.try_emplace(std::string(field), workOut(design, field)).first->second;
}

} // namespace

const std::string &fieldCaption(const WindowDesign &design, std::string_view field)
{
    return namesOf(design, field).caption;
}

const std::string &fieldGroup(const WindowDesign &design, std::string_view field)
{
    return namesOf(design, field).group;
}

const std::string &fieldName(const WindowDesign &design, std::string_view field) { return namesOf(design, field).name; }

const std::string &fieldUnit(const WindowDesign &design, std::string_view field)
{
    return namesOf(design, field).unitLabel;
}

const std::string &quantityUnit(const WindowDesign &design, std::string_view field)
{
    return namesOf(design, field).quantityUnit;
}

const std::string &unitAfter(const WindowDesign &design, std::string_view field)
{
    return namesOf(design, field).unitAfter;
}

const std::string &quantityName(const WindowDesign &design, std::string_view field) { return fieldName(design, field); }

} // namespace roadworks
