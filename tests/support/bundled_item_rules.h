// The bundled unit rules with the item records and the real rule and item binds, as the sheet and
// dialog tests load them, and the same with what a unit's sheet reads on top; emptied again, with
// every hook the binds filled put back.
#pragma once

#include <memory>

#include "items/items_bind.h"
#include "items/itm.h"
#include "rules/rules_bind.h"
#include "support/bundled_unit_rules.h"
#include "support/hook_census_gen.h"
#include "units/progress/u_lv_dev.h"
#include "units/make/u_names.h"
#include "units/progress/u_xp.h"

// Bundled item rules hooks: every hook as the first load found it, held until the reset puts it
// back (a second load before the reset keeps the first one's).
inline std::unique_ptr<hook_state_guard_t>& bundled_item_rules_hooks()
{
    static std::unique_ptr<hook_state_guard_t> held;
    return held;
}

// Bundled item rules load: the unit rules, the item records, the rule and item binds.
inline void bundled_item_rules_load()
{
    if (!bundled_item_rules_hooks())
        bundled_item_rules_hooks() = std::make_unique<hook_state_guard_t>();
    bundled_unit_rules_load();
    load_itms();
    rules_bind();
    items_bind();
}

// Bundled sheet rules load: the item rules, unit names and experience tables.
inline void bundled_sheet_rules_load()
{
    bundled_item_rules_load();
    xp_tables_init();
}

// Bundled item rules reset: the item records and the unit rules emptied, the hooks put back.
inline void bundled_item_rules_reset()
{
    itm_db_clear();
    bundled_unit_rules_reset();
    bundled_item_rules_hooks().reset();
}
