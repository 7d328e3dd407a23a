/*
 * Decides which typed inputs of a Calculate deserve a quiet note, and words it. The constructor
 * turns a sheet's table into sets of slots, forSheet keeps one such rule per sheet, and of
 * intersects those sets with what the steps read. words and message then phrase a note from its
 * flags and value, without changing any result.
 */
#include "sheets/input_notes.h"

#include "numeric/shownum.h"
#include "sheets/field_names.h"

#include <map>
#include <mutex>

namespace roadworks {
namespace {

// A layer is a few centimetres to a few decimetres thick: above a metre, the
// number was most likely typed in centimetres.
constexpr double kThickestLayer = 1.0;

std::string thicknessWords(double value) { return "厚度 " + shownum(value) + " 米？厘米请换算为米"; }

} // namespace

std::string InputNote::words() const
{
    std::string words;
    if (partlyRead)
        words = "按 " + shownum(value) + " 计算";
    if (thickAsCentimetres)
        words += (words.empty() ? "" : "；") + thicknessWords(value);
    return words;
}

InputNotes::InputNotes(const CalculatorSheet &sheet) : m_sheet(sheet), m_defaults(defaults(sheet))
{
    for (Slot slot = 0; slot < sheet.fields.size(); ++slot) {
        const std::string_view name = sheet.fields[slot];
        // Every name in sheet.fields must be a control of the window, since find's pointer is
        // dereferenced here.
        m_inputs[slot] = !sheet.window.find(name)->result;
        m_thicknesses[slot] = fieldCaption(sheet.window, name).find("厚度") != std::string::npos &&
                              quantityUnit(sheet.window, name) == "米";
    }
}

const InputNotes &InputNotes::forSheet(const CalculatorSheet &sheet)
{
    static std::mutex mutex;
    // Keyed by address, so a sheet must stay in place. Map nodes do not move, so the returned
    // reference stays valid after the lock is released.
    static std::map<const CalculatorSheet *, InputNotes> rules;
    const std::lock_guard lock(mutex);
    return rules.try_emplace(&sheet, sheet).first->second;
}

std::vector<InputNote> InputNotes::of(const Texts &given, const FieldsRead &read) const
{
    // The steps said which texts they read in part: a row of plain numbers
    // costs no second reading.
    std::vector<InputNote> notes;
    // A plain length of 12 drops out here, while a plain thickness of 0.05 stays in, because its
    // size is still to be checked.
    const SlotSet asked = read.all & m_inputs & (read.inPart | m_thicknesses);
    if (asked.none())
        return notes;
    for (Slot slot = 0; slot < m_sheet.fields.size(); ++slot) {
        if (!asked.test(slot))
            continue;
        const std::string &text = given[slot];
        if (text == m_defaults[slot])
            continue;
        InputNote note{.slot = slot, .value = read.value[slot]};
        note.partlyRead = read.inPart.test(slot);
        // The limit itself passes: 1 gives no note, 3.5 does.
        note.thickAsCentimetres = m_thicknesses.test(slot) && note.value > kThickestLayer;
        if (note.partlyRead || note.thickAsCentimetres)
            notes.push_back(note);
    }
    return notes;
}

std::string InputNotes::message(const Texts &given, const InputNote &note) const
{
    std::string message = quantityName(m_sheet.window, m_sheet.fields[note.slot]) + "：“" + given[note.slot] + "”";
    if (note.partlyRead)
        message += " 只能读作 " + shownum(note.value);
    if (note.thickAsCentimetres)
        message += (note.partlyRead ? "；" : "，") + thicknessWords(note.value);
    return message;
}

} // namespace roadworks
