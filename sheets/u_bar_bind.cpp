/*
 * Assigns hooks of the unit queries, the battle follow orders and the battle scene, so those
 * modules reach the party selection dialog and the unit bar through function objects.
 */
#include "sheets/u_bar.h"

#include <algorithm>
#include <memory>

#include "app/run_loop.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "battle/field/btl_targeting.h"
#include "battle/orders/btl_follow.h"
#include "battle_ui/btl_scene.h"
#include "gui/dlg.h"
#include "sheets/pcs_sel_dlg.h"
#include "sheets/skl_txt.h"
#include "units/powers/u_pwr_q.h"
#include "units/record/u_unit.h"

void u_bar_bind()
{
    // The hook and the dialog order their arguments differently: out moves to second place, max
    // goes last, and this route passes no title.
    u_pwr_q_hooks().sel_pcs_dlg_run = [](const std::vector<unit_t*>& units, int32_t max, int32_t flags,
                                         std::vector<unit_t*>& out) {
        return sel_pcs_dlg_run(units, out, flags, nullptr, max);
    };
    // Power 1535's choice of allies.
    follow_hooks().multi_sel = [](const std::vector<unit_t*>& from, const Str& title, int32_t flags,
                                  std::vector<unit_t*>& out) { return sel_pcs_dlg_run(from, out, flags, &title, 0); };
    btl_scene_hooks().u_list = btl_u_list_fill;
}
