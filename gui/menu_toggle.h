// Menu toggles: value items that show their box whether on or off.
#pragma once

#include <cstdint>

#include "base/str.h"

class li_t;
class menu_t;

// Menu add toggle: a value item whose box always shows, checked when on and empty when off; null
// when the menu took no item.
li_t* menu_add_toggle(menu_t& m, int32_t value, const Str& caption, li_t* parent, bool on);
