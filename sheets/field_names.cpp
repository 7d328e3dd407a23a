#include "sheets/field_names.h"

namespace roadworks {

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

std::string fieldCaption(const WindowDesign &design, std::string_view field)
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
    const Control &row = *design.find(box->rowHead);
    std::string caption = row.rowWords.empty() ? spokenCaption(row) : std::string(row.rowWords);
    if (!box->columnHead.empty())
        caption.append(" ").append(spokenCaption(*design.find(box->columnHead)));
    return caption;
}

std::string fieldGroup(const WindowDesign &design, std::string_view field)
{
    const Control *box = design.find(field);
    if (!box)
        return {};
    const std::string_view group = box->parent.empty() ? box->group : box->parent;
    const Control *frame = group.empty() ? nullptr : design.find(group);
    return frame ? spokenCaption(*frame) : std::string();
}

std::string fieldName(const WindowDesign &design, std::string_view field)
{
    std::string caption = fieldCaption(design, field);
    const std::string group = fieldGroup(design, field);
    if (group.empty() || caption.empty())
        return caption;
    return std::string(group).append(" ").append(caption);
}

std::string fieldUnit(const WindowDesign &design, std::string_view field)
{
    for (const Control &control : design.controls)
        if (control.kind == ControlKind::Label && control.unitOf == field)
            return spokenCaption(control);
    return {};
}

namespace {

// "立方米" of "（立方米）" or of "数量（立方米）"; the text itself without brackets.
std::string bracketed(const std::string &caption)
{
    static constexpr std::string_view kOpen = "（";
    static constexpr std::string_view kClose = "）";
    const std::size_t open = caption.find(kOpen);
    const std::size_t close = caption.rfind(kClose);
    if (open == std::string::npos || close == std::string::npos || close < open)
        return caption;
    return caption.substr(open + kOpen.size(), close - open - kOpen.size());
}

} // namespace

std::string quantityUnit(const WindowDesign &design, std::string_view field)
{
    if (std::string unit = fieldUnit(design, field); !unit.empty())
        return bracketed(unit);
    const Control *box = design.find(field);
    if (box && !box->unitSource.empty())
        return bracketed(spokenCaption(*design.find(box->unitSource)));
    const std::string column = box && !box->columnHead.empty() ? spokenCaption(*design.find(box->columnHead)) : "";
    for (const std::string &caption : {column, fieldCaption(design, field)})
        if (const std::string unit = bracketed(caption); unit != caption)
            return unit;
    return {};
}

std::string unitAfter(const WindowDesign &design, std::string_view field)
{
    const std::string unit = quantityUnit(design, field);
    if (unit.empty() || fieldCaption(design, field).find("（" + unit + "）") != std::string::npos)
        return {};
    return unit;
}

std::string quantityName(const WindowDesign &design, std::string_view field) { return fieldName(design, field); }

} // namespace roadworks
