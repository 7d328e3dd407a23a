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
    for (const Control &control : design.controls)
        if (control.kind == ControlKind::Label && control.names == field)
            return spokenCaption(control);
    const Control *box = design.find(field);
    if (!box || box->rowHead.empty())
        return {};
    std::string caption = spokenCaption(*design.find(box->rowHead));
    if (!box->columnHead.empty())
        caption.append(" ").append(spokenCaption(*design.find(box->columnHead)));
    return caption;
}

std::string fieldGroup(const WindowDesign &design, std::string_view field)
{
    const Control *box = design.find(field);
    const Control *frame = box && !box->parent.empty() ? design.find(box->parent) : nullptr;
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

} // namespace roadworks
