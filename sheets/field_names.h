#pragma once

#include "sheets/design.h"

#include <string>
#include <string_view>

namespace roadworks {

// Each function below answers from a table of the window's names, each name
// worked out the first time it is asked for (a window's controls are constant
// arrays for the life of the program), so asking again costs a look-up, not a
// search of the controls. What they give stays valid as long as the program
// runs.

// What a text box is called, for a screen reader, roadcalc and the calculation
// sheet alike: its group, then its caption ("机动车道 细粒式沥青 厚度（米）").
// Without a group it is the caption alone; empty when nothing names it.
const std::string &fieldName(const WindowDesign &design, std::string_view field);

// The caption of the label that names the text box, or else the heads of its
// row and column ("细粒式沥青 厚度（米）", a row head by the words its table
// gives it: "虚线 面积"); empty when nothing on the window names it. Captions
// come on one line, without the line break many of them end in and without
// a closing colon ("标线面积共计").
const std::string &fieldCaption(const WindowDesign &design, std::string_view field);

// The caption of the frame the text box sits in ("机动车道"), or of the
// heading it stands under (cjsl's "车行道"), or empty.
const std::string &fieldGroup(const WindowDesign &design, std::string_view field);

// The caption of the label that gives the text box's unit, or empty.
const std::string &fieldUnit(const WindowDesign &design, std::string_view field);

// The unit of a text box's quantity in plain words ("立方米"): its unit
// label's caption without brackets, or else the bracketed unit at the head of
// its column ("厚度（米）" gives "米") or in its caption ("车道面积（平方米）");
// empty when the window gives none.
const std::string &quantityUnit(const WindowDesign &design, std::string_view field);

// A text box's name as a formula writes it: its name ("标线面积共计").
const std::string &quantityName(const WindowDesign &design, std::string_view field);

// The unit to write after the value of a text box, where its name does not
// say it already ("细粒式沥青 厚度（米）" needs no "米" after it).
const std::string &unitAfter(const WindowDesign &design, std::string_view field);

// A control's caption on one line: a picture's words, a label's caption.
std::string spokenCaption(const Control &control);

} // namespace roadworks
