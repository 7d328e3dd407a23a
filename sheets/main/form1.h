#pragma once

#include "sheets/design.h"

#include <span>
#include <string_view>

namespace roadworks {

// What a choice of the main window's menu does.
enum class MenuChoice { Submenu, Open, EndProgram };

// One entry of the menu bar or of a submenu.
struct MenuEntry {
    std::string_view name; // the action's object name
    std::string_view caption;
    std::string_view parent; // the submenu it sits in; empty: the menu bar
    MenuChoice choice;
    std::string_view window = {}; // the window an Open entry opens
};

// The main window Form1: its client area below the menu bar, the menu (left
// to right, each submenu top to bottom), the button that ends the program and
// the clock label, whose tag starts as the first of its colour numbers.
struct MainDesign {
    WindowDesign window;
    std::span<const MenuEntry> menu;
    std::string_view exitButton;
    std::string_view clockLabel;
    std::string_view clockTag;
};

const MainDesign &form1Design();

} // namespace roadworks
