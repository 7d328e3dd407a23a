/*
 * Gathers the program's windows into one list and looks them up by name. The list is led by the
 * main window and follows its menu, each opening entry being matched by window name to a
 * calculator sheet or a reference window. findWindow searches that list, and findSheet goes
 * through findWindow.
 */
#include "sheets/catalog.h"

#include "sheets/road/cjsl.h"
#include "sheets/road/dl2.h"
#include "sheets/special/tsldcl.h"
#include "sheets/traffic/jtgcl.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace roadworks {
namespace {

const std::array<const CalculatorSheet *, 4> &sheets()
{
    // The array's size is part of its type: raise it together with the list, as an unfilled place
    // would be a null pointer that entryFor dereferences.
    static const std::array<const CalculatorSheet *, 4> all{&cjslSheet(), &dl2Sheet(), &jtgclSheet(), &tsldclSheet()};
    return all;
}

// A window that Form1's menu opens, as its menu entry names it.
CatalogEntry entryFor(const MenuEntry &menu)
{
    for (const CalculatorSheet *sheet : sheets())
        if (sheet->window.name == menu.window)
            return {menu.window, WindowKind::Calculator, &sheet->window, sheet, menu.name, sheet->clockLabel};
    for (const WindowDesign *design : {&form2Window(), &xxWindow(), &dlWindow()})
        if (design->name == menu.window)
            return {menu.window, WindowKind::Reference, design, nullptr, menu.name, {}};
    throw std::logic_error("the menu opens a window nobody designed: " + std::string(menu.window));
}

} // namespace

std::span<const CatalogEntry> everyWindow()
{
    // Built on the first call and never changed, so the pointers findWindow returns stay valid. If
    // entryFor throws, the next call builds it again.
    static const std::vector<CatalogEntry> all = [] {
        const MainDesign &main = form1Design();
        std::vector<CatalogEntry> entries{
            {main.window.name, WindowKind::Main, &main.window, nullptr, {}, main.clockLabel}};
        for (const MenuEntry &menu : main.menu)
            if (menu.choice == MenuChoice::Open)
                entries.push_back(entryFor(menu));
        return entries;
    }();
    return all;
}

const CatalogEntry *findWindow(std::string_view name)
{
    for (const CatalogEntry &entry : everyWindow())
        if (entry.name == name)
            return &entry;
    return nullptr;
}

std::span<const CalculatorSheet *const> calculatorSheets() { return sheets(); }

const CalculatorSheet *findSheet(std::string_view name)
{
    const CatalogEntry *entry = findWindow(name);
    // Null both for an unknown name and for a window that is not a calculator.
    return entry ? entry->sheet : nullptr;
}

} // namespace roadworks
