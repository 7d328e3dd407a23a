#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace roadworks {

// A window's design as data: one row per control, in twips, exactly as the
// window was drawn. ui/ turns it into widgets; roadcalc reads its text boxes.

enum class ControlKind { Label, TextBox, Button, Frame, Picture };

// Left and top edge within the window's client area or within the frame, and
// the size; all in twips (1/1440 inch, 15 to a pixel at 96 dots per inch).
struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A named font in points; an empty family means the window's standard font.
struct DesignFont {
    std::string_view family;
    double points = 0;
    bool bold = false;
};

// A colour as the designs write it: 0x00BBGGRR, blue in the high byte.
using Bgr = std::uint32_t;
inline constexpr Bgr kRed = 0x000000FF;
inline constexpr Bgr kGreen = 0x0000FF00;
inline constexpr Bgr kDarkerGreen = 0x0000C000;
inline constexpr Bgr kCyan = 0x00FFFF00;
inline constexpr Bgr kBlack = 0x00000000;

// What a result is when results are added up over sections: a quantity
// (an area, a length, a volume, an amount of paint), which adds up; or a
// figure that never does, whatever the sections.
enum class Figure : unsigned char {
    Quantity,
    Level,   // a height above datum (标高): two sections' levels add to no level
    Average, // an average over the section (平均清淤深度): sections average, they do not add
};

struct Control {
    ControlKind kind = ControlKind::Label;
    std::string_view name;
    std::string_view text; // caption, default text, or a picture's resource path
    Twips at;
    std::string_view parent; // the frame it sits in; empty for the window
    DesignFont font;
    std::optional<Bgr> color; // text colour
    bool border = false;      // a label's single-line border
    std::string_view names;   // a caption label: the text box it names
    std::string_view unitOf;  // a unit label: the text box whose unit it gives
    // A text box in a table with no caption of its own is named by the
    // control at the head of its row (a label, or a picture by its words) and
    // by the heading of its column, as a screen reader reads a table cell.
    std::string_view rowHead;
    std::string_view columnHead;
    bool result = false;              // a text box that Calculate writes
    Figure figure = Figure::Quantity; // a result: whether it adds up over sections
    bool headline = false;            // the sheet's one result that stands for a section in a list
    std::string_view item;            // a result: the job's item it adds to, where its caption says it otherwise
    std::string_view words;           // what a picture shows, for a screen reader
    // Names that the window does not show, chosen here once for the screen
    // reader, the copy, roadcalc and the calculation sheet alike:
    std::string_view rowWords;   // a row head: what its row is about ("虚线" of "虚线长度")
    std::string_view group;      // a text box: the heading label of its group, where no frame holds it
    std::string_view unitSource; // a text box: the label whose bracketed unit its quantity has
    std::string_view statedUnit; // a text box: its unit where no caption of the window gives one

    constexpr Control in(std::string_view frame) const
    {
        Control c = *this;
        c.parent = frame;
        return c;
    }
    constexpr Control withFont(std::string_view family, double points, bool bold = false) const
    {
        Control c = *this;
        c.font = {family, points, bold};
        return c;
    }
    constexpr Control colored(Bgr bgr) const
    {
        Control c = *this;
        c.color = bgr;
        return c;
    }
    constexpr Control bordered() const
    {
        Control c = *this;
        c.border = true;
        return c;
    }
    constexpr Control captionOf(std::string_view field) const
    {
        Control c = *this;
        c.names = field;
        return c;
    }
    constexpr Control unitFor(std::string_view field) const
    {
        Control c = *this;
        c.unitOf = field;
        return c;
    }
    constexpr Control namedBy(std::string_view row, std::string_view column = {}) const
    {
        Control c = *this;
        c.rowHead = row;
        c.columnHead = column;
        return c;
    }
    // A result in a column whose head gives its unit ("数量（平方米）").
    constexpr Control inColumn(std::string_view head) const
    {
        Control c = *this;
        c.columnHead = head;
        return c;
    }
    constexpr Control asResult() const
    {
        Control c = *this;
        c.result = true;
        return c;
    }
    // A result that adds to the item of that name: one material, one item,
    // whatever each window's caption calls it ("12%灰土" for 灰土12％).
    constexpr Control asItem(std::string_view name) const
    {
        Control c = *this;
        c.item = name;
        return c;
    }
    // The result a list of sections shows for each (the job window's 主要结果).
    constexpr Control asHeadline() const
    {
        Control c = *this;
        c.headline = true;
        return c;
    }
    // A result that is no quantity: it has no 合计, no item, no SUM.
    constexpr Control neverAdded(Figure what) const
    {
        Control c = *this;
        c.figure = what;
        return c;
    }
    constexpr Control showing(std::string_view what) const
    {
        Control c = *this;
        c.words = what;
        return c;
    }
    // A caption label that also heads a row of a table, where its row is
    // called otherwise: "虚线长度" names the length, "虚线" the row of its
    // width and area.
    constexpr Control headingRow(std::string_view words) const
    {
        Control c = *this;
        c.rowWords = words;
        return c;
    }
    // A text box under a heading label ("车行道") as if in a frame of it.
    constexpr Control under(std::string_view heading) const
    {
        Control c = *this;
        c.group = heading;
        return c;
    }
    // A text box whose unit no caption of its own gives: the unit in that
    // label's caption ("人行道面积（平方米）" gives 平方米, "米" gives 米).
    constexpr Control unitFrom(std::string_view labelName) const
    {
        Control c = *this;
        c.unitSource = labelName;
        return c;
    }
    // A text box whose unit the window shows nowhere ("米" of a line's
    // length): said in its name, the calculation sheet and the summaries.
    constexpr Control inUnit(std::string_view unit) const
    {
        Control c = *this;
        c.statedUnit = unit;
        return c;
    }
};

// Whether the control is a result that adds up over sections: a 合计, an
// item of the job, a SUM in the workbook.
constexpr bool addsUp(const Control &control) { return control.result && control.figure == Figure::Quantity; }

constexpr Control label(std::string_view name, std::string_view caption, Twips at)
{
    return {ControlKind::Label, name, caption, at};
}
constexpr Control textBox(std::string_view name, std::string_view text, Twips at)
{
    return {ControlKind::TextBox, name, text, at};
}
constexpr Control button(std::string_view name, std::string_view caption, Twips at)
{
    return {ControlKind::Button, name, caption, at};
}
constexpr Control frame(std::string_view name, std::string_view caption, Twips at)
{
    return {ControlKind::Frame, name, caption, at};
}
constexpr Control picture(std::string_view name, std::string_view resource, Twips at)
{
    return {ControlKind::Picture, name, resource, at};
}

// Where a window opens: the top-left corner of its client area on the screen.
struct ScreenPosition {
    int left = 0; // twips
    int top = 0;
};

struct WindowDesign {
    std::string_view name;
    std::string_view caption;
    std::string_view icon; // resource path
    int width = 0;         // client area, twips
    int height = 0;
    std::optional<ScreenPosition> position; // none: the desktop's default placement
    std::span<const Control> controls;
    std::span<const std::string_view> tabOrder; // the first holds the focus on first showing
    std::string_view cancelButton;              // the button that Esc presses, if any
    bool labelsWrap = true;                     // false: every caption stays on one line
    DesignFont frameCaptionFont;                // frames' captions, if not the standard font
    std::optional<Bgr> frameCaptionColor;

    const Control *find(std::string_view controlName) const
    {
        for (const Control &c : controls)
            if (c.name == controlName)
                return &c;
        return nullptr;
    }
};

} // namespace roadworks
