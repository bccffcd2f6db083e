// The hooks the followers in towns and in the party serve: their lists for the save, the bars of
// the layout step, a follower's name, face and tooltip where the lower folders show units.
#include "story/npcs_town_bind.h"

#include "app/draw.h"
#include "app/hooks.h"
#include "sheets/tip_hooks.h"
#include "sheets/u_bar.h"
#include "story/npcs.h"
#include "story/npcs_bar.h"
#include "story/npcs_town.h"
#include "story/npcs_work.h"
#include "units/make/u_names.h"
#include "units/record/u_unit.h"
#include "world/adv_state.h"

void npcs_town_bind()
{
    adv_state_hooks_t& a = adv_state_hooks();
    a.npcs = [] { return npcs; };
    a.bk_npcs = [] { return bk_npcs; };
    a.npcs_relink = npcs_relink;
    a.bk_npcs_set = npcs_bk_set;
    app_services().bk_npcs_bar_refresh = npcs_frame;
    u_names_hooks().npc_name = [](const unit_t& u) { return u_is_npc(u) ? npc_txt_name(u_npc(u), 0) : Str(); };
    u_bar_hooks().npc_face = [](const unit_t& u, const rect_t& cell) {
        if (!u_is_npc(u))
            return false;
        npc_row_draw(nullptr, -1, cell, npc_idx_of(u));
        return true;
    };
    tip_hooks().npc_tip = npc_tip;
    // Follower records ("pc"); the business folder's bind, run later, answers the businesses' kinds too.
    tip_hooks().obj_text = [](const char16_t* kind, const void* obj) {
        if (obj == nullptr || Str(kind) != Str(u"pc"))
            return Str();
        // A live "pc" is a record of the follower table, which is not const.
        return npc_info_text(*const_cast<npc_rec_t*>(static_cast<const npc_rec_t*>(obj)));
    };
}
