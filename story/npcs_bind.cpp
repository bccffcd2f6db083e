// Followers' start-up: the hooks of the lower folders that the follower rules serve.
#include "app/game_mode.h"
#include "battle_ui/battle_rewards.h"
#include "items/bag_ops.h"
#include "sheets/itm_card.h"
#include "story/npcs.h"
#include "story/npcs_work.h"
#include "units/make/u_random_pcs.h"
#include "units/party/u_pty_rolls.h"
#include "units/progress/u_skls.h"
#include "units/record/u_unit.h"
#include "world/wld_clock.h"
#include "world/wld_pty.h"

// The lambdas capture nothing and read npcs, npc_built_units and npc_best_id only when called, so
// binding can run before any follower exists and still holds when the lists are refilled.
void npcs_bind()
{
    clk_hooks().followers_daily = npcs_day_step;
    // The hook gives hours first while npcs_tvl_hours takes the terrain first; swapping the two
    // would still compile, as both are int32_t.
    clk_hooks().follower_hours = [](int32_t hours, int32_t terr) {
        npcs_tvl_hours(terr, hours);
        return hours;
    };
    npc_rand_hooks().mk_skls = npc_mk_skls;
    // Civilians and adventurers on the map are drawn as followers are, from the party's seed.
    wld_pty_hooks().person = [](int32_t cls, int32_t skl, int32_t lv) {
        npc_rec_t f;
        f.cls = cls;
        f.skl = skl;
        f.lv = lv;
        f.mark = 1;
        // f is a passing record outside npc_tbl with id 0, so people on the map use up no follower
        // ids.
        follower_race(f);
        wld_npc_t n;
        n.cls = cls;
        n.skl = skl;
        n.lv = lv;
        // This takes the whole line with level badge, race and class or profession, not the bare
        // name.
        n.name = npc_txt_line(f);
        n.face = f.face;
        n.sprite = f.img;
        return n;
    };
    wld_pty_hooks().person_icon = [](const wld_npc_t& n, int32_t size) {
        return str_fmt(u"<ico%d='%s' uh>", size, n.sprite);
    };
    pty_roll_hooks_t& r = pty_roll_hooks();
    r.npc_has_skl = [](int32_t skl) { return npcs_have_skl(npcs, skl); };
    r.npc_best_skl = [](int32_t skl) { return npc_best_skl(npcs, skl); };
    // With 0 remembered, the npc_face hook below returns an empty string.
    r.npc_best_forget = [] { npc_best_id = 0; };
    r.npc_users = [](int32_t skl) {
        std::vector<npc_user_t> out;
        // The units stand beside the hired list, one each in the same order.
        for (size_t i = 0; i < npcs.size() && i < npc_built_units.size(); ++i) {
            // npc_built comes first because the value is looked up in the skill list, which is
            // drawn when the record is built.
            const int32_t v = npc_skl_val(npc_built(npcs[i]), skl);
            if (v > 0 && npc_built_units[i])
                out.push_back({npc_built_units[i].get(), v});
        }
        return out;
    };
    u_skl_hooks().follower_rks = [](const unit_t& u, int32_t skl) { return npc_skl_val(npc_built(npc_idx_of(u)), skl); };
    inv_hooks().followers_cap_add = [](int32_t& cap) {
        if (world_kind == wk_generated)
            npcs_wt_add_all(cap);
    };
    rwd_hooks().follower_xp = [](int32_t xp) {
        if (world_kind == wk_generated)
            npcs_xp_scale(xp);
        return xp;
    };
    itm_card_hooks().npc_face = [](int32_t size) {
        return npc_best_id != 0 && npc_rec_exists(npc_best_id) ? npc_face(npc_built(npc_best_id), size) : Str();
    };
}
