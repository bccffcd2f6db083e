// The rules a battle of bundled units needs (conditions, items and natural weapons beside the unit
// rules), read by the start-up's own loaders in start-up order from the scripts already open, with
// the game's bind functions; and emptied again. Free of the test framework, so the trace tools
// share it. The hooks the binds fill are the caller's to put back.
#pragma once

#include "battle/loop/battle_bind.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "rules/act_grp.h"
#include "rules/cond.h"
#include "rules/rules_bind.h"
#include "bundled_unit_rules.h"
#include "units/progress/u_lv_dev.h"
#include "units/progress/u_xp.h"
#include "units/units_bind.h"

// Bundled battle rules load: the binds, then every table a unit of the bundled builds and monsters
// reads in battle.
inline void bundled_battle_rules_load()
{
    rules_bind();
    items_bind();
    units_bind();
    battle_bind();
    load_rule_tables();
    xp_tables_init();
    load_house_rules();
    load_alns_langs();
    load_u_tps();
    load_u_sub_tps_text();
    load_conds();
    pwrs_init();
    load_skls();
    load_itms();
    load_race_eds();
    load_races();
    load_nwpns_drg_ancs();
    load_elm_tps();
    load_clss();
    load_u_blds();
    mons_init();
    load_act_grps();
    pwrs_finish();
}

// Bundled battle rules reset: every table bundled_battle_rules_load filled is emptied.
inline void bundled_battle_rules_reset()
{
    act_grps_reset();
    itm_db_clear();
    itm_base_reset();
    conds_reset();
    bundled_unit_rules_reset();
}
