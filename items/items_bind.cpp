/*
 * Installs the callbacks through which the rule and map code ask the item tables for names,
 * proficiency facts and material lists. The lambdas set here look the data up when called, not
 * when bound, so they follow whatever templates are loaded later.
 */
#include "items/items_bind.h"

#include "items/itm.h"
#include "items/loot_tbl.h"
#include "maps/loc_tpl.h"
#include "rules/hr.h"

itm_prof_info_t itm_prof_info(int32_t tmpl)
{
    const itm_t& t = item_template(tmpl);
    itm_prof_info_t out;
    out.kind = t.t;
    out.prof = t.wpn.prof;
    // The sub-type is the weapon group of a weapon and the category of armour and shields.
    out.grp = t.sub;
    out.cat = t.sub;
    return out;
}

void items_bind()
{
    hr_hooks().itm_name = [](int32_t id) { return item_template(id).n; };
    pwr_svc().itm_prof_info = itm_prof_info;
    loot_tbl_bind();
    itm_base_bind();
    loc_tpl_hooks().itm_lists = [] {
        const itm_derived_t& d = itm_derived();
        return loc_itm_lists_t{d.woods,  d.woods_lo,  d.woods_hi, d.stones,  d.stones_lo, d.stones_hi,
                               d.ores,   d.ores_lo,   d.ores_hi,  d.raw_all, d.raw_lo,    d.raw_hi};
    };
}
