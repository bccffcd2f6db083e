// Menu toggles.
#include "gui/menu_toggle.h"

#include "gui/lv.h"
#include "gui/menu.h"

// Builds a value item, then clears the lif_no_check that new menu items carry and sets lif_checked
// from on.
li_t* menu_add_toggle(menu_t& m, int32_t value, const Str& caption, li_t* parent, bool on)
{
    li_t* it = m.add_value_item(value, caption, parent);
    if (it != nullptr)
        it->flags = on ? (it->flags | lif_checked) & ~lif_no_check : it->flags & ~(lif_checked | lif_no_check);
    return it;
}
