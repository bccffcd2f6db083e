#include "sheets/act_menu_bind.h"

#include "battle_ui/act_menu.h"
#include "rules/act_grp.h"
#include "sheets/pwr_text.h"
#include "sheets/tip_ids.h"
#include "sheets/tip_resolve.h"
#include "sheets/u_ctx_menu.h"
#include "units/ui/u_itm_line.h"

void act_menu_bind()
{
    act_menu_hooks_t& h = act_menu_hooks();
    h.card_unit = [](const unit_t* u) { act_card_unit = u; };
    h.menu_unit = [](const unit_t* u) { act_menu_unit = u; };
    h.tip_w_clear = [] { tip_width_req() = 0; };
    // A heading with the group's icon over its description.
    h.grp_tip = [](int32_t grp) { return rec_tip(act_grp_by_id(grp), act_grp_ico(grp).c_str(), 1); };
    h.uses_suffix = [](Str& out, const unit_t& u, int32_t id) { act_uses_suffix(out, u, id); };
    // A potion in the choice list shows the card its item link shows.
    h.itm_card = [](const itm2_t& it) { return mk_itm_card(it, itm_card_tip); };
    u_ctx_menu_bind();
}
