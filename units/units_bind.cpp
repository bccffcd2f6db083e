#include "units/units_bind.h"

#include "app/hooks.h"
#include "app/scene.h"
#include "base/mk_state.h"
#include "maps/loc_gen.h"
#include "rules/pwr_facts.h"
#include "rules/u_bld.h"
#include "units/combat/u_atk_record.h"
#include "units/party/u_pty_gold.h"
#include "units/save/u_adv_cfg.h"
#include "units/save/u_battle_difficulty.h"
#include "units/combat/u_atk_info.h"
#include "units/party/u_pty_skl.h"
#include "units/combat/u_atks.h"
#include "units/make/u_companions.h"
#include "units/record/u_eqpts.h"
#include "units/record/u_gear.h"
#include "units/stats/u_stat_calc.h"
#include "items/itm_name.h"
#include "items/stock.h"
#include "units/save/u_game_vars.h"
#include "units/make/u_gen.h"
#include "units/progress/u_lv_choices.h"
#include "units/progress/u_lv_dev.h"
#include "units/make/u_names.h"
#include "units/make/u_pics.h"
#include "units/make/u_ready_pcs.h"
#include "units/party/u_pty.h"
#include "units/powers/u_pwr_q.h"
#include "units/make/u_random_pcs.h"
#include "units/party/u_pty_inv.h"
#include "app/hooks.h"
#include "units/ui/u_itm_lists.h"
#include "units/ui/u_itms_dlg.h"
#include "units/make/u_recruits.h"
#include "units/progress/u_skls.h"
#include "units/stats/u_itm_eff.h"
#include "units/stats/u_stat_q.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/ui/u_pty_tip.h"

void units_bind()
{
    // The party tip (a scripted quest's speech bubble) goes with the next click or key.
    app_services().hide_popup_on_input = pty_tip_input;
    u_skls_txt_bind();
    u_adv_cfg_bind();
    loc_gen_hooks().pty_lv = [] { return plyr_pty().lv(); };
    stock_hooks().pty_lv = [] { return plyr_pty().lv(); };
    u_atk_fin_bind();
    u_pics_bind();
    u_pty_bind();
    u_game_vars_bind();
    // Power texts name damage-reduction materials by the natural-weapon tiers.
    pwr_svc().dr_mat_text = dr_mat_text;
    app_services().draw_top_bars = xp_bars_draw;
    // Party skill checks answer the skill rules.
    u_pty_skl_bind();
    // Item names and the weapon block's questions about the unit a card is shown for.
    itm_name_hooks().not_prof = [](const unit_t& u, const itm2_t& it) { return !u.is_prof(it); };
    itm_name_hooks().has_cls = [](const unit_t& u, int32_t c) { return u.has_cls(c); };
    // Given items reach the party through the items-received dialog; other commands go on as before.
    // Shop placeholders let the player choose through the item picker.
    stock_hooks().itm_pick = [](const std::vector<itm2_t>& list, int32_t line_f, int32_t grp_f, itm2_t& chosen) {
        std::vector<itm2_t> copy = list;
        std::vector<itm2_t*> ptrs;
        for (itm2_t& it : copy) ptrs.push_back(&it);
        const int32_t i = itm_pick(ptrs, uint32_t(line_f), grp_f);
        if (i < 0 || size_t(i) >= copy.size()) return false;
        chosen = copy[size_t(i)];
        return true;
    };
}
